// A push button: a real <button>; a click (pointer, Space) goes to the
// model, which sends its command. The default button is marked.
"use strict";

LettersumViews.button = {
  create(record, page) {
    const button = document.createElement("button");
    button.type = "button";
    button.className = "push";
    record.focusable = true;
    button.addEventListener("click", () => page.push({ type: page.Event.Click, hwnd: record.hwnd }));
    return button;
  },
  sync(record, desc) {
    record.element.textContent = desc.text;
    record.element.disabled = !desc.enabled;
    record.element.classList.toggle("default", !!desc.isDefault);
  },
};
