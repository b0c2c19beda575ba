// Draws the boxes of a laid-out page that meet the client area.
#include "PageDraw.h"

namespace
{

const int kFieldPad = 4;

// Fills rc by drawing an empty opaque ExtTextOutW, which paints with the DC's background colour;
// the DC's background colour stays set to cr afterwards.
void FillRectColor(HDC hdc, const RECT& rc, COLORREF cr)
{
    SetBkColor(hdc, cr);
    ExtTextOutW(hdc, 0, 0, ETO_OPAQUE, &rc, NULL, 0, NULL);
}

void FrameRectColor(HDC hdc, const RECT& rc, COLORREF cr)
{
    // A brush is created and deleted on each call, so nothing is cached between frames.
    HBRUSH hBrush = CreateSolidBrush(cr);
    FrameRect(hdc, &rc, hBrush);
    DeleteObject(hBrush);
}

void DrawField(HDC hdc, const WebBox& box, const RECT& rc, const WebField& field, HFONT hFont, bool bFocus)
{
    // Submit and button fields get a grey face with centred text; every other type gets the page
    // colour and left-aligned text.
    bool bButton = field.strType == L"submit" || field.strType == L"button";
    FillRectColor(hdc, rc, bButton ? RGB(225, 225, 225) : kPageBack);
    FrameRectColor(hdc, rc, RGB(118, 118, 118));
    std::wstring text = field.strValue;
    // Password values are masked with one asterisk per character, so the caret position below
    // follows the masked width, not the real text.
    if (field.strType == L"password")
        text.assign(text.size(), L'*');
    SelectObject(hdc, hFont);
    SetTextColor(hdc, kPageText);
    SetBkMode(hdc, TRANSPARENT);
    RECT rcText = {rc.left + kFieldPad, rc.top + 1, rc.right - kFieldPad, rc.bottom - 1};
    UINT nFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | (bButton ? DT_CENTER : DT_LEFT);
    DrawTextW(hdc, text.c_str(), int(text.size()), &rcText, nFormat);
    // The caret goes one pixel past the measured text, clamped to the padded right edge. For
    // example, rc.left 10 and text 30 px wide give x = 14 + 30 + 1 = 45.
    if (bFocus && !bButton)
    {
        SIZE sz = {0, 0};
        GetTextExtentPoint32W(hdc, text.c_str(), int(text.size()), &sz);
        int x = rcText.left + sz.cx + 1;
        if (x > rcText.right)
            x = rcText.right;
        RECT rcCaret = {x, rc.top + 3, x + 1, rc.bottom - 3};
        FillRectColor(hdc, rcCaret, kPageText);
    }
    (void)box;
}

} // namespace

void DrawPage(HDC hdc, const RECT& rcClient, int nScrollY, const WebDocument& doc, const WebLayout& layout,
              CPageFonts& fonts, int nFocusField)
{
    // The document's own background colour wins when it has one; otherwise the whole client area
    // is cleared to white first.
    FillRectColor(hdc, rcClient, doc.bHasBackColour ? doc.crBack : kPageBack);
    // The old font and background mode are saved here and restored at the end, because boxes
    // switch fonts while drawing.
    HGDIOBJ hOldFont = SelectObject(hdc, fonts.Get(0, 0));
    int nOldMode = SetBkMode(hdc, TRANSPARENT);
    for (const WebBox& box : layout.boxes)
    {
        RECT rc = box.rc;
        // Box rectangles are in page coordinates, so scrolling only shifts each copy up by
        // nScrollY.
        OffsetRect(&rc, 0, -nScrollY);
        // Boxes lying wholly above or below the client area are skipped; a box that touches an
        // edge is still drawn.
        if (rc.bottom < rcClient.top || rc.top > rcClient.bottom)
            continue;
        switch (box.kind)
        {
        case WebBox::Text:
            SelectObject(hdc, fonts.Get(box.nHeading, box.nStyle));
            SetTextColor(hdc, box.nLink >= 0 ? kPageLink : kPageText);
            SetBkMode(hdc, TRANSPARENT);
            ExtTextOutW(hdc, rc.left, rc.top, 0, NULL, box.strText.c_str(), UINT(box.strText.size()), NULL);
            break;
        case WebBox::Bullet:
            FillRectColor(hdc, rc, kPageText);
            break;
        case WebBox::Rule:
            FillRectColor(hdc, rc, RGB(160, 160, 160));
            break;
        case WebBox::Field:
            // Field boxes whose index falls outside doc.fields draw nothing. The font matches the
            // one layout used to size the field.
            if (box.nField >= 0 && box.nField < int(doc.fields.size()))
                DrawField(hdc, box, rc, doc.fields[size_t(box.nField)], fonts.Get(box.nHeading, 0),
                          box.nField == nFocusField);
            break;
        }
    }
    SetBkMode(hdc, nOldMode);
    SelectObject(hdc, hOldFont);
}
