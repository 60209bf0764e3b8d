// An icon static: the program's icon (message boxes' symbols are the same
// picture here).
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
  sync() {},
};
