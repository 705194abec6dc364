// Compares two runner traces (JSON Lines): the same events in the same order
// with the same fields, strings equal, numbers within a tolerance (the two C
// libraries' maths functions may differ in the last bits). Returns null when
// they agree, else a sentence saying where and how they differ.
export function parseTrace(text) {
  return text.split('\n').filter((l) => l.trim() !== '').map((l, i) => {
    try {
      return JSON.parse(l);
    } catch (e) {
      throw new Error(`trace line ${i + 1} is not JSON: ${l.slice(0, 120)}`);
    }
  });
}

function differ(a, b, tolerance, where) {
  if (typeof a === 'number' && typeof b === 'number')
    return Math.abs(a - b) <= tolerance ? null : `${where}: ${a} against ${b}`;
  if (Array.isArray(a) || Array.isArray(b)) {
    if (!Array.isArray(a) || !Array.isArray(b)) return `${where}: ${JSON.stringify(a)} against ${JSON.stringify(b)}`;
    if (a.length !== b.length) return `${where}: ${a.length} entries against ${b.length}`;
    for (let i = 0; i < a.length; ++i) {
      const d = differ(a[i], b[i], tolerance, `${where}[${i}]`);
      if (d) return d;
    }
    return null;
  }
  if (a && b && typeof a === 'object' && typeof b === 'object') {
    const ka = Object.keys(a), kb = Object.keys(b);
    if (ka.join() !== kb.join()) return `${where}: fields ${ka.join(',')} against ${kb.join(',')}`;
    for (const k of ka) {
      const d = differ(a[k], b[k], tolerance, `${where}.${k}`);
      if (d) return d;
    }
    return null;
  }
  return a === b ? null : `${where}: ${JSON.stringify(a)} against ${JSON.stringify(b)}`;
}

export function firstDifference(expected, actual, tolerance = 1e-3) {
  const n = Math.min(expected.length, actual.length);
  for (let i = 0; i < n; ++i) {
    const d = differ(expected[i], actual[i], tolerance, `event ${i + 1} (${expected[i].ev} at t=${expected[i].t})`);
    if (d) return `${d}\n  native:  ${JSON.stringify(expected[i]).slice(0, 300)}\n  browser: ${JSON.stringify(actual[i]).slice(0, 300)}`;
  }
  if (expected.length !== actual.length) {
    const extra = expected.length > actual.length ? expected[n] : actual[n];
    return `the native trace has ${expected.length} events and the browser's ${actual.length}; the first unmatched is ` +
      `${JSON.stringify(extra).slice(0, 300)} (${expected.length > actual.length ? 'native' : 'browser'})`;
  }
  return null;
}

// The largest difference between numbers at the same place in two traces
// of the same shape (for the test's report; 0 when they are equal).
export function largestNumberGap(expected, actual) {
  let largest = 0;
  const walk = (a, b) => {
    if (typeof a === 'number' && typeof b === 'number') largest = Math.max(largest, Math.abs(a - b));
    else if (a && b && typeof a === 'object' && typeof b === 'object') for (const k of Object.keys(a)) walk(a[k], b[k]);
  };
  expected.forEach((e, i) => walk(e, actual[i]));
  return largest;
}
