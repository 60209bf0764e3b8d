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

  let reconciling = null; // the write-back whose transaction is being made

  // IDBFS tells no one of a write-back whose transaction aborts (no quota
  // left, the tab closing), so the write-back, and the program's fsync
  // waiting for it, would never end: the page listens for the abort and
  // ends the write-back with an error. The files keep the old profile.
  function reportAborts(IDBFS) {
    const reconcile = IDBFS.reconcile;
    IDBFS.reconcile = (src, dst, callback) => {
      let called = false;
      const once = (error) => {
        if (!called) {
          called = true;
          callback(error);
        }
      };
      // reconcile makes its one transaction before it returns.
      reconciling = once;
      try {
        reconcile(src, dst, once);
      } finally {
        reconciling = null;
      }
    };
    for (const db of Object.values(IDBFS.dbs)) {
      const open = db.transaction.bind(db);
      db.transaction = (...args) => {
        const transaction = open(...args);
        const report = reconciling;
        if (report) {
          transaction.addEventListener("abort", () =>
            report(transaction.error || new Error("the write was aborted")));
        }
        return transaction;
      };
    }
  }

  function write(FS) {
    writing = new Promise((resolve) => {
      const done = (error) => {
        if (error) {
          console.warn("Lettersum: the profile could not be stored", error);
        }
        resolve();
      };
      try {
        FS.syncfs(false, done);
      } catch (error) {
        done(error);
      }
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
          if (usable) {
            reportAborts(FS.filesystems.IDBFS);
          }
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
