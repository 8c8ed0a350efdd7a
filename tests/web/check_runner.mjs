// The browser suites' checks: each one named, timed and counted, a failure said with the first
// lines of its stack; each suite prints the closing "N passed, N failed" from its results.
// With onlyVariable, that environment variable set to a REGEX runs only the checks whose names
// match, while working on them.
export function checkRunner({ onlyVariable, stackLines }) {
  const results = { passed: 0, failed: 0 };
  const only = onlyVariable && process.env[onlyVariable] ? new RegExp(process.env[onlyVariable]) : null;
  async function check(name, body) {
    if (only && !only.test(name)) return;
    const started = Date.now();
    try {
      await body();
      results.passed++;
      console.log(`ok   ${name} (${Date.now() - started} ms)`);
    } catch (e) {
      results.failed++;
      const lines = String(e?.stack ?? e).split('\n').slice(0, stackLines);
      console.log(`FAIL ${name}\n     ${lines.join('\n     ')}`);
    }
  }
  return { results, check };
}
