// The program on the scripted host, as a separate executable: with no
// script, its main dialog ends as soon as it waits for input. Tests start
// it under various names and directories to see where its profile goes.
#include "shell/startup.h"

int main(int argc, char** argv) {
    return LettersumMain(argc, argv);
}
