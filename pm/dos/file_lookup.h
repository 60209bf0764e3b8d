// Finding a file by a name given without regard to case, as the API's file
// names are: the file of exactly that name, else those whose names differ
// from it only in ASCII case. The answer is the same whatever order the
// directory lists its entries in: the exact name first, then the others in
// the byte order of their names.
//
// Not here: what a caller then does with the files (the help library, a
// program's icon).
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace pm {

/// The regular files in dir named `name` without regard to ASCII case, in
/// the order above; empty when there is none or dir cannot be read.
std::vector<std::filesystem::path> filesNamedIgnoringCase(const std::filesystem::path& dir,
                                                          std::string_view name);

/// The first of them; nullopt when there is none.
std::optional<std::filesystem::path> fileNamedIgnoringCase(const std::filesystem::path& dir,
                                                           std::string_view name);

} // namespace pm
