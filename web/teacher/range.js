// The date range of a page: this week (Monday to Sunday), this month, all, or two dates of the
// teacher's own. Kept in the page's address (?range=week|month|all|custom&from=&to=), so that a
// link to another page, a reload or a bookmark keeps it.

function isoDate(date) {
  const pad = (n) => String(n).padStart(2, '0');
  return `${date.getFullYear()}-${pad(date.getMonth() + 1)}-${pad(date.getDate())}`;
}

// The first and last dates of `kind` around `today` ("YYYY-MM-DD"; empty for no bound).
export function rangeDates(kind, today = new Date()) {
  const day = new Date(today.getFullYear(), today.getMonth(), today.getDate());
  if (kind === 'week') {
    const monday = new Date(day);
    monday.setDate(day.getDate() - ((day.getDay() + 6) % 7));
    const sunday = new Date(monday);
    sunday.setDate(monday.getDate() + 6);
    return { from: isoDate(monday), to: isoDate(sunday) };
  }
  if (kind === 'month') {
    return { from: isoDate(new Date(day.getFullYear(), day.getMonth(), 1)),
             to: isoDate(new Date(day.getFullYear(), day.getMonth() + 1, 0)) };
  }
  return { from: '', to: '' };
}

// The range the address names (this week when it names none).
export function currentRange(search = location.search) {
  const params = new URLSearchParams(search);
  const named = params.get('range');
  if (named === 'custom') return { kind: named, from: params.get('from') ?? '', to: params.get('to') ?? '' };
  const kind = ['week', 'month', 'all'].includes(named) ? named : 'week';
  return { kind, ...rangeDates(kind) };
}

// The query of `range` for a link to another page.
export function rangeQuery(range) {
  const params = new URLSearchParams({ range: range.kind });
  if (range.kind === 'custom') {
    params.set('from', range.from);
    params.set('to', range.to);
  }
  return params.toString();
}

export function describeRange(range) {
  if (range.kind === 'all') return 'all dates';
  const label = { week: 'this week', month: 'this month', custom: 'from' }[range.kind];
  const from = range.from || 'the first', to = range.to || 'the last';
  return range.kind === 'custom' ? `from ${from} to ${to}` : `${label} (${from} to ${to})`;
}

// Fills the range form `form` (a select named "range", date inputs "from" and "to") from the
// address, and calls `changed(range)` with the new range whenever the teacher changes it. The
// page is not ready (page.js) while a redraw that `changed` returns is under way.
export function bindRangeForm(form, changed) {
  let redrawing = 0;
  const range = currentRange();
  form.elements.range.value = range.kind;
  form.elements.from.value = range.from;
  form.elements.to.value = range.to;
  const customShown = () => {
    const custom = form.elements.range.value === 'custom';
    for (const name of ['from', 'to']) form.elements[name].closest('label').hidden = !custom;
  };
  customShown();
  const apply = () => {
    const kind = form.elements.range.value;
    const next = kind === 'custom'
      ? { kind, from: form.elements.from.value, to: form.elements.to.value }
      : { kind, ...rangeDates(kind) };
    const params = new URLSearchParams(location.search);
    for (const [name, value] of new URLSearchParams(rangeQuery(next))) params.set(name, value);
    if (kind !== 'custom') { params.delete('from'); params.delete('to'); }
    history.replaceState(null, '', `?${params}`);
    customShown();
    redrawing++;
    document.body.dataset.ready = 'false';
    Promise.resolve(changed(next)).finally(() => {
      if (--redrawing === 0) document.body.dataset.ready = 'true';
    });
  };
  form.elements.range.addEventListener('change', apply);
  form.addEventListener('submit', (event) => { event.preventDefault(); apply(); });
  return range;
}
