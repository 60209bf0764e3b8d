// Speaks what the program writes into read-only entry fields. Screen
// readers read a field's text when the field takes the focus, but not when
// the program changes the text of a field that does not have it (results
// beside the field being typed into). So each top-level frame with
// read-only fields has one announcer: a status line of its own, never on the
// screen, holding notifications that take turns being renamed and shown,
// which screen readers speak whatever has the focus. A notification inside a
// status line is spoken without the word "notification" before it. The
// status line is a window that never reaches the screen, so it takes no
// focus and no pointer input, and the window manager never sees it.
//
// The rule: once the user's keys and the read-only fields of a frame have
// been quiet for a pause (pauseMs), every field whose text now differs from
// what was last announced (or, before any announcement, from the text it
// was created with) is told, in the frame's order of windows, as
// "<name> <text>", joined by ", " into one sentence: "Compound number 13,
// single number 4". The pause counts from the last key to arrive at the
// program (keyArrived, from pm/qt/host_application.h) as well as from the
// last change: a screen reader holds every key for up to 100 ms before the
// program may act on it, and a pause counted from the change alone could end
// while the next key is still held, telling a pair that key is about to
// make stale. A key that arrives after the sentence was told makes the
// screen reader stop speaking it, which is right: it is going stale.
//
// Names are the fields' accessible names (their labels). In the sentence
// the first letter of a later name is lowercased where the name starts with
// a capitalised word ("Single" but not "ID" or "X"). A field left empty is
// not told; there is no value to speak. Text set while the frame is not
// showing (while a dialog initialises) is what the user first sees, and the
// screen reader reads it with the dialog: it is taken as announced. So
// nothing is said unless a text really changed, and nothing at start-up.
#pragma once

#include "pm/pm.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <array>
#include <unordered_map>
#include <vector>

namespace pm::qt {

/// The sentence for (name, text) pairs in order, by the rule above.
QString announcementText(const QList<QPair<QString, QString>>& namedTexts);

class Announcer final : public QWidget {
    Q_OBJECT // found among the frame's children by its class

        public :
        /// The quiet time after which the results are told. Longer than the
        /// time between keys of slow typing, so that nothing is told while the
        /// user still types (docs/qt-notes.md has the measurements).
        static constexpr int pauseMs = 1000;

    /// `frame` is the widget of a top-level frame, which owns the announcer.
    explicit Announcer(QWidget* frame);
    ~Announcer() override;

    /// The announcer of a top-level frame's widget, made when `create`.
    static Announcer* of(QWidget* frame, bool create);

    /// A key arrived at the program: every announcer that waits waits a
    /// full pause from now.
    static void keyArrived();

    /// The program set the text of a read-only entry field of this frame;
    /// `created`: the field was just made, so its text is where it starts.
    void textSet(HWND field, bool created);
    /// The field is being destroyed.
    void forget(HWND field);
    /// Tells `message` at once ("Limit reached: 255 characters"): something
    /// the user just did had no effect that the screen reader could hear.
    /// Results waiting for the pause still wait for it.
    void tell(const QString& message);

    /// Whether changes wait for the pause to end.
    bool isWaiting() const { return m_pause.isActive(); }
    /// Milliseconds until the pause ends, -1 when nothing waits.
    int remainingPause() const { return m_pause.remainingTime(); }
    /// What was last announced (the notification's name).
    QString lastAnnouncement() const { return m_notice->accessibleName(); }
    /// The notification screen readers last heard appear.
    QWidget* notice() const { return m_notice; }
    /// Every notification the announcer takes turns with.
    const std::array<QWidget*, 4>& notices() const { return m_notices; }

private:
    void announce();
    void showNotice(const QString& sentence);

    std::array<QWidget*, 4> m_notices{};
    QWidget* m_notice = nullptr;
    QTimer m_pause;
    std::vector<HWND> m_changed;                   // since the last announcement
    std::unordered_map<HWND, QString> m_announced; // text last told, per field
};

} // namespace pm::qt
