// The message box on the Qt host: its caption in the title bar, its text,
// the error icon, the OK button, and Enter closing it with MBID_OK.
#include "pm/win/dialogs/message_box.h"
#include "qt_test_support.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

namespace pm::qt::test {
namespace {

class MessageBox : public QtHostTest {};

TEST_F(MessageBox, ShowsCaptionTextErrorIconAndOk) {
    HWND box = NULLHANDLE;
    QString title;
    QString text;
    QString button;
    bool drawnIcon = false;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (HWND hwnd : topLevelWindows()) {
            if (item(hwnd, messageBoxIconId) != NULLHANDLE && widgetOf(hwnd) != nullptr &&
                widgetOf(hwnd)->isVisible()) {
                box = hwnd;
            }
        }
        if (box == NULLHANDLE) {
            return;
        }
        poll.stop();
        title = widgetOf(box)->windowTitle();
        if (auto* label = qobject_cast<QLabel*>(widgetOf(item(box, messageBoxTextId)))) {
            text = label->text();
        }
        if (auto* ok = qobject_cast<QPushButton*>(widgetOf(item(box, MBID_OK)))) {
            button = ok->text();
        }
        // The error picture is drawn: some pixel of the icon is not the surface.
        QWidget* icon = widgetOf(item(box, messageBoxIconId));
        const QImage picture = icon->grab().toImage();
        const QColor surface = picture.pixelColor(0, 0);
        for (int y = 0; y < picture.height() && !drawnIcon; ++y) {
            for (int x = 0; x < picture.width() && !drawnIcon; ++x) {
                drawnIcon = picture.pixelColor(x, y) != surface;
            }
        }
        QTest::keyClick(widgetOf(focusWindow()), Qt::Key_Return);
    });
    poll.start();
    const ULONG answer = WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "Help failed", "Error", 0,
                                       MB_OK | MB_ERROR | MB_MOVEABLE);
    EXPECT_EQ(MBID_OK, answer);
    ASSERT_NE(NULLHANDLE, box);
    EXPECT_EQ(QStringLiteral("Error"), title);
    EXPECT_EQ(QStringLiteral("Help failed"), text);
    EXPECT_EQ(QStringLiteral("OK"), button.remove(u'&'));
    EXPECT_TRUE(drawnIcon);
    EXPECT_EQ(nullptr, findWindow(box));
}

} // namespace
} // namespace pm::qt::test
