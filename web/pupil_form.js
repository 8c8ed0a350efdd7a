// Who is drilling, asked before the program starts. On a page the class hub serves: the class
// code, then the class list to pick a name from (or a name to type when the class has no list),
// with large targets for young pupils, by keyboard or touch; remembered in this browser, and
// "Not Ann? Change pupil" beside the screen asks again. On any other page: an optional name
// field beside the screen, remembered. The name goes to the program (--pupil=NAME): the NAME
// line of the printed results and RESULTS.CSV.

const kClassKey = 'quizdrill-class';   // {code, className, pupil, tokens: {pupil: token}}
const kNameKey = 'quizdrill-pupil';     // the plain page's name

function remembered(key) {
  try {
    return JSON.parse(localStorage.getItem(key) ?? 'null');
  } catch {
    return null;
  }
}

function remember(key, value) {
  try {
    localStorage.setItem(key, JSON.stringify(value));
  } catch {
    // A browser that keeps nothing asks again next time.
  }
}

// The class as this browser last joined it, or null.
export function rememberedClass() { return remembered(kClassKey); }

// A pupil's token for `pupil` kept with the class (the sender joins a pupil that has none).
export function keepToken(pupil, token) {
  const joined = rememberedClass();
  if (!joined) return;
  joined.tokens = { ...joined.tokens, [pupil]: token };
  remember(kClassKey, joined);
}

// Whether the page comes from a class hub: `hubAnswer` is the page's head's answer (index.html,
// from the marks the hub puts on every answer), a Promise of true or false.
async function servedByHub(hubAnswer) {
  try {
    return (await hubAnswer) === true;
  } catch {
    return false;
  }
}

async function post(path, body) {
  const answer = await fetch(new URL(path, location.href), {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify(body),
  });
  let json = null;
  try {
    json = await answer.json();
  } catch {
    // not JSON: the status says it
  }
  return { status: answer.status, json };
}

function element(tag, props = {}, ...children) {
  const node = Object.assign(document.createElement(tag), props);
  node.append(...children);
  return node;
}

// The form over the screen until `done` resolves; steps are drawn into it.
class PupilForm {
  constructor(host) {
    this.form = element('form', { id: 'pupil-form', noValidate: true });
    this.form.setAttribute('aria-label', 'Who is drilling');
    this.form.addEventListener('submit', (e) => e.preventDefault());
    host.append(this.form);
  }

  step(...children) {
    this.form.replaceChildren(...children);
    this.form.querySelector('input, button')?.focus();
  }

  close() { this.form.remove(); }

  // The class code; resolves to the class list's answer once the hub knows the code.
  askCode(message = '') {
    return new Promise((resolve) => {
      const input = element('input', {
        id: 'class-code', name: 'code', autocomplete: 'off', spellcheck: false, maxLength: 12,
        autocapitalize: 'characters', inputMode: 'text',
      });
      const said = element('p', { className: 'form-message', role: 'alert' }, message);
      const next = element('button', { type: 'submit', className: 'big' }, 'Next');
      const go = async () => {
        const code = input.value.trim().toUpperCase();
        if (!code) return;
        next.disabled = true;
        try {
          const { status, json } = await post('/api/class-list', { code });
          if (status === 200) return resolve({ code, ...json });
          said.textContent = status === 404 ? 'No class has that code. Ask your teacher for it.'
            : 'The class hub did not answer. Try again in a moment.';
        } catch {
          said.textContent = 'The class hub did not answer. Try again in a moment.';
        }
        next.disabled = false;
        input.select();
      };
      next.addEventListener('click', go);
      this.step(element('h2', {}, 'Your class code'),
                element('label', { htmlFor: 'class-code' }, 'Type the code your teacher gave you:'),
                input, next, said);
    });
  }

  // A name from the class list, or typed; resolves to the name, or null to go back to the code.
  askName(list) {
    return new Promise((resolve) => {
      const back = element('button', { type: 'button', className: 'back' }, 'Another class');
      back.addEventListener('click', () => resolve(null));
      const heading = element('h2', {}, list.class ? `${list.class}: who are you?` : 'Who are you?');
      if (list.pupils.length > 0) {
        const names = element('div', { className: 'names', role: 'group' });
        for (const pupil of list.pupils) {
          const button = element('button', { type: 'button', className: 'big name' }, pupil);
          button.addEventListener('click', () => resolve(pupil));
          names.append(button);
        }
        this.step(heading, names, back);
        return;
      }
      const input = element('input', { id: 'pupil-typed', autocomplete: 'off', maxLength: 40 });
      const start = element('button', { type: 'submit', className: 'big' }, 'Start');
      start.addEventListener('click', () => { if (input.value.trim()) resolve(input.value.trim()); });
      this.step(heading, element('label', { htmlFor: 'pupil-typed' }, 'Type your name:'), input,
                start, back);
    });
  }
}

