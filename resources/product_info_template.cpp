// The product-information dialog: the program's name, a description, the
// version, an OK button, the authorship line and the rights line. It has no
// title bar and no system menu; the user moves it by dragging its body. The
// version and authorship texts here are placeholders that the dialog
// procedure replaces when the dialog opens.
#include "resources/dlg.h"
#include "resources/resources.h"

namespace lettersum {

namespace {

// No title bar, system menu or buttons; the border comes from the style.
constexpr ULONG frameFlags = FCF_NOBYTEALIGN;
static_assert(frameFlags == 0x00001000);

constexpr ULONG frameStyle = WS_VISIBLE | WS_CLIPSIBLINGS | WS_SAVEBITS | FS_DLGBORDER;
constexpr ULONG groupedLineStyle = SS_TEXT | DT_CENTER | DT_VCENTER | WS_GROUP | WS_VISIBLE;
constexpr ULONG descriptionStyle = SS_TEXT | DT_CENTER | DT_WORDBREAK | WS_VISIBLE;
constexpr ULONG lineStyle = SS_TEXT | DT_CENTER | DT_VCENTER | WS_VISIBLE;
constexpr ULONG buttonStyle =
    BS_PUSHBUTTON | BS_DEFAULT | BS_NOPOINTERFOCUS | WS_GROUP | WS_VISIBLE;
static_assert(frameStyle == 0x94000080);
static_assert(groupedLineStyle == 0x80010501);
static_assert(descriptionStyle == 0x80004101);
static_assert(lineStyle == 0x80000501);
static_assert(buttonStyle == 0x80010C00);

constexpr ULONG black = 0x000000;

// No child is a tab stop; the template names no item with IDC_DATE.
// clang-format off
constexpr pm::DialogItem items[] = {
    {WC_FRAME, IDD_PRODUCTINFO, "Product information", frameStyle, 0, 0, 162, 94, {}, &frameFlags},
    {WC_STATIC, IDC_STATIC, "Lettersum for OS/2", groupedLineStyle, 1, 76, 160, 12,
     {"16.Times New Roman Bold", {}}},
    {WC_STATIC, IDC_STATIC, "A 32-bit windowed application for basic Chaldean name-number analysis.",
     descriptionStyle, 1, 53, 160, 19, {"10.Tms Rmn", black}},
    {WC_STATIC, IDC_VERSION, "Version", lineStyle, 1, 45, 160, 8, {"10.Tms Rmn", {}}},
    {WC_BUTTON, DID_OK, "OK", buttonStyle, 61, 27, 40, 12, {"9.WarpSans Bold", black}},
    {WC_STATIC, IDC_NOTICE, "Written by the Lettersum authors", groupedLineStyle, 1, 15, 160, 8,
     {"10.Tms Rmn", black}},
    {WC_STATIC, IDC_STATIC, "All rights reserved.", lineStyle, 1, 7, 160, 8, {"8.Tms Rmn", black}},
};
// clang-format on

} // namespace

pm::DialogTemplate productInfoTemplate() {
    return {IDD_PRODUCTINFO, items};
}

} // namespace lettersum
