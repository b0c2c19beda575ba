// MakeSafeFileName: a name from outside (a user's name, a window title) made fit to be one file name.
#include "SafeFileName.h"

#include <string.h>
#include <string>

namespace
{
bool IsReservedDevice(const CString& strName)
{
    // Windows opens the device for these names, whatever the extension.
    CString strBase = strName;
    int nDot = strBase.Find('.');
    if (nDot >= 0)
        strBase = strBase.Left(nDot);
    strBase.TrimRight(" ");
    strBase.MakeUpper();
    static const char* const kNames[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
    for (const char* p : kNames)
        if (strBase == p)
            return true;
    if (strBase.GetLength() == 4 && (strBase.Left(3) == "COM" || strBase.Left(3) == "LPT") &&
        strBase[3] >= '0' && strBase[3] <= '9')
        return true;
    return false;
}
} // namespace

CString MakeSafeFileName(const char* pszName)
{
    std::string s = pszName ? pszName : "";
    std::string out;
    out.reserve(s.size());
    bool bLeading = true;
    for (size_t i = 0; i < s.size(); ++i)
    {
        unsigned char c = (unsigned char)s[i];
        if (IsDBCSLeadByte(c) && i + 1 < s.size())
        {
            // A double-byte character: its trail byte may look like '\' or '|' and is not one.
            out += s[i];
            out += s[++i];
            bLeading = false;
            continue;
        }
        bool bBad = c < 0x20 || c == 0x7F || strchr("\\/:*?\"<>|", c) != NULL || (bLeading && c == '.');
        if (c != '.')
            bLeading = false;
        out += bBad ? '_' : (char)c;
    }
    // Windows drops trailing dots and blanks, which would make two names one.
    for (size_t n = out.size(); n > 0 && (out[n - 1] == '.' || out[n - 1] == ' '); --n)
        out[n - 1] = '_';
    CString strOut(out.c_str());
    if (strOut.IsEmpty())
        strOut = "_";
    else if (IsReservedDevice(strOut))
        strOut = "_" + strOut;
    return strOut;
}
