// A static text, aligned and broken as its DT_ bits say. It takes no
// focus; a press on it goes to the model (the product information moves by
// its body).
"use strict";

LettersumViews.static = {
  create() {
    const element = document.createElement("div");
    element.className = "static";
    return element;
  },
  sync(record, desc) {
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
  },
};
