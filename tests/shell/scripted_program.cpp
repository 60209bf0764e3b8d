// The program on the scripted host, as a separate executable: with no
// script, its main dialog ends as soon as it waits for input. Tests start
// it under various names and directories to see where its profile goes.
#include "pm/test/scripted_host.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
    pm::installHost(&pm::test::connectScriptedHost);
    return LettersumMain(argc, argv);
}
