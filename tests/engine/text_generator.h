// Random texts for comparing the engine with its references: letters of both
// cases, digits, every white-space code alone and in runs, punctuation, control
// codes and the code page's upper half (0xFF among them). Seeded, so every run
// and every failure repeats.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>

class TextGenerator {
public:
    explicit TextGenerator(std::uint32_t seed) : m_random(seed) {}

    // A text of 0 to maxLength characters, none of them zero. whiteSpaceShare
    // is the chance, in percent, that a character starts a run of white space.
    std::string text(std::size_t maxLength, int whiteSpaceShare);

    // Letters only, to build words of a chosen length.
    std::string word(std::size_t length);

private:
    unsigned char anyCharacter();

    std::mt19937 m_random;
};
