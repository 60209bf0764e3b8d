// The page side of the web host: one element per window of the model, made
// and updated by the view of its kind (the other files of this folder
// register them in LettersumViews), and the queue of the user's input that
// the program takes events from (pm/web/page.h names the event types).
//
// The page keeps from the browser only the keys the window model answers
// (Tab, Esc, Enter, F1, the system-menu keys, arrows outside a field) and
// the system's Ctrl+Esc, which opens the window list (window_list.js);
// typing, selection and the clipboard stay the browser's own in the
// <input>s, whose edits then go to the model.
"use strict";

const LettersumViews = {};

const LettersumPage = (() => {
  const Event = {
    Key: 1, Edit: 2, Select: 3, Focus: 4, Click: 5, ChooseMenu: 6, CloseMenu: 7,
    OpenSysMenu: 8, Button1Down: 9, PointerMove: 10, PointerUp: 11, Minimize: 12,
    Restore: 13, Activate: 14, SwitchTo: 15,
  };
  const VK = {
    TAB: 0x06, BACKTAB: 0x07, NEWLINE: 0x08, ESC: 0x0f, SPACE: 0x10, LEFT: 0x14,
    UP: 0x15, RIGHT: 0x16, DOWN: 0x17, ENTER: 0x1e, F1: 0x20, MENU: 0x29,
  };
  const KC = { SHIFT: 0x08, CTRL: 0x10, ALT: 0x20 };

  const records = new Map(); // hwnd -> {hwnd, kind, element, parent, desc}
  const queue = [];
  let wake = null;
  let desktop = null;
  let pointer = null; // {x, y} where button 1 went down, while it is held
  let focusing = false; // while the page gives the focus the model chose

  function desktopElement() {
    if (!desktop) {
      desktop = document.getElementById("desktop");
    }
    return desktop;
  }

  function push(event) {
    queue.push(event);
    if (wake) {
      const w = wake;
      wake = null;
      w();
    }
  }

  function modifiers(e) {
    return (e.shiftKey ? KC.SHIFT : 0) | (e.ctrlKey ? KC.CTRL : 0) | (e.altKey ? KC.ALT : 0);
  }

  function recordOf(element) {
    for (let e = element; e; e = e.parentElement) {
      if (e.dataset && e.dataset.hwnd) {
        return records.get(Number(e.dataset.hwnd));
      }
    }
    return null;
  }

  function topLevelOf(record) {
    let r = record;
    while (r && r.parent !== 0) {
      r = records.get(r.parent);
    }
    return r;
  }

  // The keys the model answers; everything else is the browser's.
  function keyFor(e, inField) {
    const m = modifiers(e);
    switch (e.key) {
      case "Tab": return [e.shiftKey ? VK.BACKTAB : VK.TAB, m];
      case "Escape": return [VK.ESC, m];
      case "Enter": return [e.location === 3 ? VK.ENTER : VK.NEWLINE, m];
      case "F1": return [VK.F1, m];
      case "F10": case "ContextMenu": return [VK.MENU, m];
      case "ArrowUp": return [VK.UP, m];
      case "ArrowDown": return [VK.DOWN, m];
      case "ArrowLeft": return inField ? null : [VK.LEFT, m];
      case "ArrowRight": return inField ? null : [VK.RIGHT, m];
      case " ": return e.altKey ? [VK.SPACE, m] : null;
      default: return null;
    }
  }

  function onKeyDown(e) {
    // Ctrl+Esc is the system's: it opens (or closes) the window list, and
    // the list keeps every key while it is open.
    if (e.key === "Escape" && e.ctrlKey && !e.altKey) {
      e.preventDefault();
      e.stopPropagation();
      LettersumWindowList.toggle(page);
      return;
    }
    if (LettersumWindowList.isOpen()) {
      e.preventDefault();
      e.stopPropagation();
      LettersumWindowList.key(e);
      return;
    }
    const open = LettersumViews.pulldown.openMenu();
    if (open && LettersumViews.pulldown.key(open, e, page)) {
      e.preventDefault();
      e.stopPropagation();
      return;
    }
    if (e.target.classList && e.target.classList.contains("tile") &&
        (e.key === "Enter" || e.key === " ")) {
      return; // the icon's own button restores the frame
    }
    const record = recordOf(e.target);
    const inField = record && record.kind === "entry";
    const key = keyFor(e, inField);
    if (!key) {
      return;
    }
    if (record && record.kind === "helptext" && (e.key === "ArrowUp" || e.key === "ArrowDown")) {
      return; // the help text scrolls by itself
    }
    e.preventDefault();
    e.stopPropagation();
    push({ type: Event.Key, a: key[0], b: key[1] });
  }

  function onPointerDown(e) {
    if (e.button !== 0) {
      return;
    }
    const record = recordOf(e.target);
    if (!record) {
      return;
    }
    const view = LettersumViews[record.kind];
    if (view && view.pointerDown && view.pointerDown(record, e, page)) {
      return;
    }
    // A press on the frame, its title bar or a static goes to the model,
    // which may start moving the frame; the page follows the pointer.
    if (["frame", "titlebar", "static", "groupbox", "icon"].includes(record.kind)) {
      const box = record.element.getBoundingClientRect();
      const x = Math.round(e.clientX - box.left);
      const y = Math.round(box.bottom - e.clientY) - 1;
      pointer = { x: e.clientX, y: e.clientY };
      desktopElement().setPointerCapture(e.pointerId);
      e.preventDefault();
      push({ type: Event.Button1Down, hwnd: record.hwnd, a: x, b: y });
    }
  }

  function onPointerMove(e) {
    if (pointer) {
      push({ type: Event.PointerMove, a: Math.round(e.clientX - pointer.x),
             b: Math.round(e.clientY - pointer.y) });
    }
  }

  function onPointerUp(e) {
    if (pointer && e.button === 0) {
      pointer = null;
      push({ type: Event.PointerUp });
    }
  }

  function onFocusIn(e) {
    if (focusing) {
      return; // the model's own focus change, which it need not hear back
    }
    const record = recordOf(e.target);
    if (record && record.element === e.target && record.focusable) {
      push({ type: Event.Focus, hwnd: record.hwnd });
    }
  }

  const page = {
    Event, VK, KC, records, push,

    start() {
      const d = desktopElement();
      document.addEventListener("keydown", onKeyDown, true);
      d.addEventListener("pointerdown", onPointerDown);
      d.addEventListener("pointermove", onPointerMove);
      d.addEventListener("pointerup", onPointerUp);
      d.addEventListener("pointercancel", onPointerUp);
      d.addEventListener("focusin", onFocusIn);
      d.addEventListener("contextmenu", (e) => e.preventDefault());
    },

    desktopSize() {
      const d = desktopElement();
      return { width: d.clientWidth, height: d.clientHeight };
    },

    measureFont(font) {
      const canvas = page.canvas || (page.canvas = document.createElement("canvas"));
      const context = canvas.getContext("2d");
      context.font = font;
      const sample = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
      const m = context.measureText(sample);
      const height = (m.fontBoundingBoxAscent || 0) + (m.fontBoundingBoxDescent || 0);
      const size = parseFloat(font) || 12;
      return { averageWidth: m.width / sample.length, height: height || Math.ceil(size * 1.15) };
    },

    create(hwnd, parent, kind) {
      const view = LettersumViews[kind] || LettersumViews.static;
      const record = { hwnd, parent, kind, element: null, desc: null, focusable: false };
      record.element = view.create(record, page);
      record.element.dataset.hwnd = String(hwnd);
      record.element.id = record.element.id || "w" + hwnd;
      records.set(hwnd, record);
      const parentRecord = records.get(parent);
      const container = parentRecord ? (parentRecord.children || parentRecord.element)
                                     : desktopElement();
      if (view.popup) {
        document.body.appendChild(record.element);
      } else {
        container.appendChild(record.element);
      }
      if (view.created) {
        view.created(record, page);
      }
    },

    sync(hwnd, desc) {
      const record = records.get(hwnd);
      if (!record) {
        return;
      }
      const previous = record.desc;
      record.desc = desc;
      const view = LettersumViews[record.kind];
      // Only what changed is written: every write to an element's style
      // costs the browser a style pass, and a key press changes texts only.
      if (!view.popup) {
        const s = record.element.style;
        if (!previous || previous.left !== desc.left || previous.top !== desc.top ||
            previous.width !== desc.width || previous.height !== desc.height) {
          s.left = desc.left + "px";
          s.top = desc.top + "px";
          s.width = desc.width + "px";
          s.height = desc.height + "px";
        }
        if (!previous || previous.visible !== desc.visible) {
          record.element.hidden = !desc.visible;
        }
      }
      if (!previous || previous.font !== desc.font) {
        record.element.style.font = desc.font;
      }
      if (desc.color !== undefined && (!previous || previous.color !== desc.color)) {
        record.element.style.color = "#" + desc.color.toString(16).padStart(6, "0");
      }
      view.sync(record, desc, previous, page);
    },

    // An entry field's new text and selection: its last description with
    // them, shown by the same sync as a whole description.
    setFieldText(hwnd, text, selMin, selMax) {
      const record = records.get(hwnd);
      if (record && record.desc) {
        page.sync(hwnd, Object.assign({}, record.desc, { text, selMin, selMax }));
      }
    },

    destroy(hwnd) {
      const record = records.get(hwnd);
      if (!record) {
        return;
      }
      const view = LettersumViews[record.kind];
      if (view.destroyed) {
        view.destroyed(record, page);
      }
      record.element.remove();
      records.delete(hwnd);
    },

    focus(hwnd) {
      const record = records.get(hwnd);
      let target = record && (record.focusTarget || record.element);
      // Inside a minimised frame only its icon can hold the focus.
      const top = record && topLevelOf(record);
      if (top && top.desc && top.desc.minimized) {
        target = top.tile;
      }
      if (target && document.activeElement !== target) {
        // Told back, it would arrive as the user's focus change after the
        // model may have moved the focus on (a dialog hands it to its
        // control): the stale echo would take it back, for ever.
        focusing = true;
        try {
          target.focus({ preventScroll: true });
        } finally {
          focusing = false;
        }
      }
    },

    showFieldText(hwnd, text, cursor) {
      const record = records.get(hwnd);
      if (record && record.kind === "entry") {
        LettersumViews.entry.show(record, text, cursor);
      }
    },

    topLevelOf,

    takeEvent() {
      return queue.shift() || null;
    },

    eventArrived() {
      if (queue.length) {
        return Promise.resolve();
      }
      return new Promise((resolve) => { wake = resolve; });
    },
  };
  return page;
})();
globalThis.LettersumPage = LettersumPage;
globalThis.LettersumViews = LettersumViews;
