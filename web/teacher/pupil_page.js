// One pupil: score and seconds a problem of each drill over time, a line per operation (uPlot),
// with the same numbers in the table below it, and each drill listed with its sets.
import uPlot from 'uplot';
import { classPath, getJson } from './api.js';
import { $, classId, startPage, theClass } from './page.js';
import { bindRangeForm, describeRange, rangeQuery } from './range.js';
import { oneDecimal, sortableTable } from './table.js';

const pupil = new URLSearchParams(location.search).get('pupil') ?? '';
// Each operation's line: its own stroke and dash, so that colour is not the only difference.
const kLines = {
  Add: { stroke: '#1b5e20', dash: [] },
  Subtract: { stroke: '#0d47a1', dash: [8, 4] },
  Multiply: { stroke: '#b71c1c', dash: [2, 3] },
  Divide: { stroke: '#4a148c', dash: [12, 3, 2, 3] },
  Variety: { stroke: '#e65100', dash: [6, 6] },
};
let range = null;
const charts = [];

// The pupil's drills from their rows (in stored order): a drill's total row closes the sets of
// its operation that came before it.
export function drillsOf(rows) {
  const pending = new Map();
  const drills = [];
  for (const row of rows) {
    if (row.set !== 'total') {
      if (!pending.has(row.operation)) pending.set(row.operation, []);
      pending.get(row.operation).push(row);
      continue;
    }
    const sets = pending.get(row.operation) ?? [];
    pending.delete(row.operation);
    const asked = sets.flatMap((set) => set.asked ?? []);
    const seconds = asked.length ? asked.reduce((sum, p) => sum + p.seconds, 0) / asked.length : null;
    drills.push({ ...row, sets, secondsPerProblem: seconds });
  }
  return drills;
}

function epochOf(row) {
  return new Date(`${row.date}T${row.time}`).getTime() / 1000;
}

function drawChart(figure, drills, value, yLabel) {
  const operations = Object.keys(kLines).filter((op) => drills.some((d) => d.operation === op));
  const data = [drills.map(epochOf), ...operations.map((op) => drills.map((d) => (d.operation === op ? value(d) : null)))];
  const width = Math.max(280, Math.min(figure.parentElement.clientWidth - 16, 1100));
  const chart = new uPlot({
    width,
    height: 220,
    series: [{}, ...operations.map((op) => ({ label: op, ...kLines[op], width: 2, spanGaps: true, points: { show: true, size: 6 } }))],
    axes: [{}, { label: yLabel }],
    cursor: { show: false },
    legend: { live: false },
  }, data, figure);
  charts.push(chart);
}

function setsText(drill) {
  return drill.sets.map((s) => `${s.set}: ${s.right} of ${s.problems}`).join(', ') || '–';
}

async function draw() {
  $('range-words').textContent = describeRange(range);
  // The problems asked come with the rows only when asked for: the chart's seconds a problem.
  const query = { from: range.from, to: range.to, pupil, asked: 'true' };
  const { rows } = await getJson(classPath(classId, '/results', query));
  const drills = drillsOf(rows);
  for (const chart of charts.splice(0)) chart.destroy();
  if (drills.length) {
    drawChart($('score-chart'), drills, (d) => d.score, 'score');
    drawChart($('seconds-chart'), drills, (d) => d.secondsPerProblem, 'seconds');
  }
  $('no-drills').hidden = drills.length > 0;
  sortableTable($('drills'), [
    { label: 'Date', rowHeader: true, value: (d) => `${d.date} ${d.time}`, cell: (d) => d.date },
    { label: 'Time', value: (d) => d.time, cell: (d) => d.time },
    { label: 'Operation', value: (d) => d.operation, cell: (d) => d.operation },
    { label: 'Score', numeric: true, value: (d) => d.score, cell: (d) => oneDecimal(d.score) },
    { label: 'Right', numeric: true, value: (d) => d.right, cell: (d) => `${d.right} of ${d.problems}` },
    { label: 'Seconds a problem', numeric: true, value: (d) => d.secondsPerProblem, cell: (d) => oneDecimal(d.secondsPerProblem) },
    { label: 'Sets (right of problems)', value: (d) => d.sets.length, cell: setsText },
  ], drills);
}

// The links to the other pages, for the same dates.
function links() {
  const query = `id=${encodeURIComponent(classId)}&${rangeQuery(range)}`;
  $('class-link').href = `class.html?${query}`;
  $('facts-link').href = `facts.html?${query}&pupil=${encodeURIComponent(pupil)}`;
}

startPage(async (fail) => {
  const info = await theClass();
  $('title').textContent = `${pupil}, ${info.name}`;
  document.title = `${pupil} – QUIZ DRILL teacher`;
  range = bindRangeForm($('range-form'), (next) => { range = next; links(); return draw().catch(fail); });
  links();
  $('page').hidden = false;  // shown first: the charts take the width the page gives them
  await draw();
});
