// A frame's title bar: the frame's title, drawn active or inactive. A press
// goes to the model, whose title bar answers by moving the frame with the
// pointer. The frame's dialog is labelled by this title.
"use strict";

LettersumViews.titlebar = {
  create(record) {
    const element = document.createElement("div");
    element.className = "titlebar";
    const text = document.createElement("span");
    text.className = "title";
    text.id = "title" + record.hwnd;
    element.appendChild(text);
    record.text = text;
    return element;
  },

  created(record, page) {
    const frame = page.records.get(record.parent);
    if (frame) {
      frame.element.setAttribute("aria-labelledby", record.text.id);
      frame.element.removeAttribute("aria-label");
    }
  },

  sync(record, desc) {
    record.text.textContent = desc.title !== undefined ? desc.title : desc.text;
    record.element.classList.toggle("active", !!desc.active);
  },
};
