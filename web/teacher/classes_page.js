// The sign-in page and the teacher's classes: signing in and out, the list of classes, a new
// class with its join code shown large for the board.
import { ApiError, getJson, send } from './api.js';

const $ = (id) => document.getElementById(id);

function say(text) {
  $('status').textContent = text;
  $('status').hidden = !text;
}

function classRow(info) {
  const tr = document.createElement('tr');
  const name = document.createElement('th');
  name.scope = 'row';
  const link = document.createElement('a');
  link.href = `class.html?id=${info.id}`;
  link.textContent = info.name;
  name.append(link);
  const code = document.createElement('td');
  code.className = 'code-cell';
  code.textContent = info.code;
  const open = document.createElement('td');
  open.textContent = info.open ? 'open' : 'closed';
  tr.append(name, code, open);
  return tr;
}

async function showClasses() {
  const { classes } = await getJson('/api/classes');
  $('sign-in').hidden = true;
  $('classes').hidden = false;
  $('sign-out').hidden = false;
  $('class-table').tBodies[0].replaceChildren(...classes.map(classRow));
  $('class-table').hidden = classes.length === 0;
  $('no-classes').hidden = classes.length > 0;
}

function showSignIn() {
  $('classes').hidden = true;
  $('sign-out').hidden = true;
  $('sign-in').hidden = false;
  $('sign-in-form').elements.name.focus();
}

async function signIn(event) {
  event.preventDefault();
  const form = event.target;
  try {
    await send('POST', '/api/login', { name: form.elements.name.value, password: form.elements.password.value });
    form.reset();
    say('');
    await showClasses();
    $('classes-title').focus();
  } catch (error) {
    say(error.message);
  }
}

async function signOut() {
  try {
    await send('POST', '/api/logout');
  } catch (error) {
    if (!(error instanceof ApiError && error.status === 401)) return say(error.message);
  }
  say('You are signed out.');
  showSignIn();
}

async function newClass(event) {
  event.preventDefault();
  const form = event.target;
  try {
    const made = await send('POST', '/api/classes', { name: form.elements.name.value });
    form.reset();
    $('new-class-name').textContent = made.name;
    $('new-class-code').textContent = made.code;
    $('new-class-link').href = `class.html?id=${made.id}`;
    $('new-class').hidden = false;
    await showClasses();
  } catch (error) {
    say(error.message);
  }
}

async function start() {
  $('classes-title').tabIndex = -1;
  $('sign-in-form').addEventListener('submit', signIn);
  $('sign-out').addEventListener('click', signOut);
  $('new-class-form').addEventListener('submit', newClass);
  try {
    await showClasses();
  } catch (error) {
    if (error instanceof ApiError && error.status === 401) {
      if (new URLSearchParams(location.search).has('signin')) say('Sign in to see your classes.');
      showSignIn();
    } else {
      say(error.message);
    }
  }
  document.body.dataset.ready = 'true';
}

start();
