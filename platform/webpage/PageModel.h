// The parsed page: blocks of inline pieces (text, line breaks, form fields), its links, forms and fields.
#pragma once

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

enum WebPieceStyle : unsigned
{
    WEBSTYLE_BOLD = 1,
    WEBSTYLE_ITALIC = 2,
    WEBSTYLE_UNDERLINE = 4,
    WEBSTYLE_MONO = 8,
};

struct WebPiece
{
    enum Kind
    {
        Text,
        Break, // a line break inside the block
        Field, // a form field drawn inline
    };
    Kind kind = Text;
    std::wstring strText;
    unsigned nStyle = 0;
    int nLink = -1;  // index into WebDocument::links
    int nField = -1; // index into WebDocument::fields
};

struct WebBlock
{
    std::vector<WebPiece> pieces;
    int nHeading = 0; // 1..6 for h1..h6
    int nIndent = 0;  // list depth
    bool bBullet = false;
    bool bPre = false;  // lines break only where the text breaks
    bool bRule = false; // a horizontal rule, no pieces
};

typedef std::vector<std::pair<std::wstring, std::wstring>> WebAttributes; // names in lower case

struct WebLink
{
    std::wstring strHref; // resolved against the page's address
    std::wstring strTarget;
    WebAttributes attributes;
};

struct WebForm
{
    std::wstring strAction; // resolved
    bool bPost = false;
    std::wstring strTarget;
};

struct WebField
{
    int nForm = -1;
    std::wstring strType; // text, password, hidden, submit, checkbox, radio, textarea
    std::wstring strName;
    std::wstring strValue;
    bool bChecked = false;
    WebAttributes attributes;
};

struct WebDocument
{
    std::wstring strTitle;
    bool bHasTitle = false;
    std::vector<WebBlock> blocks;
    std::vector<WebLink> links;
    std::vector<WebForm> forms;
    std::vector<WebField> fields;
    UINT nCodePage = CP_UTF8; // the page's own, for form data
    bool bHasBackColour = false; // the body's bgcolor="#rrggbb"
    COLORREF crBack = RGB(255, 255, 255);
};

// The value of an attribute (its name in lower case); false when absent.
bool FindAttribute(const WebAttributes& attributes, const std::wstring& strName, std::wstring& strValue);

// The page's text: blocks on lines of their own, fields as their values in brackets.
std::wstring DocumentText(const WebDocument& doc);
