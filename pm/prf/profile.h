// The profile calls (PrfOpenProfile, PrfCloseProfile, PrfQueryProfileData,
// PrfWriteProfileData, declared in pm/pm.h) keep a table of open profiles:
// a handle stands for the resolved path of its file and nothing else, so
// every query reads the file as it is now and every write merges with it.
// This header adds what the rest of the layer and its tests may ask about
// an open profile.
#pragma once

#include "pm/api/profile.h"

#include <optional>
#include <string>

namespace pm {

// The file an open profile reads and writes (symbolic links resolved when
// it was opened), or nothing for a handle that is not open.
std::optional<std::string> profilePath(HINI hini);

} // namespace pm
