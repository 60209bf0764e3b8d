// A frame: a positioned box on the desktop with the dialog border, holding
// its controls (title bar, system-menu button, minimise button) and the
// dialog's items as child elements. A dialog is a role=dialog labelled by
// its title (a message box an alertdialog: static_view.js). A minimised frame shows as its icon where the model keeps it:
// a click activates it, a double click restores it.
"use strict";

LettersumViews.frame = {
  create(record, page) {
    const element = document.createElement("div");
    element.className = "frame";
    element.tabIndex = -1;
    // The icon is a button: Enter or Space on it restores the frame, as the
    // window list does on a desktop.
    const tile = document.createElement("button");
    tile.type = "button";
    tile.className = "tile";
    tile.hidden = true;
    const img = document.createElement("img");
    img.src = "icon.svg";
    img.alt = "";
    tile.appendChild(img);
    tile.addEventListener("click", (e) => page.push({
      type: e.detail === 0 ? page.Event.Restore : page.Event.Activate, hwnd: record.hwnd }));
    tile.addEventListener("dblclick", () => page.push({ type: page.Event.Restore, hwnd: record.hwnd }));
    element.appendChild(tile);
    record.tile = tile;
    record.focusable = true;
    return element;
  },

  sync(record, desc) {
    const element = record.element;
    element.classList.toggle("active", !!desc.active);
    element.classList.toggle("minimized", !!desc.minimized);
    element.classList.toggle("dlgborder", (desc.style & 0x80) !== 0);
    record.tile.hidden = !desc.minimized;
    record.tile.title = desc.text;
    record.tile.setAttribute("aria-label", desc.text);
    record.focusTarget = desc.minimized ? record.tile : record.helpText || null;
    if (desc.dialog || desc.id === 0xff00) {
      element.setAttribute("role", record.alert ? "alertdialog" : "dialog");
    }
    if (!element.hasAttribute("aria-labelledby")) {
      element.setAttribute("aria-label", desc.text);
    }
  },

  pointerDown(record, e) {
    // Presses on the icon of a minimised frame are the icon's own.
    return record.tile.contains(e.target);
  },
};
