// The window list (Ctrl+Esc): a small list of the window-list entries the
// program registered (WinAddSwitchEntry), the active frame's first. Up and
// Down move, Home and End jump, Enter (or a click) switches to the entry's
// window, restoring it when it is minimised; Esc, Ctrl+Esc again or a press
// outside closes the list and gives the focus back. Entries the program
// keeps invisible are left out; so are those of windows that are gone.
"use strict";

const LettersumWindowList = (() => {
  let entries = []; // [{handle, hwnd, title, grayed}] as the program last told them
  let element = null;
  let returnFocus = null;

  function make() {
    element = document.createElement("div");
    element.id = "window-list";
    element.className = "window-list";
    element.setAttribute("role", "dialog");
    element.setAttribute("aria-labelledby", "window-list-title");
    element.hidden = true;
    const title = document.createElement("div");
    title.id = "window-list-title";
    title.className = "title";
    title.textContent = "Window List";
    const list = document.createElement("ul");
    list.setAttribute("role", "listbox");
    list.setAttribute("aria-labelledby", "window-list-title");
    element.append(title, list);
    element.addEventListener("click", (e) => {
      const item = e.target.closest("li");
      if (item) {
        choose(item);
      }
    });
    document.body.appendChild(element);
    document.addEventListener("pointerdown", (e) => {
      if (!element.contains(e.target)) {
        close();
      }
    }, true);
  }

  function items() {
    return element ? [...element.querySelectorAll("li")] : [];
  }

  function open(page) {
    if (!element) {
      make();
    }
    const active = [...page.records.values()].find(
      (r) => r.parent === 0 && r.desc && r.desc.active);
    const shown = entries.filter((e) => page.records.has(e.hwnd));
    shown.sort((a, b) => (b.hwnd === (active && active.hwnd)) - (a.hwnd === (active && active.hwnd)));
    const list = element.querySelector("ul");
    list.replaceChildren();
    for (const entry of shown) {
      const li = document.createElement("li");
      li.setAttribute("role", "option");
      li.tabIndex = -1;
      li.textContent = entry.title;
      li.dataset.handle = String(entry.handle);
      if (entry.grayed) {
        li.setAttribute("aria-disabled", "true");
      }
      li.addEventListener("focus", () => {
        for (const other of items()) {
          other.setAttribute("aria-selected", String(other === li));
        }
      });
      list.appendChild(li);
    }
    returnFocus = document.activeElement;
    element.hidden = false;
    (items()[0] || element).focus({ preventScroll: true });
  }

  function close() {
    if (!element || element.hidden) {
      return;
    }
    element.hidden = true;
    if (returnFocus && returnFocus.isConnected) {
      returnFocus.focus({ preventScroll: true });
    }
    returnFocus = null;
  }

  function choose(item) {
    if (item.getAttribute("aria-disabled") === "true") {
      return;
    }
    returnFocus = null; // the window switched to takes the focus
    close();
    LettersumPage.push({ type: LettersumPage.Event.SwitchTo, a: Number(item.dataset.handle) });
  }

  return {
    isOpen() {
      return !!element && !element.hidden;
    },

    // The program's entries, after each WinAddSwitchEntry or
    // WinRemoveSwitchEntry.
    setEntries(list) {
      entries = list.filter((e) => e.visible);
    },

    toggle(page) {
      if (this.isOpen()) {
        close();
      } else {
        open(page);
      }
    },

    // The keys while the list is open: all of them stay here.
    key(e) {
      const all = items();
      const at = all.indexOf(document.activeElement);
      const move = (i) => all.length && all[(i + all.length) % all.length].focus({ preventScroll: true });
      switch (e.key) {
        case "ArrowDown": move(at + 1); break;
        case "ArrowUp": move(at - 1); break;
        case "Home": move(0); break;
        case "End": move(all.length - 1); break;
        case "Enter": case " ":
          if (at >= 0) {
            choose(all[at]);
          }
          break;
        case "Escape": close(); break;
        default: break;
      }
    },
  };
})();
globalThis.LettersumWindowList = LettersumWindowList;
