// A group box: a frame line with its caption, which also names the field
// it opens for a screen reader.
"use strict";

LettersumViews.groupbox = {
  create() {
    const element = document.createElement("div");
    element.className = "groupbox";
    const caption = document.createElement("span");
    caption.className = "caption";
    element.appendChild(caption);
    return element;
  },
  sync(record, desc) {
    record.element.firstChild.textContent = desc.text;
  },
};
