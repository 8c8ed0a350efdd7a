// The class page: the join code large for the board, joining open or closed, the class at a
// glance for a date range (sortable by every column), the links to the facts to reteach, the
// sheets of missed facts and the CSV, and the class list.
import { classPath, getJson, send } from './api.js';
import { $, classId, startPage, theClass } from './page.js';
import { bindRangeForm, describeRange, rangeQuery } from './range.js';
import { oneDecimal, sortableTable } from './table.js';

const kOperations = ['Add', 'Subtract', 'Multiply', 'Divide', 'Variety'];
let info = null;
let range = null;

// "↑ +7.5": the mark and the number, so that the trend never rests on colour.
export function trendText(trend) {
  if (trend === null || trend === undefined) return '–';
  const text = trend.toFixed(1);
  if (Number(text) > 0) return `↑ +${text}`;
  if (Number(text) < 0) return `↓ −${text.slice(1)}`;
  return '→ 0.0';
}

function pupilLink(pupil) {
  const link = document.createElement('a');
  link.href = `pupil.html?id=${encodeURIComponent(classId)}&pupil=${encodeURIComponent(pupil)}&${rangeQuery(range)}`;
  link.textContent = pupil;
  return link;
}

function glanceColumns(pupils) {
  const used = kOperations.filter((op) => pupils.some((p) => p.scores[op]));
  const score = (op, which) => ({
    label: `${op} ${which}`,
    numeric: true,
    value: (p) => p.scores[op]?.[which] ?? null,
    cell: (p) => oneDecimal(p.scores[op]?.[which]),
  });
  return [
    { label: 'Pupil', rowHeader: true, value: (p) => p.pupil, cell: (p) => pupilLink(p.pupil) },
    { label: 'Drills', numeric: true, value: (p) => p.drills, cell: (p) => String(p.drills) },
    ...used.flatMap((op) => [score(op, 'last'), score(op, 'best')]),
    { label: 'Seconds a problem', numeric: true, value: (p) => p.seconds_per_problem,
      cell: (p) => oneDecimal(p.seconds_per_problem) },
    { label: 'Trend', numeric: true, value: (p) => p.trend, cell: (p) => trendText(p.trend) },
    { label: 'Last seen', value: (p) => p.last_seen, cell: (p) => p.last_seen?.slice(0, 16) ?? 'never' },
  ];
}

function updateLinks() {
  const dates = { from: range.from, to: range.to };
  $('facts-link').href = `facts.html?id=${encodeURIComponent(classId)}&${rangeQuery(range)}`;
  $('sheets-link').href = classPath(classId, '/missed.pdf', { ...dates, answers: $('with-answers').checked ? '1' : '' });
  $('csv-link').href = classPath(classId, '/results.csv', dates);
  $('range-words').textContent = describeRange(range);
}

async function drawGlance() {
  updateLinks();
  const { pupils } = await getJson(classPath(classId, '/glance', { from: range.from, to: range.to }));
  sortableTable($('glance'), glanceColumns(pupils), pupils);
}

function drawClassInfo() {
  document.title = `${info.name} – QUIZ DRILL teacher`;
  $('title').textContent = info.name;
  $('code').textContent = info.code;
  $('open-state').textContent = info.open ? 'open' : 'closed';
  $('toggle-open').textContent = info.open ? 'Close joining' : 'Open joining';
}

async function toggleOpen() {
  info = await send('PUT', classPath(classId, ''), { open: !info.open });
  drawClassInfo();
}

async function saveRoster(event) {
  event.preventDefault();
  const form = event.target;
  const pupils = form.elements.pupils.value.split(/\r?\n/).map((n) => n.trim()).filter(Boolean);
  const saved = await send('PUT', classPath(classId, '/roster'), { pupils, roster_only: form.elements.roster_only.checked });
  form.elements.pupils.value = saved.pupils.join('\n');
  $('roster-saved').textContent = `Saved: ${saved.pupils.length} pupils.`;
  await drawGlance();
}

startPage(async (fail) => {
  $('toggle-open').addEventListener('click', () => toggleOpen().catch(fail));
  $('roster-form').addEventListener('submit', (event) => saveRoster(event).catch(fail));
  $('with-answers').addEventListener('change', updateLinks);
  range = bindRangeForm($('range-form'), (next) => { range = next; return drawGlance().catch(fail); });
  // The three calls at once: the page is drawn after the slowest, not after their sum.
  const [found, roster] = await Promise.all([theClass(), getJson(classPath(classId, '/roster')), drawGlance()]);
  info = found;
  $('roster-form').elements.pupils.value = roster.pupils.join('\n');
  $('roster-form').elements.roster_only.checked = roster.roster_only;
  drawClassInfo();
  $('page').hidden = false;
});
