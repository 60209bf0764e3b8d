// The profile API: opening a profile file and reading and writing its
// data by application and key.
#pragma once

#include "pm/api/base.h"

// Profiles.
HINI PrfOpenProfile(HAB hab, PCSZ pszFileName);
BOOL PrfCloseProfile(HINI hini);
BOOL PrfQueryProfileData(HINI hini, PCSZ pszApp, PCSZ pszKey, PVOID pBuffer,
                         PULONG pulBufferLength);
BOOL PrfWriteProfileData(HINI hini, PCSZ pszApp, PCSZ pszKey, const void* pData,
                         ULONG cchDataLength);
