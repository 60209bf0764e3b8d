/*
 * Implements the profile calls on a table that maps handles to resolved paths. Opening has the
 * store check or create the file, then records its path; a query fetches the path, parses the
 * whole file and copies out one value; a write passes the store a change to apply to the file's
 * current contents. The mutex covers the table and the handle counter but not the file access, so
 * closing a handle does not stop a call that has already fetched its path.
 */
#include "pm/prf/profile.h"

#include "pm/prf/profile_store.h"

#include <cstring>
#include <map>
#include <mutex>
#include <span>
#include <string_view>

namespace pm {

namespace {

std::mutex g_mutex;
std::map<HINI, std::string> g_profiles;
HINI g_nextHandle = 1;

// Opening the same file twice gives two independent handles; closing one leaves the other usable.
HINI addProfile(std::string path) {
    std::lock_guard lock(g_mutex);
    HINI handle = NULLHANDLE;
    // Handles are not reused while open; after a wrap-around the counter
    // skips zero and the handles still in use.
    do {
        handle = g_nextHandle++;
    } while (handle == NULLHANDLE || g_profiles.contains(handle));
    g_profiles.emplace(handle, std::move(path));
    return handle;
}

} // namespace

// Returns a copy, which stays usable after the lock is released even if the handle is closed
// meanwhile.
std::optional<std::string> profilePath(HINI hini) {
    std::lock_guard lock(g_mutex);
    auto found = g_profiles.find(hini);
    if (found == g_profiles.end()) {
        return std::nullopt;
    }
    return found->second;
}

} // namespace pm

// The HAB is not examined: a profile does not belong to an anchor block.
HINI PrfOpenProfile(HAB, PCSZ pszFileName) {
    try {
        auto path = pm::openProfileFile(pszFileName);
        return path ? pm::addProfile(std::move(*path)) : NULLHANDLE;
    } catch (...) {
        return NULLHANDLE;
    }
}

BOOL PrfCloseProfile(HINI hini) {
    std::lock_guard lock(pm::g_mutex);
    return pm::g_profiles.erase(hini) != 0 ? TRUE : FALSE;
}

BOOL PrfQueryProfileData(HINI hini, PCSZ pszApp, PCSZ pszKey, PVOID pBuffer,
                         PULONG pulBufferLength) {
    if (pszApp == nullptr || pszKey == nullptr || pBuffer == nullptr ||
        pulBufferLength == nullptr) {
        return FALSE;
    }
    try {
        auto path = pm::profilePath(hini);
        if (!path) {
            return FALSE;
        }
        // Read afresh each time: another process may have written since.
        auto profile = pm::readProfileFile(*path);
        if (!profile) {
            return FALSE;
        }
        const pm::ProfileValue* value = profile->find(pszApp, pszKey);
        if (value == nullptr) {
            return FALSE;
        }
        // A longer value is cut and still counts as success: 10 stored bytes and room for 4
        // deliver 4 and report 4. Sizes are compared before the cast, so it cannot lose bits.
        ULONG delivered =
            value->size() < *pulBufferLength ? static_cast<ULONG>(value->size()) : *pulBufferLength;
        if (delivered != 0) {
            std::memcpy(pBuffer, value->data(), delivered);
        }
        *pulBufferLength = delivered;
        return TRUE;
    } catch (...) {
        return FALSE;
    }
}

BOOL PrfWriteProfileData(HINI hini, PCSZ pszApp, PCSZ pszKey, const void* pData,
                         ULONG cchDataLength) {
    if (pszApp == nullptr || pszKey == nullptr || (pData == nullptr && cchDataLength != 0)) {
        return FALSE;
    }
    try {
        auto path = pm::profilePath(hini);
        if (!path) {
            return FALSE;
        }
        // With length zero the span stays empty: the key is stored with an empty value, not
        // removed.
        std::span<const std::uint8_t> value;
        if (cchDataLength != 0) {
            value = {static_cast<const std::uint8_t*>(pData), cchDataLength};
        }
        std::string_view application(pszApp);
        std::string_view key(pszKey);
        bool written = pm::updateProfileFile(
            *path, [&](pm::ProfileData& profile) { profile.set(application, key, value); });
        return written ? TRUE : FALSE;
    } catch (...) {
        return FALSE;
    }
}
