// map.js: the map of the Northeast as SVG, drawn from the shipped state outlines in the frame of
// the desktop window's map. A click picks a place; the arrow keys move the marker (with Shift, a
// fifth of a step); the fitting stations of the place's area are dots.

const SVG = 'http://www.w3.org/2000/svg';
export const FRAME = { west: -48, east: -34, north: -1, south: -19 };
const ARROW_STEP = 0.05; // degrees, as the desktop map's arrow keys

function element(name, attributes = {}, parent = null) {
  const e = document.createElementNS(SVG, name);
  for (const [key, value] of Object.entries(attributes)) e.setAttribute(key, value);
  if (parent) parent.appendChild(e);
  return e;
}

// Map clicks land every few hundredths of a degree: three decimals say all they know.
const clickPrecision = (degrees) => Math.round(degrees * 1000) / 1000;

// Degrees as the axis labels write them: "36°W", "6°S".
const lonLabel = (lon) => `${Math.abs(lon)}°W`;
const latLabel = (lat) => `${Math.abs(lat)}°S`;

export class PlaceMap {
  // svg: the element to draw in; states, stations: from the module's opening answer; onPick(lon,
  // lat) is called on a click or an arrow key.
  constructor(svg, states, stations, onPick) {
    this.svg = svg;
    this.stations = stations;
    this.onPick = onPick;
    this.marker = null;
    this.area = 0;
    const margin = 0.0;
    svg.setAttribute('viewBox',
      `${FRAME.west - margin} ${-FRAME.north - margin} ${FRAME.east - FRAME.west + 2 * margin} ${FRAME.north - FRAME.south + 2 * margin}`);
    svg.setAttribute('preserveAspectRatio', 'xMidYMid meet');
    element('rect', { x: FRAME.west, y: -FRAME.north, width: FRAME.east - FRAME.west, height: FRAME.north - FRAME.south, class: 'sea' }, svg);
    this.statesGroup = element('g', { class: 'states' }, svg);
    this.statePaths = states.map((s) => {
      const d = s.rings.map((ring) => {
        let path = '';
        for (let i = 0; i < ring.length; i += 2) path += `${i ? 'L' : 'M'}${ring[i] / 1e4} ${-ring[i + 1] / 1e4}`;
        return `${path}Z`;
      }).join('');
      const path = element('path', { d, 'fill-rule': 'evenodd', class: s.area ? 'state' : 'state neighbour' }, this.statesGroup);
      path.dataset.area = s.area;
      return path;
    });
    const grid = element('g', { class: 'grid', 'aria-hidden': 'true' }, svg);
    for (let lon = -46; lon <= -36; lon += 4) {
      element('line', { x1: lon, x2: lon, y1: -FRAME.north, y2: -FRAME.south }, grid);
      element('text', { x: lon, y: -FRAME.south - 0.2, 'text-anchor': 'middle' }, grid).textContent = lonLabel(lon);
    }
    for (let lat = -2; lat >= -18; lat -= 4) {
      element('line', { x1: FRAME.west, x2: FRAME.east, y1: -lat, y2: -lat }, grid);
      element('text', { x: FRAME.west + 0.15, y: -lat - 0.15 }, grid).textContent = latLabel(lat);
    }
    const labels = element('g', { class: 'labels', 'aria-hidden': 'true' }, svg);
    for (const s of states) {
      if (!s.area) continue;
      element('text', { x: s.label[0], y: -s.label[1], 'text-anchor': 'middle', 'dominant-baseline': 'middle' }, labels)
        .textContent = s.uf;
    }
    this.stationsGroup = element('g', { class: 'stations', 'aria-hidden': 'true' }, svg);
    this.markerGroup = element('g', { class: 'marker', 'aria-hidden': 'true' }, svg);
    this.drawStations();

    svg.addEventListener('click', (event) => this.click(event));
    svg.addEventListener('keydown', (event) => this.key(event));
  }

  // The area whose states are shaded and whose fitting stations are dots (0: every area's, faint).
  setArea(area) {
    if (area === this.area) return;
    this.area = area;
    for (const path of this.statePaths) path.classList.toggle('in-area', area > 0 && Number(path.dataset.area) === area);
    this.drawStations();
  }

  drawStations() {
    this.stationsGroup.replaceChildren();
    for (const s of this.stations) {
      if (this.area > 0 && s.area !== this.area) continue;
      const kind = this.area === 0 ? 'any' : s.own ? 'own' : 'neighbour';
      const dot = element('circle', { cx: s.lon, cy: -s.lat, r: 0.11, class: kind }, this.stationsGroup);
      element('title', {}, dot).textContent = `${s.name}, ${Math.round(s.alt)} m`;
    }
  }

  // The marker at a place, or none (null).
  setMarker(place) {
    this.marker = place;
    this.markerGroup.replaceChildren();
    if (!place) return;
    const x = place.lon;
    const y = -place.lat;
    element('circle', { cx: x, cy: y, r: 0.22, class: 'halo' }, this.markerGroup);
    element('circle', { cx: x, cy: y, r: 0.22, class: 'ring' }, this.markerGroup);
    for (const [dx, dy] of [[-1, 0], [1, 0], [0, -1], [0, 1]])
      element('line', { x1: x + dx * 0.1, y1: y + dy * 0.1, x2: x + dx * 0.35, y2: y + dy * 0.35, class: 'ring' }, this.markerGroup);
  }

  click(event) {
    const matrix = this.svg.getScreenCTM();
    if (!matrix) return;
    const point = new DOMPoint(event.clientX, event.clientY).matrixTransform(matrix.inverse());
    const lon = point.x;
    const lat = -point.y;
    if (lon < FRAME.west || lon > FRAME.east || lat < FRAME.south || lat > FRAME.north) return;
    this.svg.focus({ preventScroll: true });
    this.onPick(clickPrecision(lon), clickPrecision(lat));
  }

  key(event) {
    const step = event.shiftKey ? ARROW_STEP / 5 : ARROW_STEP;
    const moves = { ArrowLeft: [-step, 0], ArrowRight: [step, 0], ArrowUp: [0, step], ArrowDown: [0, -step] };
    const move = moves[event.key];
    if (!move) return;
    event.preventDefault();
    // With no marker yet, the keys start from the middle of the map.
    const from = this.marker ?? { lon: (FRAME.west + FRAME.east) / 2, lat: (FRAME.north + FRAME.south) / 2 };
    const lon = Math.min(Math.max(from.lon + move[0], FRAME.west), FRAME.east);
    const lat = Math.min(Math.max(from.lat + move[1], FRAME.south), FRAME.north);
    this.onPick(clickPrecision(lon), clickPrecision(lat));
  }
}
