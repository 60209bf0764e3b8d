// The help window's text: the panel's title, paragraphs and lists, in a
// box that scrolls and that the keyboard reaches (the help window gives it
// the focus), so a screen reader reads it and the arrows scroll it.
"use strict";

LettersumViews.helptext = {
  create(record) {
    const element = document.createElement("div");
    element.className = "helptext";
    element.tabIndex = 0;
    element.setAttribute("role", "document");
    record.focusable = true;
    return element;
  },
  created(record, page) {
    const frame = page.records.get(record.parent);
    if (frame) {
      frame.helpText = record.element;
      frame.focusTarget = record.element;
    }
  },
  sync(record, desc, previous) {
    if (previous && previous.html === desc.html && previous.text === desc.text) {
      return;
    }
    if (desc.html !== undefined) {
      record.element.innerHTML = desc.html; // built from escaped text by the host
    } else {
      record.element.textContent = desc.text;
    }
  },
};
