// The program's folder (/lettersum) kept in IndexedDB through Emscripten's
// IDBFS: loaded before the program starts, written back after each profile
// change (pm/web/page_storage.h). Each write-back is one IndexedDB
// transaction. When the page may not use IndexedDB (private mode, no
// quota, a denied permission), the folder is not usable and the program
// finds its profile cannot be opened.
"use strict";

LettersumPage.storage = (() => {
  const folder = "/lettersum";
  let usable = false;
  let writing = null; // the write-back in progress
  let again = false;  // another change came while it ran

  function write(FS) {
    writing = new Promise((resolve) => {
      FS.syncfs(false, (error) => {
        if (error) {
          console.warn("Lettersum: the profile could not be stored", error);
        }
        resolve();
      });
    }).then(() => {
      writing = null;
      if (again) {
        again = false;
        write(FS);
      }
    });
  }

  return {
    folder,
    usable: () => usable,

    // Mounts and loads the folder; `done` runs when the program may start.
    mount(Module, done) {
      const FS = Module.FS;
      FS.mkdir(folder);
      let db = null;
      try {
        db = globalThis.indexedDB || null;
      } catch (e) {
        db = null;
      }
      if (!db) {
        done();
        return;
      }
      FS.mount(FS.filesystems.IDBFS, {}, folder);
      try {
        FS.syncfs(true, (error) => {
          usable = !error;
          done();
        });
      } catch (e) {
        done();
      }
    },

    persist() {
      if (!usable) {
        return;
      }
      const FS = globalThis.Module.FS;
      if (writing) {
        again = true;
      } else {
        write(FS);
      }
    },

    // Resolves when everything written so far is stored.
    async settled() {
      while (writing) {
        await writing;
      }
    },
  };
})();
