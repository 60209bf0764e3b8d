// Speaks what the program writes into read-only entry fields, through the
// page's polite live region, with the desktop's rule: once the read-only
// fields of a frame have stayed unchanged for a pause (so that fast typing
// is not talked over), every field whose text now differs from what was
// last announced (or, before any announcement, from the text it was made
// with) is told, in the frame's order, as "<name> <text>", joined by ", "
// into one sentence: "Compound number 13, single number 4". The texts are
// read when the pause ends, so the sentence is never a stale pair. A field
// left empty is not told. Text set while the frame is not showing (while a
// dialog initialises) is taken as announced.
"use strict";

const LettersumAnnouncer = (() => {
  const pauseMs = 300;
  const frames = new Map(); // top-level hwnd -> {timer, fields: Map(hwnd -> announced text)}

  function frameState(record, page) {
    const top = page.topLevelOf(record);
    if (!top) {
      return null;
    }
    if (!frames.has(top.hwnd)) {
      frames.set(top.hwnd, { top, timer: 0, changedAt: 0, fields: new Map() });
    }
    return frames.get(top.hwnd);
  }

  // From the model's description of the frame, not from the page's
  // layout: asking the layout here would make the browser lay out the page
  // in the middle of every key press.
  function showing(top) {
    return !!(top.desc && top.desc.visible && !top.desc.minimized);
  }

  function nameOf(record) {
    return record.label ? record.label.element.textContent.trim() : "";
  }

  // "Single" becomes "single" after the first name; "ID" stays.
  function lowered(name) {
    if (name.length > 1 && /^[A-Z][a-z]/.test(name)) {
      return name.charAt(0).toLowerCase() + name.slice(1);
    }
    return name;
  }

  function announce(state, page) {
    state.timer = 0;
    const parts = [];
    const ordered = [...state.fields.keys()]
      .map((hwnd) => page.records.get(hwnd))
      .filter((r) => r)
      .sort((a, b) => (a.element.compareDocumentPosition(b.element) & 4 ? -1 : 1));
    for (const record of ordered) {
      const text = record.element.value;
      if (text !== state.fields.get(record.hwnd) && text !== "") {
        const name = nameOf(record);
        parts.push((parts.length ? lowered(name) : name) + " " + text);
      }
      state.fields.set(record.hwnd, text);
    }
    if (parts.length) {
      const region = document.getElementById("announcements");
      region.textContent = parts.join(", ");
    }
  }

  function settle(state, page) {
    const quiet = performance.now() - state.changedAt;
    if (quiet < pauseMs) {
      state.timer = setTimeout(() => settle(state, page), pauseMs - quiet);
      return;
    }
    announce(state, page);
  }

  return {
    pauseMs,
    textSet(record, created, page) {
      const state = frameState(record, page);
      if (!state) {
        return;
      }
      if (created || !state.fields.has(record.hwnd) || !showing(state.top)) {
        state.fields.set(record.hwnd, record.element.value);
        if (created || !showing(state.top)) {
          return;
        }
      }
      // One timer per pause, not one per change: it is set again, for what
      // is left of the pause, only when it ends too soon after a change
      // (timers cost a key press more than the clock does).
      state.changedAt = performance.now();
      if (!state.timer) {
        state.timer = setTimeout(() => settle(state, page), pauseMs);
      }
    },
    forget(record) {
      for (const state of frames.values()) {
        state.fields.delete(record.hwnd);
      }
    },
  };
})();
globalThis.LettersumAnnouncer = LettersumAnnouncer;
