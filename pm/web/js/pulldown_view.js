// A pull-down (the system menu's) as a pop-up list with menu roles, shown
// below the button that opened it while the model keeps it visible. While
// it is open it takes the keys: Up and Down move, Home and End jump, Enter
// or an item's mnemonic chooses, Esc (or a press outside) closes it
// without a choice; the model then shows the choice's effect and closes it.
"use strict";

LettersumViews.pulldown = {
  popup: true,
  open: null, // the record of the open pull-down

  create(record, page) {
    const element = document.createElement("ul");
    element.className = "pulldown";
    element.setAttribute("role", "menu");
    element.hidden = true;
    element.addEventListener("click", (e) => {
      const item = e.target.closest("li");
      if (item && item.getAttribute("aria-disabled") !== "true" && item.dataset.item) {
        page.push({ type: page.Event.ChooseMenu, hwnd: record.hwnd, a: Number(item.dataset.item) });
      }
    });
    element.addEventListener("pointerdown", (e) => e.stopPropagation());
    return element;
  },

  openMenu() {
    return this.open;
  },

  sync(record, desc, previous, page) {
    const element = record.element;
    const key = JSON.stringify(desc.items);
    if (record.itemsKey !== key) {
      record.itemsKey = key;
      element.replaceChildren();
      for (const item of desc.items) {
        const li = document.createElement("li");
        if (item.separator) {
          li.setAttribute("role", "separator");
          li.className = "separator";
        } else {
          li.setAttribute("role", "menuitem");
          li.tabIndex = -1;
          li.dataset.item = String(item.id);
          if (item.disabled) {
            li.setAttribute("aria-disabled", "true");
          }
          if (item.mnemonic >= 0) {
            li.dataset.mnemonic = item.text.charAt(item.mnemonic).toLowerCase();
            li.append(item.text.slice(0, item.mnemonic));
            const u = document.createElement("u");
            u.textContent = item.text.charAt(item.mnemonic);
            li.append(u, item.text.slice(item.mnemonic + 1));
          } else {
            li.textContent = item.text;
          }
        }
        element.appendChild(li);
      }
    }
    const showing = desc.visible;
    if (showing && element.hidden) {
      this.show(record, page);
    } else if (!showing && !element.hidden) {
      this.hide(record);
    }
  },

  show(record, page) {
    const element = record.element;
    const opener = page.records.get(record.parent);
    let left = 0;
    let top = 0;
    if (opener && opener.element.isConnected && !opener.element.hidden) {
      const box = opener.element.getBoundingClientRect();
      left = box.left + window.scrollX;
      top = box.bottom + window.scrollY;
    }
    element.style.left = left + "px";
    element.style.top = top + "px";
    record.returnFocus = document.activeElement;
    element.hidden = false;
    this.open = record;
    if (opener) {
      opener.element.setAttribute("aria-expanded", "true");
    }
    this.items(record)[0]?.focus({ preventScroll: true });
    document.addEventListener("pointerdown", record.outside = (e) => {
      if (!element.contains(e.target)) {
        page.push({ type: page.Event.CloseMenu, hwnd: record.hwnd });
      }
    }, true);
  },

  hide(record) {
    const element = record.element;
    const hadFocus = element.contains(document.activeElement);
    element.hidden = true;
    if (this.open === record) {
      this.open = null;
    }
    document.removeEventListener("pointerdown", record.outside, true);
    const opener = LettersumPage.records.get(record.parent);
    if (opener) {
      opener.element.setAttribute("aria-expanded", "false");
    }
    if (hadFocus && record.returnFocus && record.returnFocus.isConnected) {
      record.returnFocus.focus({ preventScroll: true });
    }
  },

  destroyed(record) {
    this.hide(record);
  },

  items(record) {
    return [...record.element.querySelectorAll("li[role=menuitem]:not([aria-disabled=true])")];
  },

  key(record, e, page) {
    const items = this.items(record);
    const at = items.indexOf(document.activeElement);
    const move = (i) => items[(i + items.length) % items.length]?.focus({ preventScroll: true });
    const choose = (li) => page.push({ type: page.Event.ChooseMenu, hwnd: record.hwnd,
                                       a: Number(li.dataset.item) });
    switch (e.key) {
      case "ArrowDown": move(at + 1); return true;
      case "ArrowUp": move(at < 0 ? -1 : at - 1); return true;
      case "Home": move(0); return true;
      case "End": move(-1); return true;
      case "Enter": case " ":
        if (at >= 0) choose(items[at]);
        return true;
      case "Escape": case "Tab": case "F10": case "Alt":
        page.push({ type: page.Event.CloseMenu, hwnd: record.hwnd });
        return true;
      default: {
        const letter = e.key.length === 1 ? e.key.toLowerCase() : "";
        const item = letter && items.find((li) => li.dataset.mnemonic === letter);
        if (item) {
          choose(item);
        }
        return true; // the menu has the keyboard while it is open
      }
    }
  },
};
