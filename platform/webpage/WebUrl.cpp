// Addresses: scheme checks, http address parsing, relative resolution, request targets.
#include "WebUrl.h"

#include <windows.h>

namespace
{

bool IsAlpha(wchar_t c)
{
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z');
}

bool IsDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

// Only ASCII letters are folded, so other characters stay as they are. Scheme and host comparisons
// in this file therefore match "HTTP" and "Example.COM" but nothing outside A to Z.
std::wstring Lower(std::wstring s)
{
    for (wchar_t& c : s)
        if (c >= L'A' && c <= L'Z')
            c = wchar_t(c - L'A' + L'a');
    return s;
}

// The length of a scheme at the start ("http" of "http:..."); 0 when the text does not start with one.
size_t SchemeLength(const std::wstring& s)
{
    if (s.empty() || !IsAlpha(s[0]))
        return 0;
    size_t i = 1;
    while (i < s.size() && (IsAlpha(s[i]) || IsDigit(s[i]) || s[i] == L'+' || s[i] == L'-' || s[i] == L'.'))
        ++i;
    return i < s.size() && s[i] == L':' ? i : 0;
}

// Removes "." and ".." steps from an absolute path (the query untouched).
std::wstring RemoveDotSteps(const std::wstring& strPath)
{
    // Only the part before the first '?' is split into steps; the query in rest is appended
    // unchanged. This keeps "/../" inside a query value from being treated as a path step.
    size_t q = strPath.find_first_of(L"?");
    std::wstring path = strPath.substr(0, q), rest = q == std::wstring::npos ? L"" : strPath.substr(q);
    std::wstring out;
    size_t pos = 0;
    while (pos < path.size())
    {
        // Each step runs from one '/' up to the next, so it carries its leading slash: "/a/b/../c"
        // gives "/a", "/b", "/.." and "/c". The search starts at pos + 1 so the step's own slash
        // is skipped. The path is expected to start with '/', as it does for every caller here.
        size_t next = path.find(L'/', pos + 1);
        std::wstring step = path.substr(pos, next == std::wstring::npos ? std::wstring::npos : next - pos);
        if (step == L"/." || step == L"/..")
        {
            if (step == L"/..")
            {
                // A "/.." drops the last step written so far: "/a/b" becomes "/a". At the root out
                // is empty, find_last_of returns npos and out stays empty, so extra ".." steps
                // cannot climb above "/". For example, "../../../../top.html" from "/a/b/" ends as
                // "/top.html".
                size_t last = out.find_last_of(L'/');
                out.resize(last == std::wstring::npos ? 0 : last);
            }
            // A final "." or ".." still names a directory, so a trailing slash is kept: "/a/b/.."
            // becomes "/a/".
            if (next == std::wstring::npos)
                out += L'/';
        }
        else
            out += step;
        if (next == std::wstring::npos)
            break;
        pos = next;
    }
    // A path made only of ".." steps, or an empty one, comes out as the root "/".
    if (out.empty())
        out = L"/";
    return out + rest;
}

} // namespace

std::wstring NormalizeAddress(const std::wstring& strText)
{
    // Blank text, or text that is only whitespace, gives an empty address; the trimming uses the
    // same four whitespace characters as ResolveUrl.
    size_t b = strText.find_first_not_of(L" \t\r\n");
    if (b == std::wstring::npos)
        return std::wstring();
    size_t e = strText.find_last_not_of(L" \t\r\n");
    std::wstring s = strText.substr(b, e - b + 1);
    size_t n = SchemeLength(s);
    // "localhost:8080/x" has a port, not a scheme; "C:\x" is a drive, which stays as it is (and is refused).
    bool bPortAfter = n > 0 && n + 1 < s.size() && IsDigit(s[n + 1]);
    if (n == 1 || (n > 0 && !bPortAfter))
        return s;
    if (s.compare(0, 2, L"\\\\") == 0)
        return s;
    return L"http://" + s;
}

std::wstring SchemeOf(const std::wstring& strUrl)
{
    return Lower(strUrl.substr(0, SchemeLength(strUrl)));
}

