// The class table: the public classes by name, and a class registered
// later created with its own procedure and class data.
#include "pm/test/scripted_host.h"
#include "pm/win/window.h"
#include "pm/win/window_class.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>

namespace {

// The name is passed on through data() as a C string, so it has to come from a null-terminated
// string and must not be a cut-out part of one.
struct PublicClass {
    pm::WindowKind expected;
    std::string_view name;
    const char* row;
};

class PublicClassTest : public testing::TestWithParam<PublicClass> {};

TEST_P(PublicClassTest, CreatesAWindowOfItsKindWithItsProcedure) {
    const PublicClass& row = GetParam();
    pm::test::ScopedPlatform platform;
    const pm::WindowClass* windowClass = pm::findWindowClass(row.name);
    ASSERT_NE(nullptr, windowClass);
    EXPECT_EQ(row.expected, windowClass->kind);
    // The window gets no control data and no owner, so each class has to manage with a bare
    // creation call.
    const HWND hwnd = WinCreateWindow(HWND_DESKTOP, row.name.data(), "", 0, 0, 0, 10, 10,
                                      NULLHANDLE, HWND_TOP, 1, nullptr, nullptr);
    const pm::Window* window = pm::findWindow(hwnd);
    ASSERT_NE(nullptr, window);
    EXPECT_EQ(row.expected, window->kind);
    // Nothing has subclassed the window yet, so the procedure in use and the one remembered from
    // its class are both the one in the class table.
    EXPECT_EQ(windowClass->procedure, window->classProcedure);
    EXPECT_EQ(windowClass->procedure, window->procedure);
}

// The row text becomes the end of the test's name, as in
// CreatesAWindowOfItsKindWithItsProcedure/Frame. GoogleTest wants these endings unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    WindowClass, PublicClassTest,
    testing::Values(PublicClass{pm::WindowKind::Frame, WC_FRAME, "Frame"},
                    PublicClass{pm::WindowKind::TitleBar, WC_TITLEBAR, "TitleBar"},
                    PublicClass{pm::WindowKind::Static, WC_STATIC, "Static"},
                    PublicClass{pm::WindowKind::EntryField, WC_ENTRYFIELD, "EntryField"},
                    PublicClass{pm::WindowKind::Button, WC_BUTTON, "Button"},
                    PublicClass{pm::WindowKind::Menu, WC_MENU, "Menu"}),
    [](const testing::TestParamInfo<PublicClass>& info) { return std::string(info.param.row); });

// What the registered class below saw.
struct Seen {
    // Counters instead of flags, so that a second call for the same window would show up as 2.
    int initialized = 0;
    const void* ctlData = nullptr;
    int creates = 0;
};
// The two probe functions are plain functions without a context argument, so what they see has to
// go through a variable at file level.
Seen seen;

// Keeps the address only and does not read through it; the test compares it with the address of
// its own variable.
void initializeProbe(pm::Window&, const void* ctlData) {
    ++seen.initialized;
    seen.ctlData = ctlData;
}

// Counts WM_CREATE and still passes it on, so the default procedure's answer decides how creation
// goes on.
MRESULT probeProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_CREATE) {
        ++seen.creates;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

TEST(WindowClassTest, ARegisteredClassGetsItsClassDataThenWmCreate) {
    pm::test::ScopedPlatform platform;
    // The record outlives a single test run, so repeated runs in one process would add up without
    // this reset.
    seen = {};
    // The probe borrows the Static kind but brings its own procedure, which shows that the
    // procedure comes from the registered entry and not from the kind.
    pm::registerWindowClass({"#probe", pm::WindowKind::Static, probeProc, initializeProbe});
    ULONG data = 42;
    const HWND hwnd = WinCreateWindow(HWND_DESKTOP, "#probe", "", 0, 0, 0, 10, 10, NULLHANDLE,
                                      HWND_TOP, 1, &data, nullptr);
    ASSERT_NE(NULLHANDLE, hwnd);
    EXPECT_EQ(1, seen.initialized);
    // Compares addresses: the caller's pointer has to arrive unchanged, and a copy of the 42 would
    // not do.
    EXPECT_EQ(&data, seen.ctlData);
    EXPECT_EQ(1, seen.creates);
    EXPECT_EQ(probeProc, pm::findWindow(hwnd)->classProcedure);
    EXPECT_EQ(nullptr, pm::findWindowClass("#not registered"));
}

} // namespace
