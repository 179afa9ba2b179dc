// main.js: the page "Estimativa para um local": a place found by the name of its municipality, typed
// or picked on the map, with its twelve months, warnings, series and downloads, as the desktop
// window shows them; the address names the place shown, so a link shares it.
import { Engine } from './engine.js';
import { PlaceMap } from './map.js';
import { PlaceCharts } from './charts.js';

const MAX_LISTED = 60; // seats listed by the search, as the desktop window lists them
const $ = (id) => document.getElementById(id);

const boxes = { search: $('search-box'), lon: $('lon-box'), lat: $('lat-box'), alt: $('alt-box'), name: $('name-box') };
const state = {
  engine: null,
  map: null,
  charts: null,
  seat: null,            // the seat (from the search) whose coordinates the boxes hold
  altitudeOrigin: 'none', // 'typed', 'seat', 'suggested' or 'none'
  nameFromSeat: false,
  estimatedKey: null,
  estimate: null,        // the last estimate answer with ok
  seriesPending: false,  // the estimate's series is still to be drawn (its tab was not shown)
  firstEstimate: true,
};

const place = () => ({
  lon: boxes.lon.value, lat: boxes.lat.value, alt: boxes.alt.value,
  seat: state.seat ? state.seat.index : -1, name: boxes.name.value,
  altSuggested: state.altitudeOrigin === 'suggested',
});
const boxesKey = () => `${boxes.lon.value}\n${boxes.lat.value}\n${boxes.alt.value}`;
const seatLabel = (seat) => `${seat.name} – ${seat.uf}`;

function setText(element, text) {
  element.textContent = text;
}

// ---- altitude note -------------------------------------------------------------------------------

function setAltitudeNote() {
  boxes.alt.classList.toggle('suggested', state.altitudeOrigin === 'suggested');
  let note = '';
  switch (state.altitudeOrigin) {
    case 'suggested': {
      note = 'Altitude aproximada, das altitudes conhecidas mais próximas';
      const error = state.engine.opening.altitude_error;
      if (error) note += `: erro típico de ${Math.round(error.median)} m, até ${Math.round(error.p90)} m em 9 de cada 10 locais`;
      note += '. Corrija-a se souber a do local.';
      break;
    }
    case 'seat':
      note = 'Altitude da sede do município (IBGE).';
      break;
    case 'typed':
      note = 'Altitude digitada.';
      break;
    default:
      note = state.seat ? 'Altitude da sede desconhecida: digite-a.' : '';
  }
  setText($('alt-note'), note);
}

function suggestAltitude(lon, lat) {
  const suggestion = state.engine.suggestAltitude(lon, lat);
  boxes.alt.value = suggestion.alt_text ?? '';
  state.altitudeOrigin = suggestion.alt_text ? 'suggested' : 'none';
  setAltitudeNote();
}

// ---- picking a place -----------------------------------------------------------------------------

function pickSeat(seat) {
  state.seat = seat;
  boxes.search.value = seatLabel(seat);
  boxes.lon.value = seat.lon_text;
  boxes.lat.value = seat.lat_text;
  boxes.alt.value = seat.alt_text ?? '';
  state.altitudeOrigin = seat.alt_text ? 'seat' : 'none';
  boxes.name.value = `${seat.name} (${seat.uf})`;
  state.nameFromSeat = true;
  setAltitudeNote();
  update();
}

// The place is no longer the seat found by name: the search box no longer names it.
function leaveSeat() {
  if (state.seat) boxes.search.value = '';
  state.seat = null;
}

function pickPlace(lon, lat) {
  leaveSeat();
  boxes.lon.value = String(lon);
  boxes.lat.value = String(lat);
  if (state.nameFromSeat) {
    boxes.name.value = '';
    state.nameFromSeat = false;
  }
  suggestAltitude(lon, lat);
  update();
}

function coordinatesFinished() {
  if (boxesKey() === state.estimatedKey) return; // focus left a box that did not change
  leaveSeat();
  // The module reads the boxes as the estimate does: with no altitude it still says where they are.
  const probe = state.engine.estimate({ lon: boxes.lon.value, lat: boxes.lat.value, alt: '' });
  if (probe.lon !== undefined && state.altitudeOrigin !== 'typed') suggestAltitude(probe.lon, probe.lat);
  update();
}

// ---- showing the estimate ------------------------------------------------------------------------

