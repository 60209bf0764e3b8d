// The process code page and its conversion to and from UTF-8.
//
// Window texts inside the layer are 8-bit strings in the process code page;
// hosts speak Unicode. These functions convert at that boundary. The only
// code page supported is 850 (Western European), which is also the code page
// a process has before it selects one. Codes 0x00 to 0x7F are ASCII; the
// table gives every one of the 256 codes a Unicode character, so every
// code-page string converts to UTF-8 and back unchanged.
//
// Not here: selecting the code page (DosSetProcessCp in pm/dos/kernel.h).
#pragma once

#include <string>
#include <string_view>

namespace pm {

/// Converts UTF-8 to the process code page. Characters the code page cannot
/// represent, and bytes that are not valid UTF-8, are dropped.
std::string processCpFromUtf8(std::string_view utf8);

/// Converts a process code-page string to UTF-8.
std::string utf8FromProcessCp(std::string_view text);

/// True when the bytes are well-formed UTF-8 (no overlong forms, no
/// surrogates, nothing above U+10FFFF).
bool isValidUtf8(std::string_view text);

/// True when the process code page has a code for the character.
bool isRepresentable(char32_t c);

/// The Unicode character of one code-page byte.
char32_t unicodeFromProcessCp(unsigned char code);

/// The code-page byte of a character; false when it has none.
bool processCpFromUnicode(char32_t c, unsigned char& code);

} // namespace pm
