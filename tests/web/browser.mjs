// A headless Chromium driven over its DevTools protocol (through a pipe, so nothing but loopback
// is ever listened on), and a static server of build/web/ on 127.0.0.1 for it to load the page from.
import { spawn } from "node:child_process";
import { createServer } from "node:http";
import { readFile } from "node:fs/promises";
import { extname, join, normalize } from "node:path";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";

const TYPES = {
  ".html": "text/html",
  ".js": "text/javascript",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
};

// Serves a folder on 127.0.0.1 at a free port; resolves to { url, close }.
export function serve(folder) {
  const server = createServer(async (req, res) => {
    const path = normalize(decodeURIComponent(new URL(req.url, "http://127.0.0.1").pathname));
    try {
      const body = await readFile(join(folder, path === "/" ? "index.html" : path));
      res.writeHead(200, { "Content-Type": TYPES[extname(path)] || "text/html", "Cache-Control": "no-store" });
      res.end(body);
    } catch {
      res.writeHead(404);
      res.end();
    }
  });
  return new Promise((resolve) => {
    server.listen(0, "127.0.0.1", () =>
      resolve({ url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close() }),
    );
  });
}

// One Chromium, headless, with its own profile folder (so IndexedDB starts empty and lasts as
// long as the browser), and the protocol's sessions over a pipe.
export class Browser {
  static async launch() {
    const profile = mkdtempSync(join(tmpdir(), "zuno-chromium-"));
    // Headless draws off screen: a display in the environment (the native tests' Xvfb) is not its.
    const env = { ...process.env };
    delete env.DISPLAY;
    delete env.WAYLAND_DISPLAY;
    const proc = spawn(
      "chromium",
      [
        "--headless=new",
        "--remote-debugging-pipe",
        `--user-data-dir=${profile}`,
        "--no-sandbox",
        "--no-first-run",
        "--no-default-browser-check",
        "--disable-gpu-sandbox",
        "--use-angle=swiftshader",
        "--enable-unsafe-swiftshader",
        "--autoplay-policy=no-user-gesture-required",
        "--proxy-server=127.0.0.1:9",
        "--disable-background-networking",
        "--disable-component-update",
        "--window-size=540,960",
        "about:blank",
      ],
      // A process group of its own, so that its helper processes end with it.
      { stdio: ["ignore", "ignore", "pipe", "pipe", "pipe"], env, detached: true },
    );
    const browser = new Browser(proc, profile);
    await browser.send("Target.setDiscoverTargets", { discover: true });
    return browser;
  }

  constructor(proc, profile) {
    this.proc = proc;
    this.profile = profile;
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    this.stderr = "";
    proc.stderr.on("data", (d) => (this.stderr += d));
    proc.on("exit", (code, signal) => {
      for (const { reject } of this.pending.values())
        reject(new Error(`chromium ended (${signal ?? code}):\n${this.stderr.slice(-2000)}`));
      this.pending.clear();
    });
    let buffer = "";
    proc.stdio[4].on("data", (chunk) => {
      buffer += chunk.toString("utf8");
      let end;
      while ((end = buffer.indexOf("\0")) >= 0) {
        const message = JSON.parse(buffer.slice(0, end));
        buffer = buffer.slice(end + 1);
        this.dispatch(message);
      }
    });
  }

  dispatch(message) {
    if (message.id && this.pending.has(message.id)) {
      const { resolve, reject } = this.pending.get(message.id);
      this.pending.delete(message.id);
      if (message.error) reject(new Error(message.error.message));
      else resolve(message.result);
      return;
    }
    for (const listener of this.listeners) listener(message);
  }

  send(method, params = {}, sessionId = undefined) {
    const id = this.nextId++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    this.proc.stdio[3].write(JSON.stringify(message) + "\0");
    return new Promise((resolve, reject) => this.pending.set(id, { resolve, reject }));
  }

  // A new tab at url, with its console collected.
  async open(url) {
    const { targetId } = await this.send("Target.createTarget", { url: "about:blank" });
    const { sessionId } = await this.send("Target.attachToTarget", { targetId, flatten: true });
    const page = new Page(this, sessionId, targetId);
    // A portrait phone at half size, as the native window opens.
    await page.send("Emulation.setDeviceMetricsOverride", { width: 540, height: 960, deviceScaleFactor: 1, mobile: false });
    await page.send("Runtime.enable");
    await page.send("Page.enable");
    await page.navigate(url);
    return page;
  }

  async close() {
    try {
      await Promise.race([this.send("Browser.close"), new Promise((r) => setTimeout(r, 3000))]);
    } finally {
      const exited = new Promise((r) => (this.proc.exitCode === null ? this.proc.once("exit", r) : r()));
      try {
        process.kill(-this.proc.pid, "SIGKILL");
      } catch {
        // The group has ended already.
      }
      await exited;
      rmSync(this.profile, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });
    }
  }
}

export class Page {
  constructor(browser, sessionId, targetId) {
    this.browser = browser;
    this.sessionId = sessionId;
    this.targetId = targetId;
    this.console = [];
    browser.listeners.push((m) => {
      if (m.sessionId !== sessionId) return;
      if (m.method === "Runtime.consoleAPICalled")
        this.console.push({ type: m.params.type, text: m.params.args.map((a) => a.value ?? a.description).join(" ") });
      if (m.method === "Runtime.exceptionThrown")
        this.console.push({ type: "exception", text: m.params.exceptionDetails.exception?.description ?? m.params.exceptionDetails.text });
    });
  }

  send(method, params = {}) {
    return this.browser.send(method, params, this.sessionId);
  }

  async navigate(url) {
    this.console = [];
    await this.send("Page.navigate", { url });
  }

  async evaluate(expression) {
    const r = await this.send("Runtime.evaluate", { expression, returnByValue: true, awaitPromise: true });
    if (r.exceptionDetails) throw new Error(r.exceptionDetails.exception?.description ?? r.exceptionDetails.text);
    return r.result.value;
  }

  // Polls expression until it is truthy; its value, or an error naming what was waited for.
  async waitFor(expression, timeoutMs = 60000, what = expression) {
    const end = Date.now() + timeoutMs;
    for (;;) {
      let value;
      try {
        value = await this.evaluate(expression);
      } catch {
        value = undefined;
      }
      if (value) return value;
      if (Date.now() > end) throw new Error(`timed out waiting for ${what}; console:\n${this.lines().join("\n")}`);
      await new Promise((r) => setTimeout(r, 100));
    }
  }

  lines() {
    return this.console.map((c) => c.text);
  }

  // A PNG of what the page shows.
  async screenshot() {
    const { data } = await this.send("Page.captureScreenshot", { format: "png" });
    return Buffer.from(data, "base64");
  }

  // A finger down and up at (x, y) in CSS pixels of the viewport.
  async tap(x, y) {
    const points = [{ x, y, id: 0, radiusX: 2, radiusY: 2, force: 1 }];
    await this.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: points });
    await new Promise((r) => setTimeout(r, 100));
    await this.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  }

  async close() {
    await this.browser.send("Target.closeTarget", { targetId: this.targetId });
  }
}
