// Prints the compound and the single number of its argument, one per line,
// as the main dialog computes them: the end-to-end test's expected values
// come from the engine itself, not from a table of its own.
#include "engine/analysis.h"
#include "engine/letter_values.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s TEXT\n", argv[0]);
        return 2;
    }
    std::printf("%d\n%d\n",
                AnalyseText(FILTER_ALL, LETTER_TABLE_CHALDEAN, argv[1], MODE_COMPOUND, 0),
                AnalyseText(FILTER_ALL, LETTER_TABLE_CHALDEAN, argv[1], MODE_SINGLE, 0));
    return 0;
}
