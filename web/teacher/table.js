// A table that sorts by any of its columns: each column header is a button (Enter or Space
// sorts, again reverses) and says its order with aria-sort. Empty values sort last either way.

// columns: [{ label, value(row) -> number|string|null, cell(row) -> Node|string, rowHeader? }]
export function sortableTable(table, columns, rows, initial = { column: 0, ascending: true }) {
  let order = { ...initial };
  const head = table.createTHead();
  head.replaceChildren();
  const headRow = head.insertRow();
  const buttons = columns.map((column, index) => {
    const th = document.createElement('th');
    th.scope = 'col';
    const button = document.createElement('button');
    button.type = 'button';
    button.className = 'sort';
    button.textContent = column.label;
    button.addEventListener('click', () => {
      order = { column: index, ascending: order.column === index ? !order.ascending : true };
      draw();
      buttons[index].focus();
    });
    th.append(button);
    headRow.append(th);
    return button;
  });
  const body = table.tBodies[0] ?? table.createTBody();

  function compare(a, b) {
    const va = columns[order.column].value(a), vb = columns[order.column].value(b);
    if (va === null || va === undefined) return vb === null || vb === undefined ? 0 : 1;
    if (vb === null || vb === undefined) return -1;
    const sign = order.ascending ? 1 : -1;
    if (typeof va === 'number' && typeof vb === 'number') return sign * (va - vb);
    return sign * String(va).localeCompare(String(vb));
  }

  function draw() {
    buttons.forEach((button, index) => {
      const th = button.parentElement;
      if (index === order.column) th.setAttribute('aria-sort', order.ascending ? 'ascending' : 'descending');
      else th.removeAttribute('aria-sort');
      button.dataset.order = index === order.column ? (order.ascending ? '▲' : '▼') : '';
    });
    const sorted = [...rows].sort((a, b) => compare(a, b) || columns[0].value(a).localeCompare(columns[0].value(b)));
    body.replaceChildren(...sorted.map((row) => {
      const tr = document.createElement('tr');
      for (const column of columns) {
        const cell = document.createElement(column.rowHeader ? 'th' : 'td');
        if (column.rowHeader) cell.scope = 'row';
        const content = column.cell(row);
        cell.append(content ?? '');
        if (column.numeric) cell.className = 'number';
        tr.append(cell);
      }
      return tr;
    }));
  }
  draw();
}

// The number with one decimal, or a dash for none.
export function oneDecimal(value) {
  return value === null || value === undefined ? '–' : value.toFixed(1);
}
