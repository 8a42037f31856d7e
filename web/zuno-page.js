// The page around the game: the URL's query is the runner's options, the log goes to the console,
// the save lives in IndexedDB, Escape or the browser's back is the back key (sound starts on the
// first touch: web/sdl-library.js).
"use strict";

// "?scene=Level&autoplay&seed=1" runs as "zuno play --scene Level --autoplay --seed 1".
function zunoArguments(query) {
  const args = ["play"];
  let dataDir = false;
  for (const [key, value] of new URLSearchParams(query)) {
    args.push("--" + key);
    if (value !== "") args.push(value);
    if (key === "data-dir") dataDir = true;
  }
  if (!dataDir) args.push("--data-dir", ZUNO_SAVE);
  return args;
}

// The save's folder, kept in IndexedDB between visits.
const ZUNO_SAVE = "/save";

const zuno = {
  // For whoever watches the page (its tests): the time of the first frame since navigation, the
  // exit status once the run ended, and whether the save has reached IndexedDB since it changed.
  firstFrameMs: null,
  exitCode: null,
  saved: true,
  lines: [],
  savedStamps: "",
  syncing: false,
};

function zunoSaveStamps() {
  const FS = Module.FS;
  let stamps = "";
  for (const name of FS.readdir(ZUNO_SAVE)) {
    if (name === "." || name === "..") continue;
    const st = FS.stat(ZUNO_SAVE + "/" + name);
    stamps += name + ":" + st.mtime.getTime() + ":" + st.size + ";";
  }
  return stamps;
}

// Writes the save's folder to IndexedDB when the game changed it (it writes the save as it is
// paused, as the page is hidden, and as it quits).
function zunoKeepSave(done) {
  const stamps = zunoSaveStamps();
  if (stamps === zuno.savedStamps || zuno.syncing) {
    if (done) done();
    return;
  }
  zuno.saved = false;
  zuno.syncing = true;
  Module.FS.syncfs(false, function (err) {
    zuno.syncing = false;
    if (err) console.error("zuno: the save could not be kept in IndexedDB: " + err);
    else zuno.savedStamps = stamps;
    zuno.saved = !err;
    if (done) done();
  });
}

function zunoLine(print) {
  return function (text) {
    zuno.lines.push(text);
    print(text);
  };
}

var Module = {
  arguments: zunoArguments(location.search),
  canvas: document.getElementById("canvas"),
  print: zunoLine(console.log.bind(console)),
  printErr: zunoLine(console.error.bind(console)),
  preRun: [
    function () {
      Module.FS.mkdir(ZUNO_SAVE);
      Module.FS.mount(Module.IDBFS, {}, ZUNO_SAVE);
      Module.addRunDependency("save");
      Module.FS.syncfs(true, function (err) {
        if (err) console.error("zuno: the save could not be read from IndexedDB: " + err);
        zuno.savedStamps = zunoSaveStamps();
        Module.removeRunDependency("save");
      });
    },
  ],
  zunoAfterFrame: function () {
    if (zuno.firstFrameMs === null) zuno.firstFrameMs = performance.now();
    zunoKeepSave();
  },
  // main is called here rather than by the runtime: as it waits for animation frames its first
  // return is only a pause, and the promise of an async call is what sees its real end.
  noInitialRun: true,
  onRuntimeInitialized: function () {
    const args = ["zuno"].concat(Module.arguments);
    const argv = Module._malloc(4 * (args.length + 1));
    args.forEach(function (arg, i) {
      const size = Module.lengthBytesUTF8(arg) + 1;
      const text = Module._malloc(size);
      Module.stringToUTF8(arg, text, size);
      Module.HEAP32[(argv >> 2) + i] = text;
    });
    Module.HEAP32[(argv >> 2) + args.length] = 0;
    Module.ccall("main", "number", ["number", "number"], [args.length, argv], { async: true }).then(
      function (code) {
        zunoKeepSave(function () {
          zuno.exitCode = code;
        });
      },
    );
  },
};


// Hidden, the page is the game losing the focus, as a phone's app going to the background: the game
// pauses and writes its save. The page then gets no animation frames, so the frame loop is woken to
// see it, and a timer takes the save to IndexedDB while the game waits paused.
function zunoFocus(focused) {
  window.dispatchEvent(new FocusEvent(focused ? "focus" : "blur"));
  if (Module.zunoWake) Module.zunoWake();
}
document.addEventListener("visibilitychange", function () {
  zunoFocus(!document.hidden);
});
window.addEventListener("pagehide", function () {
  zunoFocus(false);
});
setInterval(function () {
  if (Module.FS) zunoKeepSave();
}, 250);

// The browser's back button is the game's back key: one history entry stands in front of the
// page, and going back from it sends Escape and puts it back.
function zunoBackKey() {
  for (const type of ["keydown", "keyup"])
    window.dispatchEvent(new KeyboardEvent(type, { key: "Escape", code: "Escape", keyCode: 27, which: 27 }));
}
history.pushState({ zuno: true }, "");
window.addEventListener("popstate", function () {
  zunoBackKey();
  history.pushState({ zuno: true }, "");
});
