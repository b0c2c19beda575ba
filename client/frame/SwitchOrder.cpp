// BuildSwitchArguments: the checked, quoted arguments of the conference switch program.
#include "SwitchOrder.h"

#include <stdio.h>
#include "DataPayloads.h"

namespace
{
// One field of the switch order: text starting nOffset bytes into it, read for at most nBytes.
struct SwitchField
{
    size_t nOffset;
    size_t nBytes;
};

// In the order the switch program takes them.
const SwitchField kFields[] = {{64, 256}, {320, 64}, {512, 256}, {384, 64}, {448, 64}};

// A quote or control character (below 0x20, or 0x7F) could end the surrounding quotes or break the
// command line, so it is refused. A trailing backslash is refused too, because it would stand just
// before the closing quote. Empty text passes.
bool IsSafeArgument(const std::string& strText)
{
    for (unsigned char c : strText)
        if (c == '"' || c < 0x20 || c == 0x7F)
            return false;
    return strText.empty() || strText.back() != '\\';
}
} // namespace

// Produces "pid" then each field quoted, every one followed by a space. On a failed check
// *pstrArgs is left untouched.
bool BuildSwitchArguments(const uint8_t* pOrder, size_t nLen, unsigned long dwProcessId, std::string* pstrArgs)
{
    if (pOrder == NULL || nLen != SWITCH_CONF_BYTES)
        return false;
    char szPid[24];
    // 24 bytes hold the widest 64-bit unsigned long (20 digits), two quotes, the space and the
    // terminator.
    snprintf(szPid, sizeof(szPid), "\"%lu\" ", dwProcessId);
    std::string strArgs = szPid;
    for (const SwitchField& field : kFields)
    {
        const std::string strText = ReadBoundedText(pOrder + field.nOffset, nLen - field.nOffset, field.nBytes);
        if (!IsSafeArgument(strText))
            return false;
        strArgs += "\"" + strText + "\" ";
    }
    *pstrArgs = strArgs;
    return true;
}