// The class list of `code`, or null when the hub does not give it now.
async function classList(code) {
  try {
    const { status, json } = await post('/api/class-list', { code });
    return status === 200 ? { code, ...json } : null;
  } catch {
    return null;
  }
}

// Joins the class of `list` as `pupil`; the token, or a message for the form.
async function join(list, pupil) {
  try {
    const { status, json } = await post('/api/join', { code: list.code, pupil });
    if (status === 200) return { token: json.token, pupil: json.pupil };
    return { message: json?.error ?? 'The class hub did not take that name.' };
  } catch {
    return { message: 'The class hub did not answer. Try again in a moment.' };
  }
}

// The class and name of a hub's page: remembered, else asked.
async function hubPupil(display) {
  const known = rememberedClass();
  if (known?.pupil) return known;
  const form = new PupilForm(display);
  let message = '';
  // "Change pupil" keeps the class: its list at once.
  let list = known?.code ? await classList(known.code) : null;
  for (;;) {
    if (!list) list = await form.askCode(message);
    message = '';
    const pupil = await form.askName(list);
    if (pupil === null) {
      list = null;
      continue;
    }
    const joined = await join(list, pupil);
    if (!joined.token) {
      message = joined.message;
      list = null;
      continue;
    }
    const old = known?.code === list.code ? known.tokens : {};
    const kept = { code: list.code, className: list.class, pupil: joined.pupil,
                   tokens: { ...old, [joined.pupil]: joined.token } };
    remember(kClassKey, kept);
    form.close();
    return kept;
  }
}

// "Not Ann? Change pupil": forgets the pupil (not the class or the tokens) and starts again.
function showPupilLine(aside, pupil) {
  const change = element('button', { type: 'button', id: 'change-pupil' }, `Not ${pupil}? Change pupil`);
  change.addEventListener('click', () => {
    const joined = rememberedClass();
    if (joined) remember(kClassKey, { ...joined, pupil: null });
    location.reload();
  });
  aside.querySelector('#pupil').replaceChildren(element('span', { className: 'pupil-name' }, pupil), ' ', change);
}

// The plain page's name field: remembered, given to the program at its next start.
function showNameField(aside, name) {
  const input = element('input', { id: 'pupil-name', autocomplete: 'name', maxLength: 40, value: name ?? '' });
  const said = element('span', { className: 'form-message', role: 'status' });
  input.addEventListener('change', () => {
    remember(kNameKey, input.value.trim());
    said.textContent = input.value.trim() === (name ?? '') ? '' : ' Used from the next start (reload the page).';
  });
  aside.querySelector('#pupil').replaceChildren(
    element('label', { htmlFor: 'pupil-name' }, 'Your name (if you like): '), input, said);
}

// Who is drilling on a page no class hub serves: the name remembered, known without asking (so
// the program can start before the page has drawn anything of its own). Null on a hub's page.
export async function drillingOnPlainPage(hubAnswer) {
  if (await servedByHub(hubAnswer)) return null;
  return { pupil: remembered(kNameKey) || '', hub: null };
}

// Who is drilling: {pupil, hub} where hub is the joined class or null. Resolves once the
// program may start.
export async function whoIsDrilling({ display, aside, hubAnswer }) {
  const plain = await drillingOnPlainPage(hubAnswer);
  if (plain) {
    showNameField(aside, plain.pupil);
    return plain;
  }
  const joined = await hubPupil(display);
  showPupilLine(aside, joined.pupil);
  return { pupil: joined.pupil, hub: joined };
}

// The program's arguments for who is drilling: the pupil; on a hub's page, the outbox. (The
// paper is asked by the program's printer at each job, paper.js.)
export function programArgs({ pupil, hub }) {
  const args = [];
  if (pupil) args.push(`--pupil=${pupil}`);
  if (hub) args.push('--outbox');
  return args;
}
