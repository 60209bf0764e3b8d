// The help window shows its panel as formatted text: a heading, paragraphs,
// a list for the list items, emphasis in italics.
#include "pm/help/help_manager.h"
#include "pm/qt/help_text_view.h"
#include "qt_test_support.h"
#include "resources/dlg.h"

#include <QTextBrowser>
#include <QTextDocument>

namespace pm::qt::test {
namespace {

TEST(HelpPanelHtml, FormatsHeadingParagraphsListsAndEmphasis) {
    HelpPanel panel;
    panel.id = 7;
    panel.title = "Tips & tricks";
    panel.blocks = {
        {HelpBlockKind::Paragraph, {{"Type a ", false}, {"name", true}, {" <here>.", false}}},
        {HelpBlockKind::ListItem, {{"one", false}}},
        {HelpBlockKind::ListItem, {{"two", true}}},
        {HelpBlockKind::Paragraph, {{"End.", false}}},
    };
    EXPECT_EQ(QStringLiteral("<h3>Tips &amp; tricks</h3><p>Type a <em>name</em> &lt;here&gt;.</p>"
                             "<ul><li>one</li><li><em>two</em></li></ul><p>End.</p>"),
              helpPanelHtml(panel));
}

class HelpWindow : public QtHostTest {};

TEST_F(HelpWindow, ShowsThePanelFormatted) {
    const HWND dialog = loadDialog(kControlsDialog);
    CHAR title[] = "App Help";
    CHAR library[] = "APP.HLP";
    HELPINIT init{};
    init.cb = sizeof init;
    init.phtHelpTable = HelpTableFromResourceId(HELP_TABLE);
    init.pszHelpWindowTitle = title;
    init.pszHelpLibraryName = library;
    const HWND help = WinCreateHelpInstance(m_hab, &init);
    ASSERT_NE(NULLHANDLE, help);
    ASSERT_EQ(0u, init.ulReturnCode) << "APP.HLP lies beside the test program";
    ASSERT_TRUE(WinAssociateHelpInstance(help, dialog));
    ASSERT_EQ(0u, LONGFROMMR(WinSendMsg(help, HM_DISPLAY_HELP, MPFROMLONG(2100),
                                        MPFROMSHORT(HM_RESOURCEID))));
    pump();
    const HWND window = helpWindowOf(help);
    ASSERT_NE(NULLHANDLE, window);
    auto* text = viewOf<HelpTextView>(item(window, kHelpTextId));
    ASSERT_NE(nullptr, text);
    EXPECT_TRUE(text->isVisible());
    const HelpPanel* panel = helpPanelForWindow(window);
    ASSERT_NE(nullptr, panel);
    EXPECT_EQ(QString::fromStdString(panel->title),
              text->document()->toPlainText().section(u'\n', 0, 0));
    const QString html = text->toHtml();
    EXPECT_TRUE(html.contains(QStringLiteral("<li"))); // panel 2100 lists the letter values
    EXPECT_TRUE(html.contains(QStringLiteral("italic")));
    WinDestroyHelpInstance(help);
    pump();
    EXPECT_EQ(nullptr, findWindow(window));
}

} // namespace
} // namespace pm::qt::test
