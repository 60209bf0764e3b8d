// The profile file on disk: opening (creating it when missing), reading,
// and replacing it with a changed copy.
//
// A change is made under an exclusive lock (flock on the file's directory,
// which the kernel drops when a process dies), applied to what is on disk
// at that moment, and lands as a whole: the new text goes to a temporary
// file beside the profile, is flushed and read back, then swapped in by a
// rename, and the directory is flushed. Any failed step leaves the old file
// as it was and removes the temporary file. Readers take no lock: they see
// the old file or the new one, never a mixture.
//
// All file access goes through fileOps(), so tests can break each step.
// Nothing here throws on file errors; only allocation can throw.
#pragma once

#include "pm/prf/profile_data.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace pm {

// The largest profile file that is read or written. The program's own
// profile is under 200 bytes; a file larger than this is no profile it
// could have written, and it is refused after reading this much and one
// byte more, so that a huge file costs neither time nor memory. A change
// that would make the text larger fails.
inline constexpr std::size_t kMaxProfileFileSize = std::size_t{1} << 20;

// Opens the profile named name, creating an empty file when there is none,
// and returns its path with symbolic links resolved. Nothing when the
// directory does not exist, the file cannot be created or read, is not a
// regular file, or is not a profile; a file that is there is only read.
std::optional<std::string> openProfileFile(const char* name);

// The profile at path as it is on disk now, or nothing when the file is
// gone, unreadable or not a profile.
std::optional<ProfileData> readProfileFile(const std::string& path);

// Applies change to the profile at path and replaces the file. False when
// any step fails or the file on disk is not a profile; the file is then
// unchanged. A missing file is treated as an empty profile.
bool updateProfileFile(const std::string& path, const std::function<void(ProfileData&)>& change);

// The temporary file a change of path is written to before it replaces it.
// Writers hold the lock while it exists, so one name serves every writer.
// The next change removes whatever has the name (one left by a crash, or a
// link planted there) and creates the file anew, so it only ever writes a
// file it made itself.
std::string profileTemporaryPath(const std::string& path);

} // namespace pm
