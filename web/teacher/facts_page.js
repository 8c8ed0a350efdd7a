// The facts to reteach, of the class or of one pupil (?pupil=): the five most missed in words,
// then for each operation a grid of top number by bottom number, each cell the share of times
// the fact was missed and its count.
import { classPath, getJson } from './api.js';
import { $, classId, startPage, theClass } from './page.js';
import { bindRangeForm, describeRange, rangeQuery } from './range.js';

const pupil = new URLSearchParams(location.search).get('pupil') ?? '';
const kFewest = 3;
const kGridMost = 40;  // numbers on a side beyond which the facts are listed instead
const kGrids = [
  { sign: '+', title: 'Addition', rows: 'top number', columns: 'bottom number' },
  { sign: '-', title: 'Subtraction', rows: 'number taken from', columns: 'number taken away' },
  { sign: 'x', title: 'Multiplication', rows: 'top number', columns: 'bottom number' },
  { sign: '/', title: 'Division', rows: 'number divided', columns: 'divisor' },
];
let range = null;

// The share of misses as a whole percent and the band it falls in (for the shade).
export function share(fact) {
  const percent = Math.round((100 * fact.missed) / fact.asked);
  const band = percent === 0 ? 0 : percent < 25 ? 1 : percent < 50 ? 2 : 3;
  return { percent, band };
}

function cellOf(fact) {
  const td = document.createElement('td');
  if (!fact) {
    td.className = 'unasked';
    td.textContent = '';
    td.setAttribute('aria-label', 'not asked');
    return td;
  }
  if (fact.asked < kFewest) {
    td.className = 'too-few';
    td.textContent = `too few ${fact.missed}/${fact.asked}`;
    return td;
  }
  const { percent, band } = share(fact);
  td.className = `band${band}`;
  td.textContent = `${percent}% ${fact.missed}/${fact.asked}`;
  return td;
}

function gridTable(grid, facts) {
  const tops = [...new Set(facts.map((f) => f.top))].sort((a, b) => a - b);
  const bottoms = [...new Set(facts.map((f) => f.bottom))].sort((a, b) => a - b);
  const byPair = new Map(facts.map((f) => [`${f.top} ${f.bottom}`, f]));
  const table = document.createElement('table');
  table.className = 'grid';
  table.dataset.sign = grid.sign;
  table.createCaption().textContent = `${grid.title}: ${grid.rows} (rows) by ${grid.columns} (columns)`;
  const head = table.createTHead().insertRow();
  const corner = document.createElement('th');
  corner.scope = 'col';
  corner.textContent = `${grid.rows} \\ ${grid.columns}`;
  head.append(corner);
  for (const bottom of bottoms) {
    const th = document.createElement('th');
    th.scope = 'col';
    th.textContent = String(bottom);
    head.append(th);
  }
  const body = table.createTBody();
  for (const top of tops) {
    const tr = body.insertRow();
    const th = document.createElement('th');
    th.scope = 'row';
    th.textContent = String(top);
    tr.append(th);
    for (const bottom of bottoms) tr.append(cellOf(byPair.get(`${top} ${bottom}`)));
  }
  return { table, fits: tops.length <= kGridMost && bottoms.length <= kGridMost };
}

function factList(grid, facts) {
  const table = document.createElement('table');
  table.className = 'data';
  table.dataset.sign = grid.sign;
  table.createCaption().textContent = `${grid.title}: too many numbers for a grid, each fact asked`;
  table.createTHead().innerHTML = `<tr><th scope="col">${grid.rows}</th><th scope="col">${grid.columns}</th>` +
    '<th scope="col">missed</th><th scope="col">asked</th><th scope="col">share</th></tr>';
  const body = table.createTBody();
  for (const f of facts) {
    const tr = body.insertRow();
    for (const text of [f.top, f.bottom, f.missed, f.asked, f.asked < kFewest ? 'too few' : `${share(f).percent}%`]) {
      tr.insertCell().textContent = String(text);
    }
  }
  return table;
}

async function draw() {
  $('range-words').textContent = describeRange(range);
  const { facts, most_missed: most } = await getJson(classPath(classId, '/facts', { from: range.from, to: range.to, pupil }));
  $('most-missed').replaceChildren(...most.map((fact) => {
    const li = document.createElement('li');
    li.textContent = fact.words;
    return li;
  }));
  $('none-missed').hidden = most.length > 0;
  const sections = [];
  for (const grid of kGrids) {
    const own = facts.filter((f) => f.sign === grid.sign);
    if (own.length === 0) continue;
    const section = document.createElement('section');
    const h2 = document.createElement('h2');
    h2.textContent = grid.title;
    const { table, fits } = gridTable(grid, own);
    const scroll = document.createElement('div');
    scroll.className = 'scroll';
    scroll.tabIndex = 0;  // a grid wider than the screen scrolls with the arrow keys too
    scroll.setAttribute('role', 'region');
    scroll.setAttribute('aria-label', `${grid.title} grid`);
    scroll.append(fits ? table : factList(grid, own));
    section.append(h2, scroll);
    sections.push(section);
  }
  $('grids').replaceChildren(...sections);
}

startPage(async (fail) => {
  const info = await theClass();
  const who = pupil || info.name;
  $('title').textContent = `Facts to reteach: ${who}`;
  document.title = `Facts to reteach: ${who} – QUIZ DRILL teacher`;
  const link = () => { $('class-link').href = `class.html?id=${encodeURIComponent(classId)}&${rangeQuery(range)}`; };
  range = bindRangeForm($('range-form'), (next) => { range = next; link(); return draw().catch(fail); });
  link();
  $('page').hidden = false;
  await draw();
});
