// Code page detection and conversion of page bytes.
#include "TextDecode.h"

#include <ctype.h>
#include <string.h>

namespace
{

struct CharsetName
{
    const char* pszName;
    UINT nCodePage;
};
const CharsetName kCharsets[] = {
    {"utf-8", CP_UTF8},      {"utf8", CP_UTF8},         {"gbk", 936},         {"gb2312", 936},
    {"x-gbk", 936},          {"cp936", 936},            {"gb18030", 54936},   {"big5", 950},
    {"iso-8859-1", 1252},    {"latin1", 1252},          {"windows-1252", 1252}, {"us-ascii", 1252},
    {"ascii", 1252},         {"shift_jis", 932},        {"euc-kr", 949},      {"windows-1251", 1251},
};

// Lowers ASCII only: bytes outside A-Z, including those of multibyte text, pass through unchanged.
std::string Lower(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return s;
}

// The charset named after "charset=" in a text (quotes and blanks skipped); empty when none.
std::string CharsetAfter(const std::string& strLower, size_t from, size_t to)
{
    // A "charset" only counts if it starts before to, so the search inside one meta tag does not
    // pick up a later tag's declaration.
    size_t pos = strLower.find("charset", from);
    if (pos == std::string::npos || pos >= to)
        return std::string();
    // 7 is the length of "charset". Blanks and '=' are skipped, then opening quotes, so `charset =
    // "gbk"` and `charset='gbk'` both yield gbk.
    pos += 7;
    while (pos < strLower.size() && (strLower[pos] == ' ' || strLower[pos] == '='))
        ++pos;
    while (pos < strLower.size() && (strLower[pos] == '"' || strLower[pos] == '\''))
        ++pos;
    size_t end = pos;
    // The name ends at the first character that is not a letter, digit, '-', '_' or ':', so a
    // closing quote, ';', blank or '>' ends it.
    while (end < strLower.size() && (isalnum((unsigned char)strLower[end]) || strLower[end] == '-' ||
                                     strLower[end] == '_' || strLower[end] == ':'))
        ++end;
    return strLower.substr(pos, end - pos);
}

bool IsValidUtf8(const std::string& s)
{
    // With MB_ERR_INVALID_CHARS the size query returns 0 on any invalid sequence, so a positive
    // count means everything decodes. Empty input also gives 0, which is why DetectCodePage tests
    // for empty first.
    return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, s.data(), int(s.size()), NULL, 0) > 0;
}

} // namespace

// The name must match an entry of kCharsets exactly after lowering. Unlisted aliases give 0, which
// callers treat as no answer.
UINT CodePageOfCharset(const std::string& strCharset)
{
    std::string lower = Lower(strCharset);
    for (const CharsetName& c : kCharsets)
        if (lower == c.pszName)
            return c.nCodePage;
    return 0;
}

UINT DetectCodePage(const std::string& strBytes, const std::string& strContentType)
{
    std::string type = Lower(strContentType);
    // The content type's charset wins over anything in the bytes. An unknown name there falls
    // through to the page's own declarations.
    if (UINT n = CodePageOfCharset(CharsetAfter(type, 0, type.size())))
        return n;
    // A meta declaration within the first bytes, in either form (charset="x" or content="...; charset=x").
    std::string head = Lower(strBytes.substr(0, 2048));
    size_t pos = 0;
    while ((pos = head.find("<meta", pos)) != std::string::npos)
    {
        size_t end = head.find('>', pos);
        if (end == std::string::npos)
            end = head.size();
        if (UINT n = CodePageOfCharset(CharsetAfter(head, pos, end)))
            return n;
        // The next search starts at this tag's '>'. When there is no '>', end is head.size(), so
        // the next find fails and the loop ends.
        pos = end;
    }
    if (strBytes.size() >= 3 && memcmp(strBytes.data(), "\xEF\xBB\xBF", 3) == 0)
        return CP_UTF8;
    // Only the first 64 KiB are checked. Empty bytes are taken as UTF-8.
    if (strBytes.empty() || IsValidUtf8(strBytes.substr(0, 64 * 1024)))
        return CP_UTF8;
    return 936;
}

std::wstring DecodeText(const std::string& strBytes, UINT nCodePage)
{
    std::string bytes = strBytes;
    // The mark is dropped only for UTF-8. With any other code page its three bytes are decoded as
    // ordinary characters.
    if (nCodePage == CP_UTF8 && bytes.size() >= 3 && memcmp(bytes.data(), "\xEF\xBB\xBF", 3) == 0)
        bytes.erase(0, 3);
    std::wstring out;
    if (bytes.empty())
        return out;
    int n = MultiByteToWideChar(nCodePage, 0, bytes.data(), int(bytes.size()), NULL, 0);
    // A zero size means the conversion failed, for example for a code page this system lacks. 1252
    // is then retried.
    if (n <= 0)
    {
        nCodePage = 1252; // an unknown code page on this system: at least the ASCII part shows
        n = MultiByteToWideChar(nCodePage, 0, bytes.data(), int(bytes.size()), NULL, 0);
    }
    if (n <= 0)
        return out;
    out.resize(size_t(n));
    MultiByteToWideChar(nCodePage, 0, bytes.data(), int(bytes.size()), &out[0], n);
    // Zero characters are removed, so the result never holds a NUL even when the bytes did.
    std::wstring clean;
    clean.reserve(out.size());
    for (wchar_t c : out)
        if (c != 0)
            clean += c;
    return clean;
}

std::string EncodeText(const std::wstring& strText, UINT nCodePage)
{
    std::string out;
    if (strText.empty())
        return out;
    // The first call measures the size and the second converts. No default character is passed, so
    // characters the code page lacks become the system's default character.
    int n = WideCharToMultiByte(nCodePage, 0, strText.c_str(), int(strText.size()), NULL, 0, NULL, NULL);
    // When the conversion fails the result is empty.
    if (n <= 0)
        return out;
    out.resize(size_t(n));
    WideCharToMultiByte(nCodePage, 0, strText.c_str(), int(strText.size()), &out[0], n, NULL, NULL);
    return out;
}