function showState(answer) {
  const label = $('state-label');
  if (answer.state) label.textContent = `Estado: ${answer.state.name} (${answer.state.uf})\n${answer.area_name}`;
  else label.textContent = 'Estado: —';
  state.map.setArea(answer.state ? answer.area : 0);
}

function setPanel(text, warning) {
  const panel = $('warnings');
  panel.textContent = text;
  panel.classList.toggle('warning', warning);
  panel.classList.toggle('ok', !warning);
}

function enableDownloads(enabled) {
  for (const id of ['report-button', 'csv-button', 'image-button']) $(id).disabled = !enabled;
}

function showNoEstimate(why) {
  state.estimate = null;
  state.seriesPending = false;
  setPanel(why, true);
  state.charts.clear();
  for (const cell of document.querySelectorAll('#climate-table tbody td')) cell.textContent = '';
  setText($('series-note'), 'Sem local estimado.');
  $('series-note').hidden = false;
  $('series-box').hidden = true;
  enableDownloads(false);
}

function showTable(e) {
  const rows = document.querySelectorAll('#climate-table tbody tr');
  ['tmed', 'tmax', 'tmin'].forEach((key, column) => {
    const kind = e.months[key];
    for (let month = 0; month < 12; ++month) {
      const cells = rows[month].querySelectorAll('td');
      cells[2 * column].textContent = kind.texts[month];
      cells[2 * column + 1].textContent = kind.error_texts ? kind.error_texts[month] : '—';
    }
    const year = rows[12].querySelectorAll('td');
    year[2 * column].textContent = kind.annual_text;
    year[2 * column + 1].textContent = '';
  });
}

function showWarnings(e) {
  if (e.warnings.length) setPanel(e.warnings.map((line) => `⚠ ${line}`).join('\n'), true);
  else setPanel(e.summary, false);
}

function showSeries(e) {
  const note = $('series-note');
  state.seriesPending = false;
  if (!e.series.available) {
    note.textContent = e.series.why;
    note.hidden = false;
    $('series-box').hidden = true;
    state.charts.seriesChart?.destroy();
    state.charts.seriesChart = null;
    return;
  }
  note.hidden = true;
  $('series-box').hidden = false;
  // Drawn when its tab is shown: most visits never look at it.
  state.seriesPending = true;
  if (currentTab() === 'series') drawPendingSeries();
}

function drawPendingSeries() {
  if (!state.seriesPending) return;
  state.seriesPending = false;
  state.charts.showSeries(state.engine.series(place()));
}

function update() {
  state.estimatedKey = boxesKey();
  const e = state.engine.estimate(place());
  state.map.setMarker(e.lon !== undefined ? { lon: e.lon, lat: e.lat } : null);
  showState(e);
  if (!e.ok) {
    showNoEstimate(e.why);
  } else {
    state.estimate = e;
    showWarnings(e);
    state.charts.showClimograph(e);
    showTable(e);
    showSeries(e);
    enableDownloads(true);
    if (state.firstEstimate) {
      state.firstEstimate = false;
      performance.mark('ruzerur-first-estimate');
    }
  }
  writeAddress(e);
}

// ---- the address ---------------------------------------------------------------------------------

function writeAddress(e) {
  const params = new URLSearchParams();
  if (state.seat && state.altitudeOrigin === 'seat') {
    params.set('municipio', `${state.seat.name} ${state.seat.uf}`);
  } else if (e.lon !== undefined) {
    params.set('lon', String(e.lon));
    params.set('lat', String(e.lat));
    // A suggested altitude is suggested again from the address; any other is written.
    if (state.altitudeOrigin !== 'suggested' && boxes.alt.value.trim()) params.set('alt', boxes.alt.value.trim().replace(',', '.'));
    if (boxes.name.value.trim() && !state.nameFromSeat) params.set('nome', boxes.name.value.trim());
  }
  const hash = params.toString() ? `#${params.toString().replaceAll('+', '%20')}` : '';
  if (hash !== window.location.hash) history.replaceState(null, '', `${window.location.pathname}${window.location.search}${hash}`);
}

