// build_page.mjs: the page "Estimativa para um local" from its sources (page/), the web module
// (ruzerur_engine.js and .wasm, built with emcmake) and Chart.js, bundled by esbuild:
//
//   node web/build_page.mjs MODULE_DIR OUT_DIR
//
// writes OUT_DIR/ruzerur.html, one file holding everything (the module's WebAssembly gzip'ed in
// base64), which works opened from the disk, and OUT_DIR/static/, the same page as plain files for
// a web server (ruzerur.html, ruzerur.css, ruzerur.js, ruzerur_engine.js, ruzerur_engine.wasm).
import { build } from 'esbuild';
import { copyFileSync, mkdirSync, readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';

const here = dirname(fileURLToPath(import.meta.url));
const [moduleDir, outDir] = process.argv.slice(2);
if (!moduleDir || !outDir) {
  console.error('uso: node web/build_page.mjs PASTA_DO_MODULO PASTA_DE_SAIDA');
  process.exit(2);
}

const MONTHS = ['Janeiro', 'Fevereiro', 'Março', 'Abril', 'Maio', 'Junho', 'Julho', 'Agosto', 'Setembro', 'Outubro',
  'Novembro', 'Dezembro', 'Ano'];
const escapeHtml = (text) => text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
// A script inside the page must not hold "</script".
const inlineScript = (code) => code.replace(/<\/(script)/gi, '<\\/$1');

const bundle = await build({
  entryPoints: [join(here, 'page', 'main.js')],
  bundle: true,
  minify: true,
  format: 'iife',
  target: ['chrome100', 'firefox100', 'safari15'],
  legalComments: 'inline',
  write: false,
});
const script = bundle.outputFiles[0].text;
const style = readFileSync(join(here, 'page', 'style.css'), 'utf8');
const engineScript = readFileSync(join(moduleDir, 'ruzerur_engine.js'), 'utf8');
const wasm = readFileSync(join(moduleDir, 'ruzerur_engine.wasm'));

const dataDir = join(here, '..', 'data');
const credits = readdirSync(dataDir).filter((f) => f.endsWith('.credit.txt')).sort()
  .map((f) => readFileSync(join(dataDir, f), 'utf8').trim()).join('\n\n');
const rows = MONTHS.map((m) => `<tr><th scope="row">${m}</th>${'<td></td>'.repeat(6)}</tr>`).join('');
const template = readFileSync(join(here, 'page', 'index.html'), 'utf8')
  .replace('<!--ROWS-->', () => rows)
  .replace('<!--CREDITS-->', () => escapeHtml(credits));

// (Replaced through functions: a replacement text would take "$'" and "$&" in the scripts as patterns.)
const page = (styleTag, scripts) => template.replace('<!--STYLE-->', () => styleTag).replace('<!--SCRIPTS-->', () => scripts);

mkdirSync(join(outDir, 'static'), { recursive: true });
const single = page(`<style>${style}</style>`,
  `<script type="application/octet-stream" id="ruzerur-wasm">${gzipSync(wasm, { level: 9 }).toString('base64')}</script>\n`
  + `<script>${inlineScript(engineScript)}</script>\n<script>${inlineScript(script)}</script>`);
writeFileSync(join(outDir, 'ruzerur.html'), single);

writeFileSync(join(outDir, 'static', 'ruzerur.html'), page('<link rel="stylesheet" href="ruzerur.css">',
  '<script src="ruzerur_engine.js"></script>\n<script src="ruzerur.js"></script>'));
writeFileSync(join(outDir, 'static', 'ruzerur.css'), style);
writeFileSync(join(outDir, 'static', 'ruzerur.js'), script);
copyFileSync(join(moduleDir, 'ruzerur_engine.js'), join(outDir, 'static', 'ruzerur_engine.js'));
copyFileSync(join(moduleDir, 'ruzerur_engine.wasm'), join(outDir, 'static', 'ruzerur_engine.wasm'));
console.log(`${join(outDir, 'ruzerur.html')}: ${single.length} bytes`);
