// Speaks what the program writes into read-only entry fields. Screen
// readers read a field's text when the field takes the focus, but not when
// the program changes the text of a field that does not have it (results
// beside the field being typed into). So each top-level frame with
// read-only fields has one announcer: an accessible notification that is
// hidden, renamed and shown again, which screen readers speak whatever has
// the focus. It is a window that never reaches the screen, so it takes no
// focus and no pointer input, and the window manager never sees it.
//
// The rule: once the read-only fields of a frame have stayed unchanged for
// a pause (pauseMs, so that fast typing is not talked over), every field
// whose text now differs from what was last announced (or, before any
// announcement, from the text it was created with) is told, in the frame's
// order of windows, as "<name> <text>", joined by ", " into one sentence:
// "Compound number 13, single number 4". Names are the fields' accessible
// names (their labels). In the sentence the first letter of a later name is
// lowercased where the name starts with a capitalised word ("Single" but not
// "ID" or "X"). A field left empty is not told; there is no value to speak.
// Text set while the frame is not showing (while a dialog initialises) is
// what the user first sees, and the screen reader reads it with the dialog:
// it is taken as announced. So nothing is said unless a text really changed,
// and nothing at start-up.
#pragma once

#include "pm/pm.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <unordered_map>
#include <vector>

namespace pm::qt {

/// The sentence for (name, text) pairs in order, by the rule above.
QString announcementText(const QList<QPair<QString, QString>>& namedTexts);

class Announcer final : public QWidget {
    Q_OBJECT // found among the frame's children by its class

        public : static constexpr int pauseMs = 300;

    /// `frame` is the widget of a top-level frame, which owns the announcer.
    explicit Announcer(QWidget* frame);

    /// The announcer of a top-level frame's widget, made when `create`.
    static Announcer* of(QWidget* frame, bool create);

    /// The program set the text of a read-only entry field of this frame;
    /// `created`: the field was just made, so its text is where it starts.
    void textSet(HWND field, bool created);
    /// The field is being destroyed.
    void forget(HWND field);

    /// Whether changes wait for the pause to end.
    bool isWaiting() const { return m_pause.isActive(); }
    /// What was last announced (the notification's name).
    QString lastAnnouncement() const { return accessibleName(); }

private:
    void announce();

    QTimer m_pause;
    std::vector<HWND> m_changed;                   // since the last announcement
    std::unordered_map<HWND, QString> m_announced; // text last told, per field
};

} // namespace pm::qt
