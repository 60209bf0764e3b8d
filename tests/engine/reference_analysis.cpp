/*
 * Adds up the letter values of a text and reduces the sum, working on one word per call: at white
 * space it reduces the word so far and adds the result of a nested call on the rest. Depth tells
 * the outermost call from the nested ones, and only the outermost may start a second pass.
 */
#include "reference_analysis.h"

#include "engine/analysis.h"
#include "engine/letter_values.h"

namespace reference {

std::int32_t reduceNumber(std::int32_t value, std::int32_t limit, bool keepMasters) {
    while (value >= limit) {
        if (keepMasters && value < 100 && value % 11 == 0) {
            break;
        }
        value = value / 10 + value % 10;
    }
    return value;
}

std::int32_t analyseText(std::uint8_t filter, std::int32_t table, const char* text,
                         std::uint8_t mode, std::int32_t depth) {
    if (text == nullptr) {
        return -1;
    }
    for (;;) {
        std::int32_t sum = 0;
        bool split = false;
        for (const char* p = text;; ++p) {
            // Through unsigned char, codes from 0x80 up stay positive where plain char is signed.
            const std::int32_t ch = static_cast<unsigned char>(*p);
            if (ch == 0) {
                break;
            }
            if (mode != MODE_SINGLE && IsWhiteSpaceChar(ch)) {
                if (mode != MODE_COMPOUND_WHOLE) {
                    sum = reduceNumber(sum, SINGLE_LIMIT, true);
                }
                sum += analyseText(filter, table, p + 1, mode, depth + 1);
                split = true;
                break;
            }
            if ((filter == FILTER_CONSONANTS && !IsConsonant(ch)) ||
                (filter == FILTER_VOWELS && !IsVowel(ch))) {
                continue;
            }
            sum += LetterValue(ch, table);
        }

        if (mode == MODE_SINGLE) {
            return reduceNumber(sum, SINGLE_LIMIT, false);
        }
        if (mode == MODE_COMPOUND_WHOLE) {
            return reduceNumber(sum, COMPOUND_LIMIT, true);
        }
        if (depth != 0) {
            if (!split) {
                // The last word met no white space, so it has not been reduced yet.
                sum = reduceNumber(sum, SINGLE_LIMIT, true);
            }
            return reduceNumber(sum, COMPOUND_LIMIT, true);
        }
        // A total under 10 is counted again. The changed mode makes the next round return, so
        // there are at most two passes.
        if (sum >= SINGLE_LIMIT) {
            return reduceNumber(sum, COMPOUND_LIMIT, true);
        }
        // The second pass: the same text again, every word counted unreduced.
        mode = MODE_COMPOUND_WHOLE;
    }
}

} // namespace reference
