// api_test.mjs: the web module (build/web/static/ruzerur_engine.js and .wasm, the browser's build)
// called in node through its exported functions, held to the same functions built natively
// (ruzerur_web_calls) over the table of calls in api_calls.tsv, byte for byte, and its reports to
// ruzerur-cli's for the same places.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { test } from 'node:test';
import { cliReport, env, firstDifference, nativeTranscript } from './native.mjs';

const calls = readFileSync(new URL('api_calls.tsv', import.meta.url), 'utf8');
const lines = calls.split('\n').filter((line) => line && !line.startsWith('#'));

const require = createRequire(import.meta.url);
const createRuzerurEngine = require(join(env.pageDir, 'static', 'ruzerur_engine.js'));
const engine = await createRuzerurEngine();

function answer(pointer) {
  const size = engine.ccall('ruzerur_answer_size', 'number', [], []);
  const bytes = Buffer.from(engine.HEAPU8.slice(pointer, pointer + size));
  return engine.ccall('ruzerur_answer_failed', 'number', [], []) ? Buffer.concat([Buffer.from('failed: '), bytes]) : bytes;
}

const place = ['string', 'string', 'string', 'number', 'string'];
function call(line) {
  const f = line.split('\t');
  while (f.length < 7) f.push('');
  switch (f[0]) {
    case 'find': return answer(engine.ccall('ruzerur_find', 'number', ['string', 'number'], [f[1], Number(f[2]) || 0]));
    case 'suggest': return answer(engine.ccall('ruzerur_suggest_altitude', 'number', ['number', 'number'], [Number(f[1]), Number(f[2])]));
    case 'estimate': return answer(engine.ccall('ruzerur_estimate', 'number', place, [f[1], f[2], f[3], Number(f[4]) || 0, f[5]]));
    case 'series': return answer(engine.ccall('ruzerur_series', 'number', place, [f[1], f[2], f[3], Number(f[4]) || 0, f[5]]));
    case 'download': return answer(engine.ccall('ruzerur_download', 'number', ['string', ...place, 'number'], [f[1], f[2], f[3], f[4], Number(f[5]) || 0, f[6], Number(f[7]) || 0]));
    default: throw new Error(`unknown call: ${line}`);
  }
}

test('the browser module answers every call of the table as the native build does, byte for byte', () => {
  const parts = [Buffer.from('> open\n'), answer(engine.ccall('ruzerur_open', 'number', ['string', 'string'], ['/data', '/tmp'])), Buffer.from('\n')];
  for (const line of lines) parts.push(Buffer.from(`> ${line}\n`), call(line), Buffer.from('\n'));
  const web = Buffer.concat(parts);
  const native = nativeTranscript(calls);
  assert.ok(web.equals(native), `the answers differ at ${firstDifference(web, native)}`);
});

test('the opening answer has the outlines, the stations and no problem', () => {
  const opening = JSON.parse(answer(engine.ccall('ruzerur_open', 'number', ['string', 'string'], ['/data', '/tmp'])));
  assert.deepEqual(opening.problems, []);
  assert.equal(opening.states.filter((s) => s.area > 0).length, 9);
  assert.ok(opening.stations.length > 100);
  assert.ok(opening.features.includes('estimate'));
});

test('the reports equal ruzerur-cli\'s for the same places', () => {
  let compared = 0;
  for (const line of lines.filter((l) => l.startsWith('download\trelatorio\t'))) {
    const [, , lon, lat, alt, seat, name] = line.split('\t');
    const estimate = JSON.parse(call(['estimate', lon, lat, alt, seat, name].join('\t')));
    if (!estimate.ok) continue;
    const web = call(line);
    const cli = cliReport(lon.replaceAll('−', '-'), lat.replaceAll('−', '-'), alt, name, estimate.area);
    assert.ok(web.equals(cli), `${line}: the reports differ at ${firstDifference(web, cli)}`);
    ++compared;
  }
  assert.equal(compared, 5);
});

test('a place that is not one, and an unknown download, get a reason, not a crash', () => {
  const failed = call('download\trelatorio\t-30\t-7\t100\t-1\t');
  assert.match(failed.toString(), /^failed: \{"ok":false,"why":"O local \(-30°, -7°\) não fica/);
  const unknown = call('download\tplanilha\t-35.88386\t-7.2215\t540\t843\t');
  assert.match(unknown.toString(), /arquivo desconhecido: planilha/);
});

test('a report that cannot be written is said so, in words', () => {
  // A report folder inside a file can be neither made nor written.
  const result = spawnSync(env.webCalls, [env.dataDir, join(env.dataDir, 'accuracy.txt', 'relatorios')], {
    input: 'download\trelatorio\t-35.88386\t-7.2215\t540\t843\tCampina Grande (PB)\n',
  });
  assert.equal(result.status, 0);
  assert.match(result.stdout.toString(), /\nfailed: \{"ok":false,"why":"Não foi possível gravar o relatório do local:\\n/);
});
