// ASCII case folding for file names and other protocol text. Only A to Z
// change, whatever locale the process runs in (Qt sets the user's locale).
#pragma once

#include <string>
#include <string_view>

namespace pm {

inline std::string lowerAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

} // namespace pm