bool ParseHttpUrl(const std::wstring& strUrl, WebUrl& url, std::wstring& strWhy)
{
    std::wstring strScheme = SchemeOf(strUrl);
    if (strScheme != L"http")
    {
        strWhy = strScheme.empty() ? L"the address has no scheme"
                                   : L"addresses of the scheme \"" + strScheme + L"\" are not opened";
        return false;
    }
    // "http:" must be followed directly by "//", so "http:host" is refused. The authority is then
    // read from character 7 on.
    if (strUrl.compare(4, 3, L"://") != 0)
    {
        strWhy = L"the address has no host";
        return false;
    }
    size_t hostStart = 7;
    size_t hostEnd = strUrl.find_first_of(L"/?#", hostStart);
    std::wstring authority = strUrl.substr(hostStart, hostEnd == std::wstring::npos ? std::wstring::npos
                                                                                   : hostEnd - hostStart);
    // Any '@' in the authority refuses the address. This covers a user name, a password, or both.
    if (authority.find(L'@') != std::wstring::npos)
    {
        strWhy = L"addresses with a user name are not opened";
        return false;
    }
    size_t colon = authority.find(L':');
    url.strHost = Lower(authority.substr(0, colon));
    url.wPort = 80;
    if (colon != std::wstring::npos)
    {
        std::wstring port = authority.substr(colon + 1);
        // n is checked before each multiply and stays at or under 65535. So n * 10 + 9 cannot
        // overflow. Any non-digit, or a value that grew past the range, sets n to 70000, which the
        // check below refuses. For example, "8a" stops at 'a' and "70000" stops at its last digit.
        unsigned long n = 0;
        for (wchar_t c : port)
        {
            if (!IsDigit(c) || n > 65535)
            {
                n = 70000;
                break;
            }
            n = n * 10 + unsigned(c - L'0');
        }
        // Port 0, an empty port and anything above 65535 are refused. Only 1 to 65535 reach wPort.
        if (port.empty() || n == 0 || n > 65535)
        {
            strWhy = L"the port of the address is not valid";
            return false;
        }
        url.wPort = (unsigned short)n;
    }
    if (url.strHost.empty())
    {
        strWhy = L"the address has no host";
        return false;
    }
    // Host characters are limited to letters, digits, '.', '-' and '_'. A space ("ho st"),
    // brackets or a '%' refuse the address.
    for (wchar_t c : url.strHost)
        if (!(IsAlpha(c) || IsDigit(c) || c == L'.' || c == L'-' || c == L'_'))
        {
            strWhy = L"the host name of the address is not valid";
            return false;
        }
    // Without anything after the host, the path is "/". Otherwise the fragment is cut here and a
    // leading '/' is added when the rest starts with '?' or '#'.
    std::wstring path = hostEnd == std::wstring::npos ? L"/" : strUrl.substr(hostEnd);
    size_t hash = path.find(L'#');
    if (hash != std::wstring::npos)
        path.resize(hash);
    if (path.empty() || path[0] != L'/')
        path = L"/" + path;
    url.strPath = path;
    return true;
}

std::wstring OriginOf(const WebUrl& url)
{
    std::wstring s = L"http://" + url.strHost;
    if (url.wPort != 80)
        s += L":" + std::to_wstring(url.wPort);
    return s;
}

std::wstring ResolveUrl(const std::wstring& strBase, const std::wstring& strRefIn)
{
    size_t b = strRefIn.find_first_not_of(L" \t\r\n");
    std::wstring strRef = b == std::wstring::npos ? L"" : strRefIn.substr(b, strRefIn.find_last_not_of(L" \t\r\n") - b + 1);
    if (SchemeLength(strRef) > 0)
        return strRef;
    WebUrl base;
    std::wstring why;
    // Relative references need an http base. Against any other base the trimmed reference comes
    // back unresolved.
    if (!ParseHttpUrl(strBase, base, why))
        return strRef;
    std::wstring origin = OriginOf(base);
    if (strRef.compare(0, 2, L"//") == 0)
        return L"http:" + strRef;
    // An empty or all-blank reference means the page itself, with the base's fragment kept.
    if (strRef.empty())
        return strBase;
    // A fragment replaces only the base's fragment, if any; the path and query stay. "#part"
    // against ".../page.html?q=1" gives ".../page.html?q=1#part".
    if (strRef[0] == L'#')
    {
        size_t hash = strBase.find(L'#');
        return strBase.substr(0, hash) + strRef;
    }
    if (strRef[0] == L'/')
        return origin + RemoveDotSteps(strRef);
    std::wstring basePath = base.strPath;
    // A query-only reference keeps the base path and swaps the query; dot steps are not removed
    // here.
    if (strRef[0] == L'?')
        return origin + basePath.substr(0, basePath.find(L'?')) + strRef;
    basePath = basePath.substr(0, basePath.find(L'?'));
    // The base path is cut just after its last '/': "/a/b/page.html" becomes "/a/b/". The
    // reference is then joined to it and its dot steps are removed.
    basePath = basePath.substr(0, basePath.find_last_of(L'/') + 1);
    return origin + RemoveDotSteps(basePath + strRef);
}

std::string RequestTarget(const std::wstring& strPath)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string utf8;
    // The first call only measures the UTF-8 length. For an empty path it returns 0, utf8 stays
    // empty and so does the result.
    int n = WideCharToMultiByte(CP_UTF8, 0, strPath.c_str(), int(strPath.size()), NULL, 0, NULL, NULL);
    if (n > 0)
    {
        utf8.resize(size_t(n));
        WideCharToMultiByte(CP_UTF8, 0, strPath.c_str(), int(strPath.size()), &utf8[0], n, NULL, NULL);
    }
    std::string out;
    for (char ch : utf8)
    {
        unsigned char u = (unsigned char)ch;
        // Only bytes 0x21 to 0x7E are written as they are. Space, control characters, 0x7F and
        // every UTF-8 byte of a non-ASCII character become %XX with upper-case hex. For example,
        // CR LF becomes "%0D%0A", so a path cannot end the request line. '%' itself is kept, so
        // escapes already in the path pass through unchanged.
        if (u > 0x20 && u < 0x7f)
            out += ch;
        else
        {
            out += '%';
            out += kHex[u >> 4];
            out += kHex[u & 15];
        }
    }
    return out;
}
