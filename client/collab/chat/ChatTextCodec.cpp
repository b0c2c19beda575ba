// CChatTextCodec: conversions of chat text between the local code page and UTF-16, with the character-form map.
#include "ChatTextCodec.h"

#include <vector>

namespace
{
// The locale passed to LCMapStringW for the simplified and traditional form maps.
const LCID CHINESE_PRC = 0x0804;
}

std::string CChatTextCodec::SystemMap(const std::string& strText, UINT nCodePage, BOOL bTraditional)
{
    // Empty text, and every failed step below, returns the input unchanged.
    if (strText.empty())
        return strText;
    // Mapped as UTF-16 text, so that lengths count characters whatever the code page.
    const int nUnits = MultiByteToWideChar(nCodePage, 0, strText.data(), (int)strText.size(), NULL, 0);
    if (nUnits <= 0)
        return strText;
    std::vector<wchar_t> src((size_t)nUnits);
    MultiByteToWideChar(nCodePage, 0, strText.data(), (int)strText.size(), src.data(), nUnits);
    const DWORD dwFlags = bTraditional ? LCMAP_TRADITIONAL_CHINESE : LCMAP_SIMPLIFIED_CHINESE;
    // The output has room for twice the input plus one. If LCMapStringW needs more than that, it
    // returns 0 and the original text is kept.
    std::vector<wchar_t> mapped(2 * (size_t)nUnits + 1);
    const int nMapped = LCMapStringW(CHINESE_PRC, dwFlags, src.data(), nUnits, mapped.data(), (int)mapped.size());
    if (nMapped <= 0)
        return strText;
    const int nBytes = WideCharToMultiByte(nCodePage, 0, mapped.data(), nMapped, NULL, 0, NULL, NULL);
    if (nBytes <= 0)
        return strText;
    std::string out((size_t)nBytes, '\0');
    WideCharToMultiByte(nCodePage, 0, mapped.data(), nMapped, &out[0], nBytes, NULL, NULL);
    return out;
}

// A code page of 0 means the system's ANSI code page.
CChatTextCodec::CChatTextCodec(UINT nCodePage, MapFn pfnMap)
    : m_nCodePage(nCodePage != 0 ? nCodePage : GetACP()), m_pfnMap(pfnMap)
{
}

std::wstring CChatTextCodec::Encode(const std::string& strAnsi) const
{
    std::string strText = strAnsi;
    // Outgoing text is mapped to traditional forms before conversion, and Decode maps incoming
    // text to simplified forms after it. Neither happens for Big5 or without a map function.
    if (m_nCodePage != BIG5_CODE_PAGE && m_pfnMap != NULL)
        strText = m_pfnMap(strText, m_nCodePage, TRUE);
    if (strText.empty())
        return std::wstring();
    // The first call only measures the size; the second fills a buffer of exactly that size.
    const int n = MultiByteToWideChar(m_nCodePage, 0, strText.data(), (int)strText.size(), NULL, 0);
    if (n <= 0)
        return std::wstring();
    std::wstring str((size_t)n, L'\0');
    MultiByteToWideChar(m_nCodePage, 0, strText.data(), (int)strText.size(), &str[0], n);
    return str;
}

std::string CChatTextCodec::Decode(const std::wstring& strUnits) const
{
    if (strUnits.empty())
        return std::string();
    const int n = WideCharToMultiByte(m_nCodePage, 0, strUnits.data(), (int)strUnits.size(), NULL, 0, NULL, NULL);
    if (n <= 0)
        return std::string();
    std::string str((size_t)n, '\0');
    WideCharToMultiByte(m_nCodePage, 0, strUnits.data(), (int)strUnits.size(), &str[0], n, NULL, NULL);
    if (m_nCodePage != BIG5_CODE_PAGE && m_pfnMap != NULL)
        str = m_pfnMap(str, m_nCodePage, FALSE);
    // The cut walks whole characters from the start. For a limit of 5 and three two-byte
    // characters, nCut goes 0, 2, 4; the next needs 6, so 4 bytes are kept.
    if (str.size() > MAX_SHOWN_BYTES)
    {
        // Cut before a lead byte whose trail byte would fall outside.
        size_t nCut = 0;
        while (nCut < str.size())
        {
            // A lead byte counts as two bytes even when it is the last byte, so a dangling lead
            // byte at the limit is dropped.
            const size_t nChar = IsDBCSLeadByteEx(m_nCodePage, (BYTE)str[nCut]) ? 2 : 1;
            if (nCut + nChar > MAX_SHOWN_BYTES)
                break;
            nCut += nChar;
        }
        str.resize(nCut);
    }
    return str;
}
