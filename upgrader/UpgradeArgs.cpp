// UpgradeArgs: reading the upgrader's eight quoted arguments into their fixed fields.
#include "UpgradeArgs.h"

#include <rpc.h>
#include <string.h>

DWORD ParseDecimalArg(const char* pszText)
{
    if (pszText == NULL)
        return 0;
    const char* p = pszText;
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\v' || *p == '\f')
        ++p;
    bool bNegative = false;
    if (*p == '+' || *p == '-')
        bNegative = *p++ == '-';
    DWORD dwValue = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
        dwValue = dwValue * 10u + (DWORD)(*p - '0');
    // A sign applies after the digits are read, with unsigned wrap-around. "-1" gives 0 - 1 =
    // 0xFFFFFFFF, the same value as "4294967295".
    return bNegative ? (DWORD)(0u - dwValue) : dwValue;
}

bool IsAbsolutePath(const char* pszPath)
{
    if (pszPath == NULL)
        return false;
    const char c = pszPath[0];
    // Drive form: a letter, a colon, then a slash or backslash. "C:\x" passes, but "C:x" (relative
    // to drive C's current folder) does not.
    const bool bDrive = ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) && pszPath[1] == ':' &&
                        (pszPath[2] == '\\' || pszPath[2] == '/');
    // Network form: two backslashes followed by a server name character. "\\\\srv" passes, while a
    // third leading backslash or an empty name fails.
    const bool bUnc = pszPath[0] == '\\' && pszPath[1] == '\\' && pszPath[2] != '\0' && pszPath[2] != '\\';
    return bDrive || bUnc;
}

namespace
{
// Copies a text into a field of nSize bytes; FALSE when it does not fit with its terminating zero.
BOOL CopyField(char* pszField, size_t nSize, const char* pszText)
{
    size_t nLen = strlen(pszText);
    if (nLen >= nSize)
        return FALSE;
    memcpy(pszField, pszText, nLen + 1);
    return TRUE;
}

// The GUID text's 16 bytes in the GUID's own memory layout (first three fields little-endian).
BOOL ParseFileId(const char* pszText, char* pszFileId)
{
    // The length check accepts only the bare 36-character text, so a braced GUID of 38 characters
    // is refused.
    if (strlen(pszText) != 36)
        return FALSE;
    UUID uuid;
    if (UuidFromStringA((RPC_CSTR)pszText, &uuid) != RPC_S_OK)
        return FALSE;
    memcpy(pszFileId, &uuid, 16);
    pszFileId[16] = '\0';
    return TRUE;
}
} // namespace

BOOL ParseUpgradeArgs(int argc, char** argv, UpgradeArgs* pArgs)
{
    // Clearing first means every FALSE return below leaves the caller's structure all zero.
    memset(pArgs, 0, sizeof(*pArgs));
    if (argc < UPGRADE_ARG_COUNT || argv == NULL)
        return FALSE;
    for (int i = 1; i < UPGRADE_ARG_COUNT; ++i)
        if (argv[i] == NULL)
            return FALSE;
    // Fields are filled in a local copy and copied out only when every check has passed.
    UpgradeArgs args;
    memset(&args, 0, sizeof(args));
    if (!CopyField(args.szServerIp, sizeof(args.szServerIp), argv[1]))
        return FALSE;
    // The port is cut to 16 bits. For example, 70000 becomes 70000 − 65536 = 4464.
    args.wPort = (WORD)ParseDecimalArg(argv[2]);
    args.ConfiD = ParseDecimalArg(argv[3]);
    args.dwFilepWd = ParseDecimalArg(argv[4]);
    if (!ParseFileId(argv[5], args.szFileId))
        return FALSE;
    if (!CopyField(args.szLocalFile, sizeof(args.szLocalFile), argv[6]) || !IsAbsolutePath(args.szLocalFile))
        return FALSE;
    args.bHideCancel = (int)ParseDecimalArg(argv[7]);
    *pArgs = args;
    return TRUE;
}
