// An icon static: the program's icon, or a message box's symbol
// (information, query, warning, error).
"use strict";

LettersumViews.icon = {
  create() {
    const element = document.createElement("div");
    element.className = "icon";
    const img = document.createElement("img");
    img.src = "icon.svg";
    img.alt = "";
    element.appendChild(img);
    return element;
  },
  symbols: [null, ["\u2139", "Information"], ["?", "Query"], ["\u26a0", "Warning"],
            ["\u2716", "Error"]],

  sync(record, desc) {
    const symbol = this.symbols[desc.systemIcon || 0];
    const img = record.element.firstChild;
    img.hidden = !!symbol;
    record.element.classList.toggle("symbol", !!symbol);
    record.element.dataset.symbol = symbol ? symbol[0] : "";
    if (symbol) {
      record.element.setAttribute("role", "img");
      record.element.setAttribute("aria-label", symbol[1]);
    }
  },
};
