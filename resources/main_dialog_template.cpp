// The main dialog: a group box with the entry field for the text, and a group
// box with the compound and the single number, each a right-aligned label and
// a small centred read-only field.
#include "resources/dlg.h"
#include "resources/resources.h"

namespace lettersum {

namespace {

// A minimise button but no maximise button, no sizing border, no icon and
// no window-list flag: the dialog's size is fixed, and it enters the window
// list and gets its icon by code.
constexpr ULONG frameFlags = FCF_TITLEBAR | FCF_SYSMENU | FCF_MINBUTTON | FCF_NOBYTEALIGN;
static_assert(frameFlags == 0x00001013);

// At most 255 characters; the trailing field is reserved.
constexpr ENTRYFDATA textFieldData = {12, 255, 1, 1, 0};

constexpr ULONG frameStyle = WS_VISIBLE | WS_CLIPSIBLINGS | WS_SAVEBITS | FS_DLGBORDER;
constexpr ULONG groupStyle = SS_GROUPBOX | WS_GROUP | WS_VISIBLE;
constexpr ULONG textFieldStyle = ES_LEFT | ES_AUTOSCROLL | ES_MARGIN | WS_TABSTOP | WS_VISIBLE;
constexpr ULONG labelStyle = SS_TEXT | DT_RIGHT | DT_VCENTER | WS_GROUP | WS_VISIBLE;
constexpr ULONG resultFieldStyle =
    ES_CENTER | ES_AUTOSCROLL | ES_MARGIN | ES_READONLY | WS_TABSTOP | WS_VISIBLE;
static_assert(frameStyle == 0x94000080);
static_assert(groupStyle == 0x80010002);
static_assert(textFieldStyle == 0x8002000C);
static_assert(labelStyle == 0x80010601);
static_assert(resultFieldStyle == 0x8002002D);

constexpr PCSZ boldFont = "9.WarpSans Bold";
constexpr PCSZ labelFont = "9.WarpSans";

// The compound field precedes the single field in the tab order although
// its id is the higher one.
// clang-format off
constexpr pm::DialogItem items[] = {
    {WC_FRAME, IDD_MAIN, "Lettersum for OS/2", frameStyle, 0, 0, 175, 93, {}, &frameFlags},
    {WC_STATIC, IDC_TEXT_GROUP, "Text to be analyzed", groupStyle, 7, 59, 161, 28, {boldFont, {}}},
    {WC_ENTRYFIELD, IDC_TEXT, "", textFieldStyle, 18, 67, 138, 8, {}, &textFieldData},
    {WC_STATIC, IDC_RESULT_GROUP, "Result after analysis", groupStyle, 7, 7, 161, 45, {boldFont, {}}},
    {WC_STATIC, IDC_STATIC, "Compound number", labelStyle, 45, 32, 54, 8, {labelFont, {}}},
    {WC_ENTRYFIELD, IDC_COMPOUND, "", resultFieldStyle, 104, 32, 16, 8},
    {WC_STATIC, IDC_STATIC, "Single number", labelStyle, 45, 15, 54, 8, {labelFont, {}}},
    {WC_ENTRYFIELD, IDC_SINGLE, "", resultFieldStyle, 104, 15, 16, 8},
};
// clang-format on

} // namespace

pm::DialogTemplate mainDialogTemplate() {
    return {IDD_MAIN, items};
}

} // namespace lettersum
