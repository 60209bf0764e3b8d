// An entry field as a real <input>: typing, selection, the clipboard and
// input methods are the browser's. Every edit goes to the model (which
// brings it to the field's form, cuts it to the limit and sends EN_CHANGE);
// what the model then holds is shown. A read-only field (a result) is an
// <input readonly> whose new values the announcer speaks. Each field is
// labelled by the static text just before it in the dialog.
"use strict";

LettersumViews.entry = {
  create(record, page) {
    const input = document.createElement("input");
    input.type = "text";
    input.className = "entry";
    input.spellcheck = false;
    input.autocomplete = "off";
    record.focusable = true;
    input.addEventListener("input", () => {
      page.push({ type: page.Event.Edit, hwnd: record.hwnd, text: input.value,
                  a: input.selectionEnd, b: input.selectionStart, c: input.selectionEnd });
      record.selection = [input.selectionStart, input.selectionEnd];
    });
    const selected = () => {
      const s = [input.selectionStart, input.selectionEnd];
      if (!record.selection || s[0] !== record.selection[0] || s[1] !== record.selection[1]) {
        record.selection = s;
        page.push({ type: page.Event.Select, hwnd: record.hwnd, a: s[0], b: s[1] });
      }
    };
    input.addEventListener("select", selected);
    input.addEventListener("keyup", selected);
    input.addEventListener("mouseup", selected);
    return input;
  },

  created(record, page) {
    // The label: the last static text made before the field in its dialog.
    const parent = page.records.get(record.parent);
    if (!parent) {
      return;
    }
    let label = null;
    for (const child of parent.element.children) {
      if (child === record.element) {
        break;
      }
      const r = page.records.get(Number(child.dataset.hwnd));
      if (!r) {
        continue;
      }
      label = r.kind === "static" || r.kind === "groupbox" ? r : null;
    }
    if (label) {
      record.element.setAttribute("aria-labelledby", label.element.id);
      record.label = label;
    }
  },

  sync(record, desc, previous, page) {
    const input = record.element;
    if (!previous || previous.readOnly !== desc.readOnly || previous.enabled !== desc.enabled ||
        previous.style !== desc.style) {
      input.readOnly = !!desc.readOnly;
      input.disabled = !desc.enabled;
      input.classList.toggle("center", (desc.style & 0x1) !== 0);
    }
    if (input.value !== desc.text) {
      this.show(record, desc.text, desc.selMax);
    }
    if (desc.readOnly && (!previous || previous.text !== desc.text)) {
      LettersumAnnouncer.textSet(record, !previous, page);
    }
  },

  show(record, text, cursor) {
    const input = record.element;
    input.value = text;
    if (document.activeElement === input) {
      input.setSelectionRange(cursor, cursor);
    }
    record.selection = [cursor, cursor];
  },

  destroyed(record) {
    LettersumAnnouncer.forget(record);
  },
};
