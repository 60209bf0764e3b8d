// The system-menu button at the left of a title bar: a press opens the
// frame's system menu (the model makes its pull-down visible).
"use strict";

LettersumViews.sysmenu = {
  create() {
    const element = document.createElement("button");
    element.className = "sysmenu";
    element.type = "button";
    element.tabIndex = -1;
    element.setAttribute("aria-label", "System menu");
    element.setAttribute("aria-haspopup", "menu");
    const img = document.createElement("img");
    img.src = "icon.svg";
    img.alt = "";
    element.appendChild(img);
    return element;
  },

  sync() {},

  pointerDown(record, e, page) {
    e.preventDefault();
    page.push({ type: page.Event.OpenSysMenu, hwnd: record.parent });
    return true;
  },
};
