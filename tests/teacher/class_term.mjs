// A class's term of drills, generated from a seed, and what the teacher's pages must show of it,
// worked out here from the same rows and the rules the pages state (not from the hub's code):
//   a drill is a row of set "total"; a fact is missed when wrong or right after more than one
//   try; facts come from the sets' rows; seconds a problem is the mean over the sets' problems;
//   the trend is the later half's mean drill score less the earlier half's (the middle drill
//   with the later half); last seen is the newest row of any date.

export const kOperations = ['Add', 'Subtract', 'Multiply', 'Divide', 'Variety'];
const kSigns = { Add: '+', Subtract: '-', Multiply: 'x', Divide: '/' };
const kSignOrder = '+-x/';

// mulberry32: a small seeded generator, so that a failure can be run again as it was.
export function random(seed) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

const pad = (n, width = 2) => String(n).padStart(width, '0');
export function isoDate(date) {
  return `${date.getFullYear()}-${pad(date.getMonth() + 1)}-${pad(date.getDate())}`;
}
const round1 = (x) => Math.round(x * 10) / 10;

function problem(next, sign) {
  const pick = (low, high) => low + Math.floor(next() * (high - low + 1));
  if (sign === '+') return { top: pick(0, 12), bottom: pick(0, 12), sign };
  if (sign === '-') { const bottom = pick(0, 9); return { top: bottom + pick(0, 9), bottom, sign }; }
  if (sign === 'x') return { top: pick(1, 12), bottom: pick(1, 12), sign };
  const bottom = pick(1, 9);
  return { top: bottom * pick(1, 9), bottom, sign };
}

function answerOf({ top, bottom, sign }) {
  return sign === '+' ? top + bottom : sign === '-' ? top - bottom : sign === 'x' ? top * bottom : top / bottom;
}

// One asked problem with its outcome: harder facts (larger numbers) go wrong more often.
function asked(next, operation, weakness) {
  const sign = operation === 'Variety' ? '+-x/'[Math.floor(next() * 4)] : kSigns[operation];
  const p = problem(next, sign);
  const hard = p.top * (p.bottom || 1) > 40 ? 0.25 : 0;
  const roll = next();
  const missed = roll < weakness + hard;
  const slow = !missed && roll < weakness + hard + 0.1;
  return { ...p, answer: answerOf(p), tries: missed ? 3 : slow ? 2 : 1, right: !missed,
           seconds: round1(1 + next() * 8) };
}

function row(id, date, time, operation, set, problems) {
  const right = problems.filter((p) => p.right && p.tries === 1).length;
  const missed = problems.filter((p) => !(p.right && p.tries === 1))
    .map((p) => `${p.top}${p.sign}${p.bottom}=${p.answer}`).join(' ');
  return { id, date, time, operation, quiz_mode: 1, set, problems: problems.length, right,
           score: problems.length ? round1((100 * right) / problems.length) : 0, seconds: null,
           missed: missed.slice(0, 4000), asked: problems };
}

// `pupils` names; `days` days up to `today`; about `drillsPerDay` drills a pupil a day.
export function classTerm({ pupils, days, today = new Date(), drillsPerDay = 0.5, maxSets = 3, seed = 24 }) {
  const next = random(seed);
  let counter = 0;
  const id = () => `00000000-0000-4000-8000-${(++counter).toString(16).padStart(12, '0')}`;
  const rows = new Map(pupils.map((p) => [p, []]));
  pupils.forEach((pupil, index) => {
    const weakness = 0.05 + 0.3 * next();
    for (let back = days - 1; back >= 0; --back) {
      const day = new Date(today.getFullYear(), today.getMonth(), today.getDate() - back);
      let drills = 0;
      while (next() < drillsPerDay / (1 + drills) && drills < 8) ++drills;
      for (let d = 0; d < drills; ++d) {
        const operation = kOperations[Math.floor(next() * kOperations.length)];
        const sets = 1 + Math.floor(next() * maxSets);
        const clock = (second) => `${pad(8 + d)}:${pad(index % 60)}:${pad(second)}`;
        const all = [];
        for (let s = 1; s <= sets; ++s) {
          const problems = Array.from({ length: 6 + Math.floor(next() * 5) }, () => asked(next, operation, weakness));
          all.push(...problems);
          rows.get(pupil).push(row(id(), isoDate(day), clock(s * 10), operation, s, problems));
        }
        // The total row repeats every problem: the pages must not count them twice.
        rows.get(pupil).push(row(id(), isoDate(day), clock(59), operation, 'total', all));
      }
    }
  });
  return rows;
}

