// The minimise (and restore) buttons at the right of a title bar: one
// button per item of the model's FID_MINMAX menu; a click chooses the item.
"use strict";

LettersumViews.minmax = {
  names: { 0x8002: ["Minimize", "\u2581"], 0x8003: ["Maximize", "\u25a1"],
           0x8008: ["Restore", "\u25ab"], 0x8004: ["Close", "\u2715"] },

  create() {
    const element = document.createElement("div");
    element.className = "minmax";
    return element;
  },

  sync(record, desc) {
    const key = JSON.stringify(desc.items);
    if (record.itemsKey === key) {
      return;
    }
    record.itemsKey = key;
    record.element.replaceChildren();
    for (const item of desc.items) {
      if (item.separator) {
        continue;
      }
      const [name, symbol] = this.names[item.id] || [item.text, item.text];
      const button = document.createElement("button");
      button.type = "button";
      button.tabIndex = -1;
      button.className = "minmax-button";
      button.dataset.item = String(item.id);
      button.setAttribute("aria-label", name);
      button.disabled = item.disabled;
      button.textContent = symbol;
      record.element.appendChild(button);
    }
  },

  pointerDown(record, e, page) {
    const button = e.target.closest("button");
    e.preventDefault();
    if (button && !button.disabled) {
      page.push({ type: page.Event.ChooseMenu, hwnd: record.hwnd, a: Number(button.dataset.item) });
    }
    return true;
  },
};
