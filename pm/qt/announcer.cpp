#include "pm/qt/announcer.h"

#include "pm/qt/qt_host.h"
#include "pm/qt/window_view.h"
#include "pm/win/window.h"

#include <QtGlobal>
#include <algorithm>

namespace pm::qt {
namespace {

/// "Single number" becomes "single number" inside a sentence; an acronym
/// ("ID") or a single letter ("X") keeps its capital.
QString inSentence(const QString& name) {
    if (name.size() >= 2 && name[0].isUpper() && name[1].isLower()) {
        return name[0].toLower() + name.mid(1);
    }
    return name;
}

/// The windows of a frame, depth first in creation order: the order in
/// which a reader meets them in the dialog.
void collectInOrder(HWND hwnd, std::vector<HWND>& order) {
    const Window* window = findWindow(hwnd);
    if (window == nullptr) {
        return;
    }
    order.push_back(hwnd);
    for (HWND child : window->children) {
        collectInOrder(child, order);
    }
}

} // namespace

QString announcementText(const QList<QPair<QString, QString>>& namedTexts) {
    QStringList parts;
    for (const auto& [name, text] : namedTexts) {
        if (text.isEmpty()) {
            continue;
        }
        const QString shownName = parts.isEmpty() ? name : inSentence(name);
        parts.append(shownName.isEmpty() ? text : shownName + u' ' + text);
    }
    return parts.join(QStringLiteral(", "));
}

namespace {

/// Every announcer that exists, for keyArrived.
std::vector<Announcer*>& announcers() {
    static std::vector<Announcer*> all;
    return all;
}

} // namespace

// A window of its own that never reaches the screen: as a child of the
// frame's window, screen readers would say the dialog's name before every
// announcement, as the context it appears in. It stays shown (off the
// screen) while its notice comes and goes.
Announcer::Announcer(QWidget* frame) : QWidget(frame, Qt::Tool | Qt::FramelessWindowHint) {
    setAttribute(Qt::WA_DontShowOnScreen);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(0, 0, 1, 1);
    for (QWidget*& notice : m_notices) {
        notice = new QWidget(this);
        notice->setFocusPolicy(Qt::NoFocus);
        notice->setGeometry(0, 0, 1, 1);
        notice->hide();
    }
    m_notice = m_notices.front();
    m_pause.setSingleShot(true);
    m_pause.setInterval(pauseMs);
    connect(&m_pause, &QTimer::timeout, this, [this] { announce(); });
    announcers().push_back(this);
}

Announcer::~Announcer() {
    auto& all = announcers();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void Announcer::keyArrived() {
    for (Announcer* announcer : announcers()) {
        if (announcer->m_pause.isActive()) {
            announcer->m_pause.start();
        }
    }
}

Announcer* Announcer::of(QWidget* frame, bool create) {
    if (frame == nullptr) {
        return nullptr;
    }
    auto* announcer = frame->findChild<Announcer*>(QString(), Qt::FindDirectChildrenOnly);
    if (announcer == nullptr && create) {
        announcer = new Announcer(frame);
    }
    return announcer;
}

void Announcer::textSet(HWND field, bool created) {
    const Window* window = findWindow(field);
    if (window == nullptr) {
        return;
    }
    if (created || !isShowing(topLevelOf(field))) {
        m_announced[field] = qtText(window->text);
        return;
    }
    if (std::find(m_changed.begin(), m_changed.end(), field) == m_changed.end()) {
        m_changed.push_back(field);
    }
    m_pause.start(); // restarts: the pause counts from the last change
}

void Announcer::tell(const QString& message) {
    showNotice(message);
}

void Announcer::forget(HWND field) {
    m_announced.erase(field);
    m_changed.erase(std::remove(m_changed.begin(), m_changed.end(), field), m_changed.end());
}

void Announcer::announce() {
    if (m_changed.empty()) {
        return;
    }
    std::vector<HWND> order;
    collectInOrder(topLevelOf(m_changed.front()), order);
    QList<QPair<QString, QString>> told;
    for (HWND hwnd : order) {
        if (std::find(m_changed.begin(), m_changed.end(), hwnd) == m_changed.end()) {
            continue;
        }
        const Window* window = findWindow(hwnd);
        const QWidget* field =
            QtHost::instance() != nullptr ? QtHost::instance()->widget(hwnd) : nullptr;
        const QString text = qtText(window->text);
        auto announced = m_announced.find(hwnd);
        if (announced != m_announced.end() && announced->second == text) {
            continue;
        }
        m_announced[hwnd] = text;
        told.append({field != nullptr ? field->accessibleName() : QString(), text});
    }
    m_changed.clear();
    const QString sentence = announcementText(told);
    if (sentence.isEmpty()) {
        return;
    }
    showNotice(sentence);
}

void Announcer::showNotice(const QString& sentence) {
    // Hidden, renamed, shown: the screen reader hears a notification appear.
    if (!isVisible()) {
        QWidget::show();
    }
    // A screen reader that is busy reads a notification's name only when it
    // comes to the event, so a notice is not renamed again until the ones
    // after it have been used: two sentences in quick succession (the
    // limit, then the results) are each heard as they were.
    m_notice->hide();
    m_notice = m_notices[(std::find(m_notices.begin(), m_notices.end(), m_notice) -
                          m_notices.begin() + 1) %
                         m_notices.size()];
    m_notice->hide();
    m_notice->setAccessibleName(sentence);
    m_notice->show();
}

} // namespace pm::qt
