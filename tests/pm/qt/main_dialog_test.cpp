// The application's main dialog on the Qt host: typing shows both numbers
// at once, the result fields are named by their labels for assistive
// technology and their values can be read, the tab order is the template's,
// the system menu carries the product-information command, and the dialog
// is in the task list under its window-list title.
#include "engine/analysis.h"
#include "engine/letter_values.h"
#include "pm/qt/frame_view.h"
#include "pm/qt/pull_down_menu.h"
#include "pm/win/input.h"
#include "pm/win/switch_list.h"
#include "qt_test_support.h"
#include "resources/dlg.h"
#include "shell/main_dialog.h"
#include "shell/product_info.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QtTest/QTest>
#include <string>

namespace pm::qt::test {
namespace {

// Drives the main dialog by keys, menu commands and accessibility actions, then checks the
// widgets, the window records behind them and the accessibility tree. Expected numbers come from
// AnalyseText itself, called with the full filter and the Chaldean table, so the tests cover how
// results reach the screen and not the arithmetic. Steps whose effect arrives by message are
// followed by pump() before anything is read. The product-information dialog is modal, so it is
// examined by a timer callback that runs inside its loop.
class MainDialog : public MainDialogTest {
protected:
    static QString expected(const char* text, std::uint8_t mode) {
        return QString::number(AnalyseText(FILTER_ALL, LETTER_TABLE_CHALDEAN, text, mode, 0));
    }
};

TEST_F(MainDialog, TypingShowsBothNumbersAtOnce) {
    EXPECT_TRUE(m_text->hasFocus());
    // The results start out empty and not as "0"; a zero appears only after an edit has run the
    // analysis, as the next test shows.
    EXPECT_TRUE(m_compound->text().isEmpty());
    const char* typed[] = {"J", "Jo", "Joh", "John", "John ", "John S", "John Smith"};
    QString sofar;
    for (const char* text : typed) {
        QTest::keyClick(m_text, text[std::strlen(text) - 1]);
        SCOPED_TRACE(text);
        // No pump: the change reaches the result fields before the key returns.
        EXPECT_EQ(expected(text, MODE_COMPOUND), m_compound->text());
        EXPECT_EQ(expected(text, MODE_SINGLE), m_single->text());
    }
}

TEST_F(MainDialog, ClearingTheTextShowsZeroInBoth) {
    QTest::keyClicks(m_text, QStringLiteral("Anna"));
    // Selecting everything first lets one Delete empty the field in a single change.
    m_text->selectAll();
    QTest::keyClick(m_text, Qt::Key_Delete);
    EXPECT_EQ(QStringLiteral("0"), m_compound->text());
    EXPECT_EQ(QStringLiteral("0"), m_single->text());
}

TEST_F(MainDialog, ResultFieldsAreNamedByTheirLabelsAndReadable) {
    QTest::keyClicks(m_text, QStringLiteral("Mary"));
    struct Field {
        QLineEdit* edit;
        const char* name;
        std::uint8_t mode;
    } fields[] = {{m_compound, "Compound number", MODE_COMPOUND},
                  {m_single, "Single number", MODE_SINGLE}};
    for (const Field& field : fields) {
        SCOPED_TRACE(field.name);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(field.edit);
        ASSERT_NE(nullptr, accessible);
        EXPECT_EQ(QString::fromLatin1(field.name), accessible->text(QAccessible::Name));
        EXPECT_TRUE(accessible->state().readOnly);
        ASSERT_NE(nullptr, accessible->textInterface());
        QAccessibleTextInterface* value = accessible->textInterface();
        EXPECT_EQ(expected("Mary", field.mode), value->text(0, value->characterCount()));
        // The label says whom it labels.
        bool labelled = false;
        // A field may have several relations of this kind, so one whose name matches is enough.
        for (const auto& relation : accessible->relations(QAccessible::Label)) {
            labelled = labelled ||
                       relation.first->text(QAccessible::Name) == QString::fromLatin1(field.name);
        }
        EXPECT_TRUE(labelled);
    }
    QAccessibleInterface* text = QAccessible::queryAccessibleInterface(m_text);
    EXPECT_EQ(QStringLiteral("Text to be analyzed"), text->text(QAccessible::Name));
    EXPECT_EQ(QStringLiteral("Mary"), text->textInterface()->text(0, 4));
}

TEST_F(MainDialog, EveryControlIsReachableThroughAccessibility) {
    QAccessibleInterface* frame = QAccessible::queryAccessibleInterface(widgetOf(m_dialog));
    ASSERT_NE(nullptr, frame);
    EXPECT_EQ(QStringLiteral("Lettersum for OS/2"), frame->text(QAccessible::Name));
    // The results lie inside their group box and are found inside it; the
    // text field is named by its group box and stays beside it.
    QAccessibleInterface* results =
        QAccessible::queryAccessibleInterface(widgetOf(item(m_dialog, IDC_RESULT_GROUP)));
    // Qt keeps one accessible interface for each object, so parents and children can be compared
    // by pointer here and below.
    struct Place {
        USHORT id;
        QAccessibleInterface* parent;
    } places[] = {{IDC_TEXT, frame},
                  {IDC_TEXT_GROUP, frame},
                  {IDC_RESULT_GROUP, frame},
                  {IDC_COMPOUND, results},
                  {IDC_SINGLE, results}};
    for (const Place& place : places) {
        SCOPED_TRACE(place.id);
        QAccessibleInterface* child =
            QAccessible::queryAccessibleInterface(widgetOf(item(m_dialog, place.id)));
        ASSERT_NE(nullptr, child);
        EXPECT_EQ(place.parent, child->parent());
        // child() and indexOfChild() must be inverses of each other. The index is -1 for something
        // that is not a child, so the test stops before using it.
        const int index = place.parent->indexOfChild(child);
        ASSERT_GE(index, 0);
        EXPECT_EQ(child, place.parent->child(index));
    }
    // Just the two fields: their labels remain children of the dialog, where the last test of this
    // class counts them.
    EXPECT_EQ(2, results->childCount());
}

TEST_F(MainDialog, EveryLabelShowsItsWholeText) {
    for (HWND child : findWindow(m_dialog)->children) {
        if (auto* label = qobject_cast<QLabel*>(widgetOf(child))) {
            SCOPED_TRACE(label->text().toStdString());
            // Measures the text as one line, so this holds only while the dialog's labels do not
            // wrap.
            EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(label->text()), label->width());
        }
    }
}

TEST_F(MainDialog, FramePartsPresentThemselvesByRoleAndName) {
    struct Part {
        USHORT id;
        QAccessible::Role role;
        const char* name;
    } parts[] = {
        // The title bar is read as the dialog's title, not as a text field.
        {FID_TITLEBAR, QAccessible::StaticText, "Lettersum for OS/2"},
        {FID_SYSMENU, QAccessible::ButtonMenu, "System menu"},
        {FID_MINMAX, QAccessible::Grouping, "Window buttons"},
        {IDC_TEXT_GROUP, QAccessible::Grouping, "Text to be analyzed"},
        {IDC_RESULT_GROUP, QAccessible::Grouping, "Result after analysis"},
    };
    for (const Part& part : parts) {
        SCOPED_TRACE(part.name);
        QAccessibleInterface* accessible =
            QAccessible::queryAccessibleInterface(widgetOf(item(m_dialog, part.id)));
        ASSERT_NE(nullptr, accessible);
        EXPECT_EQ(part.role, accessible->role());
        EXPECT_EQ(QString::fromLatin1(part.name), accessible->text(QAccessible::Name));
    }
    EXPECT_EQ(QAccessible::Dialog,
              QAccessible::queryAccessibleInterface(widgetOf(m_dialog))->role());
    // Pressing the system-menu button through accessibility opens the menu.
    QAccessibleInterface* button =
        QAccessible::queryAccessibleInterface(widgetOf(item(m_dialog, FID_SYSMENU)));
    ASSERT_NE(nullptr, button->actionInterface());
    button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // Lets the menu open before its state is read. The pull-down is the first child of the
    // system-menu window.
    pump();
    EXPECT_TRUE(isShowing(findWindow(item(m_dialog, FID_SYSMENU))->children.front()));
}

TEST_F(MainDialog, TheOpenSystemMenuIsAMenuOfTheDialogWithFocusableItems) {
    QAccessibleInterface* dialog = QAccessible::queryAccessibleInterface(widgetOf(m_dialog));
    // Taken before the menu opens. The menu is appended as the last child, so this count is also
    // its index.
    const int closedCount = dialog->childCount();
    input::openSystemMenu(m_dialog);
    pump();
    ASSERT_EQ(closedCount + 1, dialog->childCount());
    QAccessibleInterface* menu = dialog->child(closedCount);
    ASSERT_NE(nullptr, menu);
    EXPECT_EQ(QAccessible::PopupMenu, menu->role());
    EXPECT_EQ(QStringLiteral("System menu"), menu->text(QAccessible::Name));
    EXPECT_EQ(dialog, menu->parent());
    EXPECT_EQ(closedCount, dialog->indexOfChild(menu));
    // Items (separators aside) can take the focus; the first one has it.
    QStringList names;
    // The index i counts separators too, while names collects real items only, so the two drift
    // apart after the first separator.
    for (int i = 0; i < menu->childCount(); ++i) {
        QAccessibleInterface* entry = menu->child(i);
        ASSERT_NE(nullptr, entry);
        EXPECT_EQ(menu, entry->parent());
        EXPECT_EQ(i, menu->indexOfChild(entry));
        EXPECT_EQ(entry, menu->child(i)); // the same item every time
        if (entry->role() == QAccessible::Separator) {
            EXPECT_FALSE(entry->state().focusable);
            continue;
        }
        EXPECT_EQ(QAccessible::MenuItem, entry->role());
        EXPECT_TRUE(entry->state().focusable);
        // names is still empty at the first item that is no separator, so that one must have the
        // focus and the later ones must not.
        EXPECT_EQ(names.isEmpty(), bool(entry->state().focused));
        names.append(entry->text(QAccessible::Name));
    }
    // Accessible names come without the mnemonic mark: the action's own text is "&Product
    // information", as a later test checks.
    EXPECT_EQ(QStringList({"Move", "Minimize", "Close", "Product information"}), names);
    // Closed (as Esc closes it), it is no child of the dialog any more.
    static_cast<QWidget*>(menu->object())->hide();
    pump();
    EXPECT_EQ(closedCount, dialog->childCount());
}

TEST_F(MainDialog, TheMinimiseButtonIsAPushButtonThatMinimises) {
    QAccessibleInterface* buttons =
        QAccessible::queryAccessibleInterface(widgetOf(item(m_dialog, FID_MINMAX)));
    ASSERT_NE(nullptr, buttons);
    // The group has a minimise button and no maximise button.
    ASSERT_EQ(1, buttons->childCount());
    QAccessibleInterface* minimise = buttons->child(0);
    ASSERT_NE(nullptr, minimise);
    EXPECT_EQ(QAccessible::PushButton, minimise->role());
    EXPECT_EQ(QStringLiteral("Minimize"), minimise->text(QAccessible::Name));
    EXPECT_EQ(buttons, minimise->parent());
    EXPECT_EQ(0, buttons->indexOfChild(minimise));
    ASSERT_NE(nullptr, minimise->actionInterface());
    minimise->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    pump();
    // Reads the window record and not the widget, so the press must have gone all the way through
    // to the model.
    EXPECT_TRUE(findWindow(m_dialog)->isMinimized());
}

TEST_F(MainDialog, TabFollowsTheTemplateOrder) {
    EXPECT_EQ(item(m_dialog, IDC_TEXT), focusWindow());
    QTest::keyClick(m_text, Qt::Key_Tab);
    // The focus change is complete only after the pump; the next Tab must go to the control that
    // has just received it.
    pump();
    EXPECT_TRUE(m_compound->hasFocus());
    QTest::keyClick(m_compound, Qt::Key_Tab);
    pump();
    // Both result fields are read-only and still take part in the tab order, so their values can
    // be reached by keyboard.
    EXPECT_TRUE(m_single->hasFocus());
}

TEST_F(MainDialog, TheSystemMenuEndsWithTheProductInformationCommand) {
    input::openSystemMenu(m_dialog);
    pump();
    const HWND pulldown = findWindow(item(m_dialog, FID_SYSMENU))->children.front();
    auto* popup = viewOf<PullDownView>(pulldown);
    ASSERT_NE(nullptr, popup);
    const QList<QAction*> actions = popup->actions();
    // Guards the index size() - 2 below, which needs a separator and a command.
    ASSERT_GE(actions.size(), 2);
    EXPECT_EQ(QStringLiteral("&Product information"), actions.back()->text());
    EXPECT_TRUE(actions[actions.size() - 2]->isSeparator());
    for (QAction* action : actions) {
        EXPECT_TRUE(action->isEnabled()) << action->text().toStdString();
    }
}

TEST_F(MainDialog, TheDialogIsInTheTaskListUnderItsEntrysTitle) {
    ASSERT_NE(nullptr, switchEntryFor(m_dialog));
    auto* frame = viewOf<FrameView>(m_dialog);
    // The entry in the switch list and the flag on the widget are separate facts, and both must
    // hold. The product-information dialog is the opposite case.
    EXPECT_TRUE(frame->inTaskList());
    EXPECT_EQ(QStringLiteral("Lettersum for OS/2"), frame->windowTitle());
}

TEST_F(MainDialog, ProductInformationRunsOverTheMainDialog) {
    // The callback fills these in while the dialog exists, and they are checked after it has gone.
    // The flags start with the value that fails the test, so a callback that never gets that far
    // cannot pass unnoticed.
    HWND productInfo = NULLHANDLE;
    bool listed = true;
    bool ownerTookInput = true;
    QString version;
    QString description;
    bool okIsDefault = false;
    int linesForTheDialog = 0;
    // Looks for the dialog from inside its modal loop, then presses Esc.
    QTimer poll;
    // The timer repeats because the dialog may not be up at the first tick.
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (HWND hwnd : topLevelWindows()) {
            if (findWindow(hwnd)->id == IDD_PRODUCTINFO) {
                productInfo = hwnd;
            }
        }
        // A dialog found before its widget is visible is forgotten again, and the next tick starts
        // a new search.
        if (productInfo == NULLHANDLE || widgetOf(productInfo) == nullptr ||
            !widgetOf(productInfo)->isVisible()) {
            productInfo = NULLHANDLE;
            return;
        }
        // Stopped before any input is sent, so that no further tick can repeat the steps below.
        poll.stop();
        listed = viewOf<FrameView>(productInfo)->inTaskList();
        // The main dialog, its owner, takes no input while it runs.
        QTest::keyClicks(m_text, QStringLiteral("xy"));
        QTest::mouseClick(widgetOf(item(m_dialog, FID_SYSMENU)), Qt::LeftButton);
        // Had the owner accepted either input, its text would hold "xy" or its system menu would
        // be open.
        ownerTookInput = !findWindow(item(m_dialog, IDC_TEXT))->text.empty() ||
                         isShowing(findWindow(item(m_dialog, FID_SYSMENU))->children.front());
        if (auto* label = qobject_cast<QLabel*>(widgetOf(item(productInfo, IDC_VERSION)))) {
            version = label->text();
        }
        // No control takes the focus: the dialog is described by its lines,
        // each of which says so, and OK says it is the default button.
        QAccessibleInterface* dialog = QAccessible::queryAccessibleInterface(widgetOf(productInfo));
        description = dialog->text(QAccessible::Description);
        for (int i = 0; i < dialog->childCount(); ++i) {
            QAccessibleInterface* child = dialog->child(i);
            if (child->role() == QAccessible::PushButton) {
                // Read from the state flag, since the button does not have the focus that would
                // otherwise mark it.
                okIsDefault = child->state().defaultButton;
            } else if (child->role() == QAccessible::StaticText &&
                       !child->relations(QAccessible::Labelled).isEmpty() &&
                       child->relations(QAccessible::Labelled).front().first == dialog) {
                ++linesForTheDialog;
            }
        }
        // Comes last because Esc ends the dialog, after which its widgets and accessible objects
        // can no longer be read.
        QTest::keyClick(widgetOf(productInfo), Qt::Key_Escape);
    });
    input::openSystemMenu(m_dialog);
    pump();
    // Triggering the command must not run the dialog on the spot: the timer is started only
    // afterwards, and without it nothing would press Esc. The dialog comes up in the pump() that
    // follows.
    viewOf<PullDownView>(findWindow(item(m_dialog, FID_SYSMENU))->children.front())
        ->actions()
        .back()
        ->trigger();
    poll.start();
    pump(); // runs the modal product-information dialog until Esc ends it
    // Still null if the dialog was never seen visible; the other checks would then say nothing, so
    // the test stops here.
    ASSERT_NE(NULLHANDLE, productInfo);
    EXPECT_EQ(nullptr, findWindow(productInfo));
    EXPECT_FALSE(listed); // no window-list entry: not in the task list
    EXPECT_FALSE(ownerTookInput);
    EXPECT_EQ(QStringLiteral("Version 1.0"), version);
    EXPECT_EQ(QStringLiteral("Lettersum for OS/2. A 32-bit windowed application for basic "
                             "Chaldean name-number analysis. Version 1.0. Copyright 1999 the "
                             "Lettersum authors. All rights reserved."),
              description);
    EXPECT_TRUE(okIsDefault);
    // One for each sentence of the description above, from the program name to "All rights
    // reserved."
    EXPECT_EQ(5, linesForTheDialog);
    // Closing the product information must leave its owner in place.
    EXPECT_NE(nullptr, findWindow(m_dialog));
}

