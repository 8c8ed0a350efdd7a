// The hub's API as the teacher's pages call it: JSON in and out, the session cookie sent by the
// browser itself. A failed call throws an ApiError with the hub's own message and status.

export class ApiError extends Error {
  constructor(status, message) {
    super(message);
    this.status = status;
  }
}

async function answer(response) {
  const body = await response.json().catch(() => ({}));
  if (!response.ok) throw new ApiError(response.status, body.error ?? `the hub answered ${response.status}`);
  return body;
}

// The calls a page's head started before its modules were loaded (class.html), by path: each is
// taken once, by the first getJson of the same path; one the page does not ask for goes unused.
const earlyCalls = globalThis.earlyCalls ?? new Map();

export async function getJson(path) {
  const early = earlyCalls.get(path);
  earlyCalls.delete(path);
  return answer(await (early ?? fetch(path, { credentials: 'same-origin' })));
}

export async function send(method, path, body) {
  return answer(await fetch(path, {
    method,
    credentials: 'same-origin',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify(body ?? {}),
  }));
}

// The path of a class's call with the query `params` (empty values left out).
export function classPath(id, tail, params = {}) {
  const query = new URLSearchParams();
  for (const [name, value] of Object.entries(params)) if (value) query.set(name, value);
  const text = query.toString();
  return `/api/classes/${encodeURIComponent(id)}${tail}${text ? `?${text}` : ''}`;
}

// What a page does when a call fails: no session takes the teacher to the sign-in page; anything
// else is said in the page's status line.
export function handleFailure(error, statusLine) {
  if (error instanceof ApiError && error.status === 401) {
    location.assign(`index.html?signin=1`);
    return;
  }
  statusLine.textContent = error.message;
  statusLine.hidden = false;
}
