// native.mjs: what the native programs answer, for the web tests to hold the browser module and
// the page to: ruzerur_web_calls (the module's functions built natively) and ruzerur-cli.
import { spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

export const env = {
  pageDir: process.env.RUZERUR_PAGE_DIR,       // build/web: ruzerur.html and static/
  webCalls: process.env.RUZERUR_WEB_CALLS,     // build/bin/ruzerur_web_calls
  cli: process.env.RUZERUR_CLI,                // build/bin/ruzerur-cli
  dataDir: process.env.RUZERUR_DATA_DIR,       // the data files beside them
};
for (const [name, value] of Object.entries(env))
  if (!value) throw new Error(`${name} is not set: run the web tests through CTest (./project.sh test)`);

function run(program, args, input) {
  const result = spawnSync(program, args, { input, maxBuffer: 1 << 28 });
  if (result.error) throw result.error;
  return result;
}

// The native answers to calls (lines of the calls table), as ruzerur_web_calls prints them.
export function nativeTranscript(calls) {
  const reports = mkdtempSync(join(tmpdir(), 'ruzerur-web-calls-'));
  try {
    const result = run(env.webCalls, [env.dataDir, reports], calls);
    if (result.status !== 0) throw new Error(`ruzerur_web_calls: ${result.stderr}`);
    return result.stdout;
  } finally {
    rmSync(reports, { recursive: true, force: true });
  }
}

// The native answer to one call, given as its fields.
export function nativeAnswer(...fields) {
  const line = fields.join('\t');
  const transcript = nativeTranscript(`${line}\n`);
  const marker = Buffer.from(`\n> ${line}\n`);
  const at = transcript.indexOf(marker);
  if (at < 0) throw new Error(`no answer to ${line}`);
  return transcript.subarray(at + marker.length, transcript.length - 1);
}

// The report ruzerur-cli writes for one place of the given area, from a table with a tab between
// the fields (where a decimal comma may be typed, as in the page's boxes).
export function cliReport(lon, lat, alt, name, area) {
  const dir = mkdtempSync(join(tmpdir(), 'ruzerur-cli-'));
  try {
    const table = join(dir, 'local.tsv');
    writeFileSync(table, `lon\tlat\talt\tnome\n${lon}\t${lat}\t${alt}\t${name}\n`);
    const result = run(env.cli, ['pontos', table, '--area', String(area), '--formato', 'relatorio'], '');
    if (result.status !== 0) throw new Error(`ruzerur-cli: ${result.stderr}`);
    return result.stdout;
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

// The first line where two texts differ, to say where a comparison failed.
export function firstDifference(a, b) {
  const linesA = a.toString('utf8').split('\n');
  const linesB = b.toString('utf8').split('\n');
  for (let i = 0; i < Math.max(linesA.length, linesB.length); ++i)
    if (linesA[i] !== linesB[i]) return `line ${i + 1}:\n  ${linesA[i]?.slice(0, 300)}\n  ${linesB[i]?.slice(0, 300)}`;
  return 'none';
}
