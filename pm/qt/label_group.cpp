/*
 * Finds the labels that belong together by going through the children of the label's parent: first
 * for the innermost group box around the label, then for one-line labels with that same box and an
 * equal font. Membership of a box is judged by position, since the box is a sibling of the labels
 * and not their parent.
 */
#include "pm/qt/label_group.h"

#include "pm/qt/window_style.h"
#include "pm/win/window.h"

namespace pm::qt {
namespace {

bool isOneLineLabel(const Window& w) {
    return w.staticType() == SS_TEXT && (w.style & DT_WORDBREAK) == 0;
}

bool encloses(const Window& box, const Window& w) {
    // Edges may coincide: a label that fills its box exactly still counts as inside.
    return w.x >= box.x && w.y >= box.y && w.x + w.cx <= box.x + box.cx &&
           w.y + w.cy <= box.y + box.cy;
}

// The smallest group box among the siblings that holds `w`, NULLHANDLE for none.
HWND groupBoxOf(const Window& w, const Window& parent) {
    HWND found = NULLHANDLE;
    LONG foundArea = 0;
    for (HWND child : parent.children) {
        const Window* box = findWindow(child);
        if (box == nullptr || box->staticType() != SS_GROUPBOX || !encloses(*box, w)) {
            continue;
        }
        const LONG area = box->cx * box->cy;
        // Of nested boxes the smaller area wins, say 3200 over 20000; on equal areas the earlier
        // child stays.
        if (found == NULLHANDLE || area < foundArea) {
            found = child;
            foundArea = area;
        }
    }
    return found;
}

} // namespace

std::vector<HWND> labelGroupOf(HWND label) {
    const Window* w = findWindow(label);
    const Window* parent = w != nullptr ? findWindow(w->parent) : nullptr;
    if (w == nullptr || !isOneLineLabel(*w)) {
        return {};
    }
    if (parent == nullptr) {
        return {label};
    }
    const HWND box = groupBoxOf(*w, *parent);
    const QFont font = fontForWindow(label);
    std::vector<HWND> group;
    for (HWND child : parent->children) {
        const Window* other = findWindow(child);
        // Labels outside every box match each other too, as both sides are then NULLHANDLE.
        if (other != nullptr && isOneLineLabel(*other) && groupBoxOf(*other, *parent) == box &&
            fontForWindow(child) == font) {
            group.push_back(child);
        }
    }
    return group;
}

} // namespace pm::qt
