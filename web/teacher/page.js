// The start of each page of one class (the class, one pupil, the facts): the class the address
// names (?id=) among the teacher's own, the page's own drawing, any failure said in the status
// line (no session: the sign-in page), and the body marked ready when it is done (data-ready:
// the tests and the benchmark wait for it; a new date range unmarks it until it is drawn,
// range.js).
import { getJson, handleFailure } from './api.js';

export const $ = (id) => document.getElementById(id);
export const classId = new URLSearchParams(location.search).get('id') ?? '';

// The teacher's class of the address; an error that says so when they have none of that id.
export async function theClass() {
  const { classes } = await getJson('/api/classes');
  const info = classes.find((c) => String(c.id) === classId);
  if (!info) throw new Error(`You have no class ${classId}.`);
  return info;
}

// Runs `draw(fail)`: what it throws, and what it hands to `fail` later (a failed redraw), is
// said in the status line.
export async function startPage(draw) {
  const fail = (error) => handleFailure(error, $('status'));
  try {
    await draw(fail);
  } catch (error) {
    fail(error);
  }
  document.body.dataset.ready = 'true';
}
