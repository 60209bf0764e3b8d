// Writes the shared table of entry-field conversions
// (tests/pm/field_text_rows.h) as JSON, every text as its UTF-16 code units,
// so that the web site's test gives the browser the very same rows.
#include "tests/pm/field_text_rows.h"

#include <cstdio>
#include <string>

namespace {

void units(const std::u16string& text) {
    std::printf("[");
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::printf(i == 0 ? "%u" : ",%u", unsigned(text[i]));
    }
    std::printf("]");
}

} // namespace

int main() {
    using namespace pm::field_text_rows;
    std::printf("{\"text\":[");
    bool first = true;
    for (const TextRow& row : textRows()) {
        std::printf("%s{\"name\":\"%s\",\"expected\":", first ? "" : ",", row.name);
        units(row.expected);
        std::printf(",\"input\":");
        units(row.input);
        std::printf("}");
        first = false;
    }
    std::printf("],\"edit\":[");
    first = true;
    for (const EditRow& row : editRows()) {
        std::printf("%s{\"name\":\"%s\",\"expectedText\":", first ? "" : ",", row.name);
        units(row.expectedText);
        std::printf(",\"expectedCursor\":%zu,\"text\":", row.expectedCursor);
        units(row.text);
        std::printf(",\"cursor\":%zu,\"limit\":%zu}", row.cursor, row.limit);
        first = false;
    }
    std::printf("]}\n");
    return 0;
}
