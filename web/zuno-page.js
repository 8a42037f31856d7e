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
  onExit: function (code) {
    zunoKeepSave(function () {
      zuno.exitCode = code;
    });
  },
};


// Hidden, the page gets no animation frames: the frame loop is woken once so the game sees the
// pause and writes its save, which then goes to IndexedDB.
document.addEventListener("visibilitychange", function () {
  if (document.hidden && Module.zunoWake) Module.zunoWake();
});
window.addEventListener("pagehide", function () {
  if (Module.zunoWake) Module.zunoWake();
});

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