// The place the address names: "#municipio=campina grande", or "#lon=..&lat=..[&alt=..][&nome=..]".
function readAddress() {
  const params = new URLSearchParams(window.location.hash.slice(1));
  const municipality = params.get('municipio');
  if (municipality) {
    const [seat] = state.engine.find(municipality, 1);
    if (seat) pickSeat(seat);
    else setPanel(`Nenhum município encontrado com o nome "${municipality}".`, true);
    return;
  }
  if (!params.has('lon') || !params.has('lat')) return;
  leaveSeat();
  boxes.lon.value = params.get('lon');
  boxes.lat.value = params.get('lat');
  boxes.name.value = params.get('nome') ?? '';
  state.nameFromSeat = false;
  if (params.has('alt')) {
    boxes.alt.value = params.get('alt');
    state.altitudeOrigin = 'typed';
    setAltitudeNote();
  } else {
    state.altitudeOrigin = 'none';
    boxes.alt.value = '';
    const probe = state.engine.estimate({ lon: boxes.lon.value, lat: boxes.lat.value, alt: '' });
    if (probe.lon !== undefined) suggestAltitude(probe.lon, probe.lat);
    else setAltitudeNote();
  }
  update();
}

// ---- the search box ------------------------------------------------------------------------------

function setupSearch() {
  const list = $('search-list');
  let seats = [];
  let active = -1;
  const close = () => {
    list.hidden = true;
    boxes.search.setAttribute('aria-expanded', 'false');
    boxes.search.removeAttribute('aria-activedescendant');
    active = -1;
  };
  const setActive = (i) => {
    active = i;
    list.querySelectorAll('li').forEach((li, j) => li.setAttribute('aria-selected', String(j === i)));
    if (i >= 0) {
      boxes.search.setAttribute('aria-activedescendant', `seat-${i}`);
      list.children[i].scrollIntoView({ block: 'nearest' });
    }
  };
  const choose = (i) => {
    if (!seats[i]) return;
    close();
    pickSeat(seats[i]);
  };
  const fill = () => {
    seats = state.engine.find(boxes.search.value, MAX_LISTED);
    list.replaceChildren(...seats.map((seat, i) => {
      const li = document.createElement('li');
      li.id = `seat-${i}`;
      li.setAttribute('role', 'option');
      li.setAttribute('aria-selected', 'false');
      li.textContent = seatLabel(seat);
      li.addEventListener('mousedown', (event) => event.preventDefault()); // keeps the focus in the box
      li.addEventListener('click', () => choose(i));
      return li;
    }));
    active = -1;
    list.hidden = seats.length === 0;
    boxes.search.setAttribute('aria-expanded', String(seats.length > 0));
    setText($('search-status'), boxes.search.value.trim()
      ? (seats.length ? `${seats.length} município${seats.length > 1 ? 's' : ''} encontrado${seats.length > 1 ? 's' : ''}` : 'Nenhum município encontrado')
      : '');
  };
  boxes.search.addEventListener('input', fill);
  boxes.search.addEventListener('keydown', (event) => {
    if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
      if (list.hidden) fill();
      if (!seats.length) return;
      event.preventDefault();
      const step = event.key === 'ArrowDown' ? 1 : -1;
      setActive((active + step + seats.length) % seats.length);
    } else if (event.key === 'Enter') {
      event.preventDefault();
      if (list.hidden) fill();
      // The row chosen, else the one whose text was typed, else the best match.
      let i = active >= 0 ? active : seats.findIndex((seat) => seatLabel(seat) === boxes.search.value);
      if (i < 0) i = 0;
      choose(i);
    } else if (event.key === 'Escape') {
      close();
    }
  });
  boxes.search.addEventListener('blur', close);
}

// ---- tabs ----------------------------------------------------------------------------------------

function currentTab() {
  return $('tab-series').getAttribute('aria-selected') === 'true' ? 'series' : 'climate';
}

function selectTab(which, focus = false) {
  for (const name of ['climate', 'series']) {
    const tab = $(`tab-${name}`);
    const selected = name === which;
    tab.setAttribute('aria-selected', String(selected));
    tab.tabIndex = selected ? 0 : -1;
    $(`panel-${name}`).hidden = !selected;
    if (selected && focus) tab.focus();
  }
  if (which === 'series') drawPendingSeries();
  state.charts.climograph?.resize();
  state.charts.seriesChart?.resize();
}

function setupTabs() {
  for (const name of ['climate', 'series']) {
    const tab = $(`tab-${name}`);
    tab.addEventListener('click', () => selectTab(name));
    tab.addEventListener('keydown', (event) => {
      if (event.key === 'ArrowLeft' || event.key === 'ArrowRight') {
        event.preventDefault();
        selectTab(name === 'climate' ? 'series' : 'climate', true);
      }
    });
  }
}

