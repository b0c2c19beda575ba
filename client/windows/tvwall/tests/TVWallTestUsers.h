// A user-list record for the TV-wall tests: id, name and cameras.
#pragma once

#include <string.h>
#include "Moothub.h"

inline ConfUserInfo TVTestUser(uint16_t wID, const char* pszName, uint8_t bMask, uint8_t bCount)
{
    ConfUserInfo u = {};
    u.wUserID = wID;
    strncpy(u.szUserName, pszName, sizeof(u.szUserName) - 1);
    u.bVideoMask = bMask;
    u.bVideoCount = bCount;
    return u;
}
