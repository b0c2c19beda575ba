// Layout of a parsed page for a width: each piece of text in boxes on lines, fields as boxes, rules, and the
// page's height; the fonts it is measured and drawn with.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "PageModel.h"

// The fonts of a page: one per heading level and style, made on first use.
class CPageFonts
{
public:
    CPageFonts();
    ~CPageFonts();
    CPageFonts(const CPageFonts&) = delete;
    CPageFonts& operator=(const CPageFonts&) = delete;

    HFONT Get(int nHeading, unsigned nStyle);

private:
    struct Entry
    {
        int nHeading;
        unsigned nStyle;
        HFONT hFont;
    };
    std::vector<Entry> m_fonts;
    LOGFONTW m_base;
};

struct WebBox
{
    enum Kind
    {
        Text,
        Field,
        Bullet,
        Rule,
    };
    Kind kind = Text;
    RECT rc = {0, 0, 0, 0}; // in page coordinates (0,0 the page's top left)
    int nBaseline = 0;      // text's base line, page coordinates
    std::wstring strText;
    int nHeading = 0;
    unsigned nStyle = 0;
    int nLink = -1;
    int nField = -1;
};

struct WebLayout
{
    std::vector<WebBox> boxes;
    int nHeight = 0;
    int nWidth = 0;
};

// Lays the page out for a client width, measuring with hdc.
void LayoutPage(const WebDocument& doc, int nWidth, HDC hdc, CPageFonts& fonts, WebLayout& layout);

// The box under a point of the page (page coordinates); -1 when none.
int HitTestLayout(const WebLayout& layout, POINT pt);
