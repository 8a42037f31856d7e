// The game's page in a real (headless) Chromium, served from build/web/ on 127.0.0.1, against the
// native runner of build/default/. Run by ./zuno test-web after ./zuno web.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { Browser, serve } from "./browser.mjs";

const ROOT = join(dirname(fileURLToPath(import.meta.url)), "..", "..");
const PAGE = process.env.ZUNO_WEB_DIR ?? join(ROOT, "build", "web");
const CLI = process.env.ZUNO_CLI ?? join(ROOT, "build", "default", "zuno-cli");
const DUEL = ["--scene", "Level", "--autoplay", "--seed", "1", "--frames", "600", "--now", "20260101120000"];

let server, browser, scratch;
before(async () => {
  scratch = mkdtempSync(join(tmpdir(), "zuno-web-"));
  server = await serve(PAGE);
  browser = await Browser.launch();
});
after(async () => {
  await browser?.close();
  server?.close();
  rmSync(scratch, { recursive: true, force: true });
});

// What the native runner prints for these options, headless, from a fresh save.
function nativeRun(args) {
  const data = mkdtempSync(join(scratch, "native-"));
  try {
    return execFileSync(CLI, ["play", ...args, "--headless", "--data-dir", data], { encoding: "utf8" });
  } catch (e) {
    return e.stdout + e.stderr;
  }
}

// The page's query for the runner's options ("--scene Level --autoplay" as "?scene=Level&autoplay").
function query(args) {
  const parts = [];
  for (let i = 0; i < args.length; ++i) {
    const key = args[i].slice(2);
    const value = args[i + 1] && !args[i + 1].startsWith("--") ? args[++i] : null;
    parts.push(value === null ? key : `${key}=${encodeURIComponent(value)}`);
  }
  return "?" + parts.join("&");
}

// A run from a fresh save: a folder of the page's memory, not the one kept in IndexedDB.
async function runToEnd(args) {
  const page = await browser.open(server.url + query([...args, "--data-dir", "/fresh"]));
  await page.waitFor("typeof zuno !== 'undefined' && zuno.exitCode !== null", 120000, "the run's end");
  return page;
}

const HASH = /state hash [0-9a-f]{16}$/;

test("a seeded autoplay of the duel prints the native run's lines", async (t) => {
  const native = nativeRun(DUEL).trimEnd().split("\n");
  const page = await runToEnd(DUEL);
  const web = await page.evaluate("zuno.lines");
  await page.close();
  assert.match(native.at(-1), HASH);
  // The state hash differs: the browser's libc rounds some float sines and cosines (the scenery's
  // turns) a last bit apart from glibc's. Everything else the run says is the same.
  assert.deepEqual(web.map((l) => l.replace(HASH, "state hash")), native.map((l) => l.replace(HASH, "state hash")));
  t.diagnostic(`native: ${native.at(-1)}; page: ${web.at(-1)}`);
});

// A PNG's pixels, read in the page (its canvas decodes it).
async function pixels(page, pngBase64) {
  return page.evaluate(`(async () => {
    const bytes = Uint8Array.from(atob(${JSON.stringify(pngBase64)}), (c) => c.charCodeAt(0));
    const image = await createImageBitmap(new Blob([bytes], { type: "image/png" }));
    const c = new OffscreenCanvas(image.width, image.height).getContext("2d");
    c.drawImage(image, 0, 0);
    return { width: image.width, height: image.height, data: Array.from(c.getImageData(0, 0, image.width, image.height).data) };
  })()`);
}

// Mean difference of two pictures of one size, 0 to 255, over the rows from top to bottom (fractions).
function difference(a, b, top = 0, bottom = 1) {
  let sum = 0, n = 0;
  for (let y = Math.floor(top * a.height); y < Math.floor(bottom * a.height); ++y)
    for (let x = 0; x < a.width * 4; ++x)
      if (x % 4 !== 3) sum += Math.abs(a.data[y * a.width * 4 + x] - b.data[y * a.width * 4 + x]), ++n;
  return sum / n;
}

test("a frame of the duel is drawn with its HUD, as the native window draws it", async () => {
  const shot = join(process.env.ZUNO_WEB_SHOTS ?? scratch, "native.png");
  const args = ["--scene", "Level", "--autoplay", "--seed", "1", "--frames", "120"];
  execFileSync(CLI, ["play", ...args, "--window", "--screenshot", `120:${shot}`, "--data-dir", mkdtempSync(join(scratch, "w-"))], {
    env: { ...process.env, SDL_AUDIODRIVER: "dummy" },
    stdio: "ignore",
  });
  const page = await runToEnd([...args, "--screenshot", "120:/duel.png"]);
  const png = await page.evaluate(
    "(() => { let s = ''; for (const b of Module.FS.readFile('/duel.png')) s += String.fromCharCode(b); return btoa(s); })()",
  );
  if (process.env.ZUNO_WEB_SHOTS) writeFileSync(join(process.env.ZUNO_WEB_SHOTS, "web.png"), Buffer.from(png, "base64"));
  const web = await pixels(page, png);
  const native = await pixels(page, readFileSync(shot).toString("base64"));
  await page.close();
  const colours = new Set();
  for (let i = 0; i < web.data.length; i += 4 * 97) colours.add(web.data.slice(i, i + 3).join());
  assert.ok(colours.size > 50, `the page's frame has ${colours.size} colours`);
  assert.deepEqual([web.width, web.height], [native.width, native.height]);
  // The HUD is the top of the screen; the whole frame is close to the native one, drawn by
  // another software rasteriser.
  assert.ok(difference(web, native, 0, 0.15) < 6, `HUD differs by ${difference(web, native, 0, 0.15)}`);
  assert.ok(difference(web, native) < 10, `frame differs by ${difference(web, native)}`);
});

