// The program's entry point; everything else lives in the shell library so
// that tests can run it in-process on the scripted host.
#include "shell/startup.h"

int main(int argc, char** argv) {
    return LettersumMain(argc, argv);
}
