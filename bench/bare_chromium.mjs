// Chromium driven over its own DevTools pipe, with no test driver in between: for the first
// frames, which a driver that attaches itself to every new page, worker and service worker (and
// holds each one until it has answered) would slow down in a way no user's browser is.
// `launchBare(commandLine)` starts the browser of a `chrome://version` command line (the
// benchmark's playwright browser's, so that both run with the same switches) on a profile of
// its own; its pages are opened and read with as little as the benchmark needs: one attached
// session per page, the Page domain for its load event, one evaluation.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

// The switches that belong to one run of a browser, not to how it is started.
const kOwnRun = /^--(user-data-dir|remote-debugging-\w+|flag-switches-(begin|end))(=|$)/;

class Connection {
  constructor(toBrowser, fromBrowser) {
    this.toBrowser = toBrowser;
    this.nextId = 1;
    this.answers = new Map();  // id -> {resolve, reject}
    this.listeners = new Set();  // (method, params, sessionId) => void
    let pending = '';
    for (const pipe of [toBrowser, fromBrowser]) pipe.on('error', (e) => this.closed(`its pipe broke (${e.message})`));
    fromBrowser.setEncoding('utf8');
    fromBrowser.on('data', (chunk) => {
      const parts = (pending + chunk).split('\0');
      pending = parts.pop();
      for (const part of parts) this.received(JSON.parse(part));
    });
  }

  received(message) {
    if (message.id === undefined) {
      for (const listener of this.listeners) listener(message.method, message.params, message.sessionId);
      return;
    }
    const answer = this.answers.get(message.id);
    this.answers.delete(message.id);
    if (message.error) answer.reject(new Error(`${answer.method}: ${message.error.message}`));
    else answer.resolve(message.result);
  }

  // The browser is gone: every answer still awaited fails, rather than waiting for ever.
  closed(why) {
    this.gone ??= why;
    for (const answer of this.answers.values()) answer.reject(new Error(`${answer.method}: ${why}`));
    this.answers.clear();
  }

  send(method, params = {}, sessionId = undefined) {
    if (this.gone) return Promise.reject(new Error(`${method}: ${this.gone}`));
    const id = this.nextId++;
    this.toBrowser.write(`${JSON.stringify({ id, method, params, sessionId })}\0`);
    return new Promise((resolve, reject) => { this.answers.set(id, { resolve, reject, method }); });
  }

  // Resolves with the params of the first event `method` of `sessionId` that `test` takes.
  once(method, sessionId, test = () => true) {
    return new Promise((resolve) => {
      const listener = (m, params, s) => {
        if (m !== method || s !== sessionId || !test(params)) return;
        this.listeners.delete(listener);
        resolve(params);
      };
      this.listeners.add(listener);
    });
  }
}

// A tab of a BareBrowser: `goto(url)` waits for its load event, `evaluate(expression)` for the Promise the expression gives (as a playwright page does).
class BareTab {
  constructor(connection, targetId, sessionId) {
    Object.assign(this, { connection, targetId, sessionId });
  }

  async goto(url) {
    const loaded = this.connection.once('Page.loadEventFired', this.sessionId);
    const { errorText } = await this.connection.send('Page.navigate', { url }, this.sessionId);
    if (errorText) throw new Error(`${url} did not load: ${errorText}`);
    await loaded;
  }

  async evaluate(expression) {
    const { result, exceptionDetails } = await this.connection.send(
      'Runtime.evaluate', { expression, awaitPromise: true, returnByValue: true }, this.sessionId);
    if (exceptionDetails) throw new Error(exceptionDetails.exception?.description ?? exceptionDetails.text);
    return result.value;
  }

  close() { return this.connection.send('Target.closeTarget', { targetId: this.targetId }); }
}

// A fresh profile in memory, as a new browser context of playwright's is.
class BareContext {
  constructor(connection, browserContextId) {
    Object.assign(this, { connection, browserContextId });
  }

  async newPage() {
    const { targetId } = await this.connection.send('Target.createTarget',
                                                    { url: 'about:blank', browserContextId: this.browserContextId });
    const { sessionId } = await this.connection.send('Target.attachToTarget', { targetId, flatten: true });
    await this.connection.send('Page.enable', {}, sessionId);
    return new BareTab(this.connection, targetId, sessionId);
  }

  close() { return this.connection.send('Target.disposeBrowserContext', { browserContextId: this.browserContextId }); }
}

class BareBrowser {
  constructor(child, connection, profile) {
    Object.assign(this, { child, connection, profile });
  }

  async newContext() {
    const { browserContextId } = await this.connection.send('Target.createBrowserContext');
    return new BareContext(this.connection, browserContextId);
  }

  async close() {
    const exited = this.child.exitCode !== null ? Promise.resolve()
                                                : new Promise((resolve) => this.child.once('exit', resolve));
    this.connection.send('Browser.close').catch(() => {});
    await exited;
    rmSync(this.profile, { recursive: true, force: true });
  }
}

export async function launchBare(commandLine) {
  const [executable, ...switches] = commandLine.trim().split(/\s+/);
  const profile = mkdtempSync(join(tmpdir(), 'quizdrill-bench-'));
  const args = [...switches.filter((s) => !kOwnRun.test(s)), `--user-data-dir=${profile}`, '--remote-debugging-pipe'];
  const child = spawn(executable, args, { stdio: ['ignore', 'ignore', 'ignore', 'pipe', 'pipe'] });
  const connection = new Connection(child.stdio[3], child.stdio[4]);
  child.once('exit', (code, signal) => connection.closed(`the browser ended (${signal ?? `status ${code}`})`));
  child.once('error', (e) => connection.closed(`the browser did not start (${e.message})`));
  await connection.send('Browser.getVersion');
  return new BareBrowser(child, connection, profile);
}