TEST_F(MainDialog, TheDialogSaysWhatTheProgramIsForFromItsHelp) {
    QAccessibleInterface* dialog = QAccessible::queryAccessibleInterface(widgetOf(m_dialog));
    EXPECT_EQ(QStringLiteral("Lettersum computes the Chaldean name numbers of a text."),
              dialog->text(QAccessible::Description));
    // Its labels are the fields' own, not lines that describe the dialog.
    int labels = 0;
    for (int i = 0; i < dialog->childCount(); ++i) {
        QAccessibleInterface* child = dialog->child(i);
        // The role alone is not enough: the title bar is also presented as static text but is no
        // QLabel. An interface may also have no QObject behind it, so that is checked before the
        // cast.
        if (child->role() != QAccessible::StaticText || child->object() == nullptr ||
            qobject_cast<QLabel*>(child->object()) == nullptr) {
            continue;
        }
        ++labels;
        // Each entry pairs the labelled object with the kind of relation. Pointing at the dialog
        // would make the label one of its describing lines, as in the product information.
        for (const auto& [target, relation] : child->relations(QAccessible::Labelled)) {
            EXPECT_NE(dialog->object(), target->object());
        }
    }
    EXPECT_EQ(2, labels); // "Compound number" and "Single number"
}

} // namespace
} // namespace pm::qt::test
