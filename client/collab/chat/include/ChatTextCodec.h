// CChatTextCodec: chat text between the local ANSI code page and UTF-16 on the wire, in the character forms of
// each side's code page (traditional forms on the wire, simplified forms shown outside code page 950).
#pragma once

#include <windows.h>
#include <string>

class CChatTextCodec
{
public:
    // Maps Chinese characters of an ANSI text to traditional (TRUE) or simplified forms; the system's
    // LCMapString by default (which leaves the text unchanged under Wine), a table in tests.
    typedef std::string (*MapFn)(const std::string& strText, UINT nCodePage, BOOL bTraditional);
    static std::string SystemMap(const std::string& strText, UINT nCodePage, BOOL bTraditional);

    enum
    {
        BIG5_CODE_PAGE = 950,
        MAX_SHOWN_BYTES = 2047, // a received text is shown in at most this many bytes
    };

    // nCodePage 0: the system's ANSI code page.
    explicit CChatTextCodec(UINT nCodePage = 0, MapFn pfnMap = SystemMap);

    // The typed text as UTF-16 units without the terminator (mapped to traditional forms unless the code page
    // is 950).
    std::wstring Encode(const std::string& strAnsi) const;
    // A received text in the local code page (mapped to simplified forms unless the code page is 950), cut on
    // a character boundary to MAX_SHOWN_BYTES.
    std::string Decode(const std::wstring& strUnits) const;

    UINT GetCodePage() const { return m_nCodePage; }

private:
    UINT m_nCodePage;
    MapFn m_pfnMap;
};
