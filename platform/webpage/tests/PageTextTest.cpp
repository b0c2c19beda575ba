// Addresses, code pages and the HTML parser: what a page's bytes become before anything is drawn.
#include <winsock2.h>

#include <gtest/gtest.h>

#include "HtmlParser.h"
#include "TextDecode.h"
#include "WebUrl.h"

TEST(WebUrl, TypedAddressesAreNormalized)
{
    struct Case
    {
        const wchar_t* pszTyped;
        const wchar_t* pszAddress;
    } cases[] = {
        {L"  http://127.0.0.1:8080/a  ", L"http://127.0.0.1:8080/a"},
        {L"127.0.0.1:8080/a", L"http://127.0.0.1:8080/a"},
        {L"localhost:80", L"http://localhost:80"},
        {L"www.example.com/x", L"http://www.example.com/x"},
        {L"about:blank", L"about:blank"},
        {L"javascript:alert(1)", L"javascript:alert(1)"},
        {L"C:\\Windows\\win.ini", L"C:\\Windows\\win.ini"},
        {L"\\\\server\\share", L"\\\\server\\share"},
        {L"", L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::wstring(c.pszAddress), NormalizeAddress(c.pszTyped)) << c.pszTyped;
}

TEST(WebUrl, OnlyPlainHttpAddressesAreTakenApart)
{
    struct Case
    {
        const wchar_t* pszUrl;
        bool bOk;
        const wchar_t* pszHost;
        int nPort;
        const wchar_t* pszPath;
    } cases[] = {
        {L"http://127.0.0.1:8080/a/b?x=1#frag", true, L"127.0.0.1", 8080, L"/a/b?x=1"},
        {L"HTTP://Example.COM", true, L"example.com", 80, L"/"},
        {L"http://host?q", true, L"host", 80, L"/?q"},
        {L"https://example.com/", false, L"", 0, L""},
        {L"file:///C:/Windows/win.ini", false, L"", 0, L""},
        {L"javascript:alert(1)", false, L"", 0, L""},
        {L"res://ieframe.dll/x", false, L"", 0, L""},
        {L"ftp://example.com/", false, L"", 0, L""},
        {L"C:\\x", false, L"", 0, L""},
        {L"http://user:pw@host/", false, L"", 0, L""},
        {L"http://host:0/", false, L"", 0, L""},
        {L"http://host:70000/", false, L"", 0, L""},
        {L"http://host:8a/", false, L"", 0, L""},
        {L"http:///path", false, L"", 0, L""},
        {L"http://ho st/", false, L"", 0, L""},
        {L"http:host", false, L"", 0, L""},
    };
    for (const Case& c : cases)
    {
        WebUrl url;
        std::wstring why;
        EXPECT_EQ(c.bOk, ParseHttpUrl(c.pszUrl, url, why)) << c.pszUrl;
        if (c.bOk)
        {
            EXPECT_EQ(std::wstring(c.pszHost), url.strHost);
            EXPECT_EQ(c.nPort, url.wPort);
            EXPECT_EQ(std::wstring(c.pszPath), url.strPath);
        }
        else
            EXPECT_FALSE(why.empty()) << c.pszUrl;
    }
}

TEST(WebUrl, LinksResolveAgainstTheirPage)
{
    // The base has a port, a directory path and a query. Each case shows which parts of it a kind
    // of reference keeps: all of them for "#part", the path for "?other", the directory for
    // "next.html", only the origin for "/root?x", and nothing for "//other.host/x".
    const wchar_t* base = L"http://h:81/a/b/page.html?q=1";
    struct Case
    {
        const wchar_t* pszRef;
        const wchar_t* pszResolved;
    } cases[] = {
        {L"next.html", L"http://h:81/a/b/next.html"},
        {L"../up.html", L"http://h:81/a/up.html"},
        {L"../../../../top.html", L"http://h:81/top.html"},
        {L"./same/", L"http://h:81/a/b/same/"},
        {L"/root?x", L"http://h:81/root?x"},
        {L"?other", L"http://h:81/a/b/page.html?other"},
        {L"#part", L"http://h:81/a/b/page.html?q=1#part"},
        {L"//other.host/x", L"http://other.host/x"},
        {L"http://else/", L"http://else/"},
        {L"javascript:void(0)", L"javascript:void(0)"},
        {L"  spaced.html ", L"http://h:81/a/b/spaced.html"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::wstring(c.pszResolved), ResolveUrl(base, c.pszRef)) << c.pszRef;
}

TEST(WebUrl, RequestTargetsAreAsciiWithEscapedUtf8)
{
    // An ASCII path with a query is passed through unchanged. A non-ASCII character is escaped as
    // its UTF-8 bytes, and CR LF are escaped so the path cannot start a new header line.
    EXPECT_EQ("/a/b?x=1", RequestTarget(L"/a/b?x=1"));
    EXPECT_EQ("/%E4%B8%AD%20x", RequestTarget(L"/\u4e2d x"));
    EXPECT_EQ("/%0D%0AHost:", RequestTarget(L"/\r\nHost:"));
}

TEST(TextDecode, TheCodePageComesFromTypeMetaMarkOrTheBytes)
{
    const std::string gbk = "\xc4\xac\xc8\xcf"; // 默认 in GBK, not valid UTF-8
    struct Case
    {
        std::string strBytes;
        std::string strType;
        UINT nCodePage;
    } cases[] = {
        {"<p>x</p>", "text/html; charset=GBK", 936},
        {"<p>x</p>", "text/html;charset=\"utf-8\"", CP_UTF8},
        {"<meta charset=\"gb2312\"><p>" + gbk, "text/html", 936},
        {"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gbk\">", "text/html", 936},
        {"<meta charset=big5>", "", 950},
        {"\xEF\xBB\xBF<p>x", "", CP_UTF8},
        {u8"<p>中文</p>", "text/html", CP_UTF8},
        {"<p>" + gbk + "</p>", "text/html", 936},
        {"<meta charset=\"klingon\"><p>x", "", CP_UTF8},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.nCodePage, DetectCodePage(c.strBytes, c.strType)) << c.strBytes;
    EXPECT_EQ(std::wstring(L"\u9ed8\u8ba4"), DecodeText(gbk, 936));
    // DecodeText drops a leading byte order mark.
    EXPECT_EQ(std::wstring(L"\u4e2d"), DecodeText(u8"\uFEFF中", CP_UTF8));
    // The length 3 keeps the NUL in the string. DecodeText drops it, so "a\0b" comes out as "ab".
    EXPECT_EQ(std::wstring(L"ab"), DecodeText(std::string("a\0b", 3), CP_UTF8));
}

TEST(HtmlParser, TitleTextLinksAndStyles)
{
    WebDocument doc;
    // The script's "x<p>" and the style's content must not end up as page text or blocks. The
    // title is trimmed and its "&amp;" decoded.
    ParseHtml(L"<html><head><title> A &amp; B </title><style>p{}</style><script>alert('x<p>')</script></head>"
              L"<body><h1>Head</h1><p>One <b>bold</b> and <a href='x.html' target=_blank>a link</a>.</p>"
              L"<p>&lt;tag&gt; &#20013;&#x6587; &nbsp;&unknown; &#0; &#xD800;</p></body></html>",
              L"http://h/dir/page.html", doc);
    EXPECT_TRUE(doc.bHasTitle);
    EXPECT_EQ(std::wstring(L"A & B"), doc.strTitle);
    // Numeric references for real characters are decoded, while "&unknown;", "&#0;" and the lone
    // surrogate "&#xD800;" stay as written. Each block is on a line of its own in DocumentText.
    EXPECT_EQ(std::wstring(L"Head\nOne bold and a link.\n<tag> \u4e2d\u6587  &unknown; &#0; &#xD800;"), DocumentText(doc));
    ASSERT_EQ(1u, doc.links.size());
    // A link's href is resolved against the page address, "x.html" under "/dir/"; its target is
    // kept as written.
    EXPECT_EQ(std::wstring(L"http://h/dir/x.html"), doc.links[0].strHref);
    EXPECT_EQ(std::wstring(L"_blank"), doc.links[0].strTarget);
    ASSERT_GE(doc.blocks.size(), 2u);
    EXPECT_EQ(1, doc.blocks[0].nHeading);
    const WebBlock& p = doc.blocks[1];
    bool bBold = false, bLink = false;
    for (const WebPiece& piece : p.pieces)
    {
        bBold = bBold || (piece.strText == L"bold" && (piece.nStyle & WEBSTYLE_BOLD));
        // Link text is its own piece, numbered by its index in doc.links and drawn underlined.
        bLink = bLink || (piece.strText == L"a link" && piece.nLink == 0 && (piece.nStyle & WEBSTYLE_UNDERLINE));
    }
    EXPECT_TRUE(bBold);
    EXPECT_TRUE(bLink);
}

TEST(HtmlParser, BrokenMarkupEndsWithTheText)
{
    struct Case
    {
        const wchar_t* pszHtml;
        const wchar_t* pszText;
        const wchar_t* pszTitle;
    } cases[] = {
        {L"<p>open <b>bold <i>both", L"open bold both", L""},
        {L"<title>never closed <p>body", L"", L"never closed <p>body"},
        {L"text <!-- a comment that never ends <p>hidden", L"text", L""},
        {L"<script>for(;;);", L"", L""},
        {L"a < b and c<", L"a < b and c<", L""},
        {L"<a href=\"never closed>link text", L"", L""},
        {L"<p attr='x' / =>ok</p></p></div></ul>", L"ok", L""},
        {L"<ul><ul><ul><ul><ul><ul><ul><ul><ul><ul><ul><li>deep", L"deep", L""},
        {L"\x01\x02<\x7f>", L"\x01\x02<\x7f>", L""},
    };
    for (const Case& c : cases)
    {
        WebDocument doc;
        ParseHtml(c.pszHtml, L"http://h/", doc);
        EXPECT_EQ(std::wstring(c.pszText), DocumentText(doc)) << c.pszHtml;
        EXPECT_EQ(std::wstring(c.pszTitle), doc.strTitle) << c.pszHtml;
        for (const WebBlock& b : doc.blocks)
            EXPECT_LE(b.nIndent, 8);
    }
}

TEST(HtmlParser, TheBodysBackgroundColour)
{
    struct Case
    {
        const wchar_t* pszHtml;
        bool bHas;
        COLORREF cr;
    } cases[] = {
        {L"<body bgcolor=\"#c03030\"><p>red</p></body>", true, RGB(0xc0, 0x30, 0x30)},
        {L"<BODY BGCOLOR='#30A0FF'>x", true, RGB(0x30, 0xa0, 0xff)},
        {L"<body bgcolor=\"#c03030\"><body bgcolor=\"#000000\">", true, RGB(0xc0, 0x30, 0x30)},
        {L"<body bgcolor=\"red\">named colours are not read", false, RGB(255, 255, 255)},
        {L"<body bgcolor=\"#12345\">short", false, RGB(255, 255, 255)},
        {L"<body bgcolor=\"#12345g\">not hex", false, RGB(255, 255, 255)},
        {L"<p bgcolor=\"#000000\">only the body's", false, RGB(255, 255, 255)},
    };
    for (const Case& c : cases)
    {
        WebDocument doc;
        ParseHtml(c.pszHtml, L"http://h/", doc);
        EXPECT_EQ(c.bHas, doc.bHasBackColour) << c.pszHtml;
        EXPECT_EQ(c.cr, doc.crBack) << c.pszHtml;
    }
}

TEST(HtmlParser, FormsAndTheirFields)
{
    WebDocument doc;
    ParseHtml(L"<form method=POST action='/echo'><input name=a value='1'><input type=hidden name=h value=x>"
              L"<input type=password name=pw><input type=checkbox name=c checked><textarea name=t>line</textarea>"
              L"<input type=submit name=go value=Go><input type=file name=f></form>"
              L"<form action='find'><input name=q></form>",
              L"http://h/dir/", doc);
    ASSERT_EQ(2u, doc.forms.size());
    EXPECT_TRUE(doc.forms[0].bPost);
    EXPECT_EQ(std::wstring(L"http://h/echo"), doc.forms[0].strAction);
    EXPECT_FALSE(doc.forms[1].bPost);
    EXPECT_EQ(std::wstring(L"http://h/dir/find"), doc.forms[1].strAction);
    std::wstring types;
    for (const WebField& f : doc.fields)
        types += f.strType + L"(" + f.strName + L"=" + f.strValue + L"," + std::to_wstring(f.nForm) + L") ";
    // A field without a type is "text" and a checked checkbox without a value is "on". The file
    // field is not listed. nForm is the index of the form the field belongs to.
    EXPECT_EQ(std::wstring(L"text(a=1,0) hidden(h=x,0) password(pw=,0) checkbox(c=on,0) textarea(t=line,0) "
                           L"submit(go=Go,0) text(q=,1) "),
              types);
    // DocumentText shows the text, password, textarea and submit fields as their values in
    // brackets. The hidden field and the checkbox add nothing. The second form's field is on a
    // line of its own.
    EXPECT_EQ(std::wstring(L"[1][][line][Go]\n[]"), DocumentText(doc));
}
