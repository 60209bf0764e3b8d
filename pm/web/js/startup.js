// Starts the program in the page: the desktop's listeners, the program's
// folder from IndexedDB, then main(). When the program ends, the page says
// so with its exit code and offers to start it again. Registers the
// service worker that keeps every file of the site for offline starts.
"use strict";

(() => {
  const ended = document.getElementById("ended");

  function showEnded(code) {
    document.getElementById("exit-code").textContent = String(code);
    LettersumPage.exitCode = code;
    document.getElementById("desktop").hidden = true;
    ended.hidden = false;
    // Said once the profile is stored, so a reload finds it.
    LettersumPage.storage.settled().then(() => {
      LettersumPage.ended = true;
      document.getElementById("restart").focus();
    });
  }

  document.getElementById("restart").addEventListener("click", () => location.reload());

  globalThis.Module = {
    thisProgram: "/lettersum/lettersum",
    noExitRuntime: false,
    preRun: [(Module) => {
      Module = Module || globalThis.Module;
      Module.addRunDependency("storage");
      LettersumPage.storage.mount(Module, () => Module.removeRunDependency("storage"));
    }],
    onRuntimeInitialized() {
      LettersumPage.start();
    },
    onExit: showEnded,
    onAbort: () => showEnded("aborted"),
    print: () => {},
    printErr: (text) => console.warn(text),
  };

  if ("serviceWorker" in navigator && location.protocol !== "file:") {
    navigator.serviceWorker.register("sw.js").catch(() => {});
  }
})();
