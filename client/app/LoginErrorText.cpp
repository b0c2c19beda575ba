// The texts shown for the result codes of a conference login.
#include "LoginErrorText.h"

#include "LangText.h"

namespace
{
struct CodeKey
{
    int nCode;
    const char* pszKey;
};

const CodeKey s_keys[] = {
    {-1, "IDS_MES44"},     {-2, "IDS_MES45"},     {0x1000, "IDS_MES22"}, {0x1002, "IDS_MES23"},
    {0x1004, "IDS_MES24"}, {0x1006, "IDS_MES25"}, {0x1008, "IDS_MES26"}, {0x100A, "IDS_MES85"},
    {0x1012, "IDS_MES27"}, {0x1014, "IDS_MES28"}, {0x1016, "IDS_MES29"}, {0x1018, "IDS_MES30"},
    {0x8001, "IDS_MES31"}, {0x8002, "IDS_MES32"}, {0x8003, "IDS_MES33"}, {0x8005, "IDS_MES34"},
    {0x8007, "IDS_MES35"}, {0x8009, "IDS_MES36"}, {0x800B, "IDS_MES37"}, {0x800D, "IDS_MES38"},
    {0x800F, "IDS_MES39"}, {0x8011, "IDS_MES40"}, {0x8013, "IDS_MES86"},
};
} // namespace

// Linear search over the table; any code not listed maps to IDS_MES41.
const char* LoginErrorKey(int nCode)
{
    for (const CodeKey& entry : s_keys)
        if (entry.nCode == nCode)
            return entry.pszKey;
    return "IDS_MES41";
}

CString LoginErrorText(int nCode, int nSeconds)
{
    CString strText = GetLangString(LoginErrorKey(nCode));
    // Only code 0x1000 takes a time, and only when IsIntegerFormat accepts its text for two
    // integers; the low 16 bits of nSeconds give minutes and seconds, e.g. 125 gives 2 and 5.
    if (nCode == 0x1000 && IsIntegerFormat(strText, 2))
    {
        int nLeft = nSeconds & 0xFFFF;
        // A copy serves as the format because Format writes into strText itself.
        CString strFormat = strText;
        strText.Format(strFormat, nLeft / 60, nLeft % 60);
    }
    return strText;
}
