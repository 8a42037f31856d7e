// What the SDL of Debian's source calls in the page that this emscripten's runtime leaves out or
// lacks: dynCall (for its Web Audio callback) and autoResumeAudioContext, which starts the sound
// on the player's first touch, click or key, as browsers allow no sooner.
mergeInto(LibraryManager.library, {
  $autoResumeAudioContext: function (context) {
    const resume = function () {
      if (context.state !== "running") context.resume();
    };
    for (const type of ["pointerdown", "touchstart", "keydown"])
      window.addEventListener(type, resume, { capture: true, once: true });
  },
});
DEFAULT_LIBRARY_FUNCS_TO_INCLUDE.push("$dynCall", "$autoResumeAudioContext");