// ---- downloads -----------------------------------------------------------------------------------

function say(text) {
  setText($('download-status'), text);
}

function save(blob, fileName) {
  const url = URL.createObjectURL(blob);
  const link = document.createElement('a');
  link.href = url;
  link.download = fileName;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 10000);
  say(`Arquivo ${fileName} gravado.`);
}

// A file name from the place's name: "campina-grande-pb", or "local".
function fileStem() {
  const stem = boxes.name.value.normalize('NFD').replace(/[\u0300-\u036f]/g, '').toLowerCase()
    .replace(/[^a-z0-9]+/g, '-').replace(/^-|-$/g, '');
  return stem || 'local';
}

function setupDownloads() {
  $('report-button').addEventListener('click', () => {
    const answer = state.engine.download('relatorio', place());
    if (answer.why) say(`Não foi possível gravar o relatório do local: ${answer.why}`);
    else save(new Blob([answer.bytes], { type: 'text/plain;charset=utf-8' }), 'dados.txt');
  });
  $('csv-button').addEventListener('click', () => {
    const series = currentTab() === 'series';
    if (series && !state.estimate?.series.available) {
      say('Este local não tem série para exportar; a aba "Série" diz por quê.');
      return;
    }
    const comma = $('csv-style').value === 'virgula';
    const what = `${series ? 'serie-' : ''}csv${comma ? '-virgula' : ''}`;
    const answer = state.engine.download(what, place());
    if (answer.why) say(answer.why);
    else save(new Blob([answer.bytes], { type: 'text/csv;charset=utf-8' }), `${series ? 'serie' : 'estimativa'}-${fileStem()}.csv`);
  });
  $('image-button').addEventListener('click', async () => {
    const series = currentTab() === 'series';
    if (series && !state.estimate?.series.available) {
      say('Este local não tem série para salvar; a aba "Série" diz por quê.');
      return;
    }
    const blob = await state.charts.picture(series ? 'series' : 'climate');
    if (blob) save(blob, `${series ? 'serie' : 'climograma'}-${fileStem()}.png`);
  });
}

// ---- start ---------------------------------------------------------------------------------------

function setupBoxes() {
  boxes.lon.addEventListener('change', coordinatesFinished);
  boxes.lat.addEventListener('change', coordinatesFinished);
  boxes.alt.addEventListener('input', () => {
    state.altitudeOrigin = 'typed';
    setAltitudeNote();
  });
  boxes.alt.addEventListener('change', () => {
    if (boxesKey() !== state.estimatedKey) update();
  });
  boxes.name.addEventListener('input', () => { state.nameFromSeat = false; });
  boxes.name.addEventListener('change', () => { if (state.estimate) update(); }); // the charts' titles name the place
  $('place-form').addEventListener('submit', (event) => event.preventDefault()); // Enter is handled per box
  for (const box of [boxes.lon, boxes.lat, boxes.alt]) {
    box.addEventListener('keydown', (event) => {
      if (event.key !== 'Enter') return;
      event.preventDefault();
      if (box === boxes.alt) { if (boxesKey() !== state.estimatedKey) update(); } else coordinatesFinished();
    });
  }
}

async function start() {
  try {
    state.engine = await Engine.load();
    performance.mark('ruzerur-module-ready');
  } catch (error) {
    setPanel(`Este navegador não pôde carregar o módulo de estimativa (${error.message ?? error}).`, true);
    return;
  }
  const opening = state.engine.opening;
  state.charts = new PlaceCharts($('climograph'), $('series-chart'));
  state.map = new PlaceMap($('map'), opening.states, opening.stations, pickPlace);
  if (opening.problems.length)
    setText($('problems'), `Alguns arquivos de dados não puderam ser lidos:\n${opening.problems.join('\n')}`);
  if (!opening.search) {
    boxes.search.disabled = true;
    boxes.search.placeholder = 'lista de municípios indisponível';
  }
  setupSearch();
  setupTabs();
  setupBoxes();
  setupDownloads();
  setAltitudeNote();
  showNoEstimate('Escolha um município, clique no mapa ou digite as coordenadas do local.');
  document.querySelector('main').removeAttribute('aria-busy');
  readAddress();
  window.addEventListener('hashchange', readAddress);
  document.body.dataset.ready = 'true';
}

start();
