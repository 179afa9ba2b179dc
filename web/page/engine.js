// engine.js: the web module (the engine built for the browser) and its calls. Each call answers
// JSON, or the bytes of a download; the module is made once for the page.

/* global createRuzerurEngine */

const decoder = new TextDecoder();

// The module's WebAssembly: inside the page (the single file, gzip'ed and in base64) or beside it
// (the plain static files, fetched by the module itself).
async function wasmOptions() {
  const packed = document.getElementById('ruzerur-wasm');
  if (!packed) return {};
  const text = atob(packed.textContent.trim());
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i); // far quicker than Uint8Array.from with a map
  const unpacked = new Response(new Blob([bytes]).stream().pipeThrough(new DecompressionStream('gzip')));
  const wasmBinary = new Uint8Array(await unpacked.arrayBuffer());
  performance.mark('ruzerur-module-unpacked');
  return { wasmBinary };
}

export class Engine {
  static async load() {
    const module = await createRuzerurEngine(await wasmOptions());
    return new Engine(module);
  }

  constructor(module) {
    this.module = module;
    this.opening = this.json('ruzerur_open', ['string', 'string'], ['/data', '/tmp']);
  }

  // The last answer's bytes, and whether it is a failure's reason.
  answerBytes(pointer) {
    const size = this.module.ccall('ruzerur_answer_size', 'number', [], []);
    return this.module.HEAPU8.slice(pointer, pointer + size);
  }

  json(name, types, args) {
    const pointer = this.module.ccall(name, 'number', types, args);
    return JSON.parse(decoder.decode(this.answerBytes(pointer)));
  }

  find(query, max) {
    return this.json('ruzerur_find', ['string', 'number'], [query, max]).seats;
  }

  suggestAltitude(lon, lat) {
    return this.json('ruzerur_suggest_altitude', ['number', 'number'], [lon, lat]);
  }

  static placeArgs(place) {
    return [place.lon, place.lat, place.alt, place.seat ?? -1, place.name ?? ''];
  }

  estimate(place) {
    return this.json('ruzerur_estimate', ['string', 'string', 'string', 'number', 'string'], Engine.placeArgs(place));
  }

  series(place) {
    return this.json('ruzerur_series', ['string', 'string', 'string', 'number', 'string'], Engine.placeArgs(place));
  }

  // what: "relatorio", "csv", "csv-virgula", "serie-csv", "serie-csv-virgula". Answers
  // {bytes} or {why}.
  download(what, place) {
    const pointer = this.module.ccall('ruzerur_download', 'number',
      ['string', 'string', 'string', 'string', 'number', 'string', 'number'],
      [what, ...Engine.placeArgs(place), place.altSuggested ? 1 : 0]);
    const bytes = this.answerBytes(pointer);
    if (this.module.ccall('ruzerur_answer_failed', 'number', [], [])) return { why: JSON.parse(decoder.decode(bytes)).why };
    return { bytes };
  }
}