// The class's rows as the hub orders them: date, time, pupil, id.
export function storedOrder(rowsByPupil) {
  const all = [];
  for (const [pupil, rows] of rowsByPupil) for (const r of rows) all.push({ ...r, pupil });
  const key = (r) => [r.date, r.time, r.pupil, r.id];
  return all.sort((a, b) => {
    const ka = key(a), kb = key(b);
    for (let i = 0; i < ka.length; ++i) if (ka[i] !== kb[i]) return ka[i] < kb[i] ? -1 : 1;
    return 0;
  });
}

export function inRange(rows, { from, to }) {
  return rows.filter((r) => (!from || r.date >= from) && (!to || r.date <= to));
}

const mean = (xs) => xs.reduce((s, x) => s + x, 0) / xs.length;

// The class at a glance: one line per pupil of `pupils`.
export function expectedGlance(pupils, allRows, range) {
  const rows = inRange(allRows, range);
  return pupils.map((pupil) => {
    const own = rows.filter((r) => r.pupil === pupil);
    const drills = own.filter((r) => r.set === 'total');
    const scores = {};
    for (const d of drills) {
      const s = scores[d.operation] ?? { last: d.score, best: d.score };
      s.last = d.score;
      s.best = Math.max(s.best, d.score);
      scores[d.operation] = s;
    }
    const problems = own.filter((r) => r.set !== 'total').flatMap((r) => r.asked);
    let seconds = 0;
    for (const p of problems) seconds += p.seconds;
    const half = Math.floor(drills.length / 2);
    const drillScores = drills.map((d) => d.score);
    const seen = allRows.filter((r) => r.pupil === pupil).map((r) => `${r.date} ${r.time}`).sort().pop() ?? null;
    return {
      pupil, drills: drills.length, scores,
      seconds_per_problem: problems.length ? seconds / problems.length : null,
      trend: drills.length >= 2 ? mean(drillScores.slice(half)) - mean(drillScores.slice(0, half)) : null,
      last_seen: seen,
    };
  });
}

// Each fact of the sets' rows with its askings and misses.
export function expectedFacts(rows) {
  const facts = new Map();
  for (const r of rows) {
    if (r.set === 'total') continue;
    for (const p of r.asked) {
      const key = `${p.sign} ${p.top} ${p.bottom}`;
      const f = facts.get(key) ?? { sign: p.sign, top: p.top, bottom: p.bottom, asked: 0, missed: 0 };
      f.asked++;
      if (!p.right || p.tries > 1) f.missed++;
      facts.set(key, f);
    }
  }
  return [...facts.values()].sort((a, b) => kSignOrder.indexOf(a.sign) - kSignOrder.indexOf(b.sign) ||
                                            a.top - b.top || a.bottom - b.bottom);
}

// The most missed: more misses first, then the larger share, then the facts' own order.
export function mostMissed(facts, count) {
  return facts.filter((f) => f.missed > 0)
    .map((f, i) => ({ f, i }))
    .sort((a, b) => b.f.missed - a.f.missed || b.f.missed * a.f.asked - a.f.missed * b.f.asked || a.i - b.i)
    .slice(0, count).map(({ f }) => f);
}

export function inWords(f) {
  const sign = { '+': '+', '-': '\u2212', x: '\u00d7', '/': '\u00f7' }[f.sign];
  return `${f.top} ${sign} ${f.bottom}: missed ${f.missed} of ${f.asked}`;
}

// The text a grid cell shows for `fact` (undefined: not asked).
export function cellText(fact) {
  if (!fact) return '';
  if (fact.asked < 3) return `too few ${fact.missed}/${fact.asked}`;
  return `${Math.round((100 * fact.missed) / fact.asked)}% ${fact.missed}/${fact.asked}`;
}

// One pupil's drills with their sets and seconds a problem (the sets' problems' mean).
export function expectedDrills(rows) {
  const pending = new Map();
  const drills = [];
  for (const r of rows) {
    if (r.set !== 'total') {
      pending.set(r.operation, [...(pending.get(r.operation) ?? []), r]);
      continue;
    }
    const sets = pending.get(r.operation) ?? [];
    pending.delete(r.operation);
    const asked = sets.flatMap((s) => s.asked);
    let seconds = 0;
    for (const p of asked) seconds += p.seconds;
    drills.push({ ...r, sets, secondsPerProblem: asked.length ? seconds / asked.length : null });
  }
  return drills;
}
