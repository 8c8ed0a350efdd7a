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

// The calls a page's head started before the page's script loaded (class_head.js, with a copy
// of this module of its own: hence the global), by path.
const kStartedCalls = 'quizDrillStartedCalls';

// Starts the GET calls of `paths`, each for the first getJson of the same path; a call the page
// then does not ask for goes unused, and its failure is said by the page's own call, if any.
export function startCalls(paths) {
  const started = new Map(paths.map((path) => [path, fetch(path, { credentials: 'same-origin' })]));
  for (const call of started.values()) call.catch(() => {});
  globalThis[kStartedCalls] = started;
}

export async function getJson(path) {
  const started = globalThis[kStartedCalls];
  const call = started?.get(path);
  started?.delete(path);
  return answer(await (call ?? fetch(path, { credentials: 'same-origin' })));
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
