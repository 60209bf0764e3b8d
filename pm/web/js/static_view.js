// A static text, aligned and broken as its DT_ bits say. It takes no
// focus; a press on it goes to the model (the product information moves by
// its body). A message box's text (the layer's id 0x7FF0 in its frame)
// makes the frame an alertdialog described by the text, so a screen reader
// reads the message when the box comes up.
"use strict";

LettersumViews.static = {
  create() {
    const element = document.createElement("div");
    element.className = "static";
    return element;
  },
  messageBoxTextId: 0x7ff0,

  sync(record, desc, previous, page) {
    const element = record.element;
    const style = desc.style;
    element.textContent = desc.text;
    // A text wider than its box runs over on the side away from its
    // alignment, as the desktop draws it, rather than losing its end.
    const align = style & 0x100 ? "center" : style & 0x200 ? "right" : "left";
    element.style.textAlign = align;
    element.style.justifyContent = { left: "flex-start", center: "center", right: "flex-end" }[align];
    element.classList.toggle("vcenter", (style & 0x400) !== 0);
    element.classList.toggle("wordbreak", (style & 0x4000) !== 0);
    const frame = page.records.get(record.parent);
    if (desc.id === this.messageBoxTextId && frame && frame.kind === "frame") {
      frame.alert = true;
      frame.element.setAttribute("role", "alertdialog");
      frame.element.setAttribute("aria-describedby", element.id);
    }
  },
};
