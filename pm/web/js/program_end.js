// Part of the program's module (linked with --post-js, so it sees the
// module's own Asyncify and exit): the end of main reaches the page.
//
// main waits for input through Asyncify, so the first call of main returns
// at its first wait, and the runtime cannot take that for the end. main's
// real return comes when its last resumption finishes: that value is the
// program's exit code, and it ends the runtime as a return from main does
// on the desktop (exit runs the page's onExit).
(function () {
  const main = Module["_main"];
  Module["_main"] = function (argc, argv) {
    const result = main(argc, argv);
    if (Asyncify.currData) {
      Asyncify.whenDone().then((code) => {
        try {
          exit(code);
        } catch (e) {
          // exit ends by throwing ExitStatus, as it does from main.
        }
      });
    }
    return result;
  };
})();