// Where the menu's buttons are, found by their look (the layout is content's to change): PLAY is
// the flat green fill, RANGE the flat blue one, and the sound toggle the first flat grey button
// on the left below RANGE. In pixels of the canvas's picture.
function flatFill(p, kind, left = 0, right = p.width, top = 0, bottom = p.height) {
  const counts = new Map();
  for (let y = top; y < bottom; ++y)
    for (let x = left; x < right; ++x) {
      const i = (y * p.width + x) * 4, [r, g, b] = [p.data[i], p.data[i + 1], p.data[i + 2]];
      if (kind(r, g, b)) counts.set((r << 16) | (g << 8) | b, (counts.get((r << 16) | (g << 8) | b) ?? 0) + 1);
    }
  const [colour] = [...counts.entries()].sort((a, b) => b[1] - a[1])[0] ?? [null];
  let xs = 0, ys = 0, n = 0, minY = bottom, maxY = top;
  for (let y = top; y < bottom; ++y)
    for (let x = left; x < right; ++x) {
      const i = (y * p.width + x) * 4;
      if (((p.data[i] << 16) | (p.data[i + 1] << 8) | p.data[i + 2]) !== colour) continue;
      xs += x, ys += y, ++n, (minY = Math.min(minY, y)), (maxY = Math.max(maxY, y));
    }
  return { x: xs / n, y: ys / n, top: minY, bottom: maxY };
}

async function findMenu(page, button) {
  const p = await pixels(page, (await page.screenshot()).toString("base64"));
  const green = (r, g, b) => g > r + 80 && g > b + 60;
  const blue = (r, g, b) => b > r + 100 && b > g + 40;
  const grey = (r, g, b) => Math.max(r, g, b) - Math.min(r, g, b) < 24 && r > 40 && r < 120;
  if (button === "play") return flatFill(p, green);
  const range = flatFill(p, blue);
  return flatFill(p, grey, 0, p.width >> 1, range.bottom + 1, Math.min(p.height, range.bottom + p.height / 8));
}

const waitForLine = (page, text, what) =>
  page.waitFor(`typeof zuno !== 'undefined' && zuno.lines.some((l) => l.includes(${JSON.stringify(text)}))`, 60000, what);

// The rows of a button, as the page shows them.
async function band(page, box) {
  const p = await pixels(page, (await page.screenshot()).toString("base64"));
  const rows = box.bottom - box.top + 1;
  return { width: p.width, height: rows, data: p.data.slice(box.top * p.width * 4, (box.bottom + 1) * p.width * 4) };
}

test("a tap on PLAY in the menu starts the level, and the save survives a reload", async () => {
  const url = server.url + "?scene=Menu";
  const page = await browser.open(url);
  await page.waitFor("zuno.firstFrameMs !== null", 60000, "the menu's first frame");
  await new Promise((r) => setTimeout(r, 1500));
  const sound = await findMenu(page, "sound");
  const soundOn = await band(page, sound);
  await page.tap(sound.x, sound.y);
  await new Promise((r) => setTimeout(r, 500));
  const soundOff = await band(page, sound);
  assert.ok(difference(soundOn, soundOff) > 0.5, "the tap turned the sound off");
  const play = await findMenu(page, "play");
  await page.tap(play.x, play.y);
  await waitForLine(page, "Yok", "the level's start");
  // Hidden, the page pauses the game, which writes its save; the page keeps it in IndexedDB.
  const kept = await page.evaluate("zuno.savedStamps");
  await page.evaluate(`Object.defineProperty(document, "hidden", { value: true, configurable: true });
    document.dispatchEvent(new Event("visibilitychange"));`);
  await page.waitFor(`zuno.saved && zuno.savedStamps !== ${JSON.stringify(kept)}`, 20000, "the save in IndexedDB");
  await page.navigate(url);
  await page.waitFor("typeof zuno !== 'undefined' && zuno.firstFrameMs !== null", 60000, "the menu after the reload");
  await new Promise((r) => setTimeout(r, 1500));
  const reloaded = await band(page, sound);
  await page.close();
  assert.ok(difference(reloaded, soundOff) < difference(reloaded, soundOn), "the sound is still off");
});

test("a content error shows in the console as the native runner prints it", async () => {
  const args = ["--scene", "NoSuchScene", "--frames", "5"];
  const native = nativeRun(args).trimEnd().split("\n");
  const page = await runToEnd(args);
  const web = await page.evaluate("zuno.lines");
  const code = await page.evaluate("zuno.exitCode");
  await page.close();
  assert.ok(native.some((l) => l.includes("NoSuchScene")), native.join("\n"));
  assert.deepEqual(web, native);
  assert.equal(code, 1);
});
