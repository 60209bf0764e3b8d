// The main of the GoogleTest programs that run on the scripted host: it
// installs the scripted host, so every WinInitialize of a test connects to
// it, then runs the tests. Not here: any set-up of the host's screen or
// script, which each test (or ScopedPlatform) makes for itself.
#include "pm/test/scripted_host.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    pm::installHost(&pm::test::connectScriptedHost);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
