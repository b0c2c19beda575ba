// Layout: words measured in their fonts and set on lines, broken at blanks (and between any two CJK
// characters), boxes of one piece on one line joined; lines aligned on their base line.
#include "PageLayout.h"

namespace
{

// Distances in pixels.
const int kMargin = 8;
const int kIndentStep = 24;
const int kBlockGap = 6;
const int kFieldWidth = 160;
const int kFieldPad = 4;

// Heading sizes in pixels, body text first.
const int kHeights[] = {-14, -26, -21, -17, -15, -13, -12};

// Only space and tab count as blanks; any other character, including other whitespace, stays
// inside a word.
bool IsSpace(wchar_t c)
{
    return c == L' ' || c == L'\t';
}

// Characters after which a line may break without a blank (ideographs, kana, full-width forms).
bool IsBreakAnywhere(wchar_t c)
{
    // For each of these characters, line breaking treats the character as a word of its own.
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0x3000 && c <= 0x303F);
}

// Sets pieces on lines; a line's boxes wait until the line is full to be given their heights.
class CLineSetter
{
public:
    // nRight stays fixed for the whole page; the left edge changes per block through StartBlock.
    CLineSetter(HDC hdc, CPageFonts& fonts, WebLayout& layout, int nRight)
        : m_hdc(hdc), m_fonts(fonts), m_layout(layout), m_nRight(nRight)
    {
    }

    // m_line is not cleared here, so the previous block's last line must already have been ended
    // with NewLine.
    void StartBlock(int nLeft, int nTop)
    {
        m_nLeft = nLeft;
        m_nX = nLeft;
        m_nY = nTop;
    }

    int Top() const { return m_nY; }

    void Text(const WebPiece& piece, int nHeading, bool bPre)
    {
        HFONT hFont = m_fonts.Get(nHeading, piece.nStyle);
        SelectObject(m_hdc, hFont);
        TEXTMETRICW tm;
        GetTextMetricsW(m_hdc, &tm);
        const std::wstring& s = piece.strText;
        size_t i = 0;
        while (i < s.size())
        {
            // One word: its characters up to a break, with the blanks after it.
            size_t j = i;
            // Outside pre text, a CJK character is a one-character word. Otherwise the word runs
            // to the next blank or CJK character. Blanks that follow are then taken with it.
            if (!bPre && IsBreakAnywhere(s[j]))
                ++j;
            else
                while (j < s.size() && !IsSpace(s[j]) && (bPre || !IsBreakAnywhere(s[j])))
                    ++j;
            size_t k = j;
            while (k < s.size() && IsSpace(s[k]))
                ++k;
            // Pre text is never split: the rest of the piece becomes one word and never wraps.
            if (bPre)
                j = k = s.size();
            std::wstring word = s.substr(i, j - i), blanks = s.substr(j, k - j);
            SIZE szWord = {0, 0}, szAll = {0, 0};
            GetTextExtentPoint32W(m_hdc, word.c_str(), int(word.size()), &szWord);
            GetTextExtentPoint32W(m_hdc, (word + blanks).c_str(), int(word.size() + blanks.size()), &szAll);
            // Only the word's own width decides the wrap, so trailing blanks may overhang nRight.
            // A break happens only if something is already on the line, so an overlong word sits
            // alone and overflows. For example, with nRight 300 and m_nX 250, an 80 px word starts
            // a new line.
            if (!bPre && m_nX > m_nLeft && m_nX + szWord.cx > m_nRight)
                NewLine(tm.tmHeight);
            // A Bullet box is on the line but leaves m_nX at m_nLeft, so after a bullet, leading
            // blanks are kept.
            bool bAtStart = m_nX == m_nLeft && m_line.empty();
            if (bAtStart && word.empty())
            {
                i = k; // blanks at a line's start are dropped
                continue;
            }
            WebBox* pLast = m_line.empty() ? NULL : &m_layout.boxes[m_line.back()];
            // A word is appended to the previous box when link, style and heading match and the
            // box ends exactly at the pen, so a run like "Hello " + "world" becomes one box.
            if (pLast && pLast->kind == WebBox::Text && pLast->nLink == piece.nLink &&
                pLast->nStyle == piece.nStyle && pLast->nHeading == nHeading && pLast->rc.right == m_nX)
            {
                pLast->strText += word + blanks;
                pLast->rc.right = m_nX + szAll.cx;
            }
            else
            {
                WebBox box;
                box.strText = word + blanks;
                box.nHeading = nHeading;
                box.nStyle = piece.nStyle;
                box.nLink = piece.nLink;
                // The vertical position is left at 0 for now; NewLine moves the box once the
                // line's tallest parts are known.
                box.rc = {m_nX, 0, m_nX + szAll.cx, tm.tmHeight};
                box.nBaseline = tm.tmAscent; // relative until the line is set
                m_layout.boxes.push_back(box);
                m_line.push_back(m_layout.boxes.size() - 1);
            }
            m_nX += szAll.cx;
            i = k;
        }
    }

    void Field(const WebField& field, int nFieldIndex, int nHeading)
    {
        HFONT hFont = m_fonts.Get(nHeading, 0);
        SelectObject(m_hdc, hFont);
        TEXTMETRICW tm;
        GetTextMetricsW(m_hdc, &tm);
        // Text fields are a fixed 160 px wide; buttons are as wide as their label plus 16 px.
        int cx = kFieldWidth;
        if (field.strType == L"submit" || field.strType == L"button")
        {
            SIZE sz = {0, 0};
            GetTextExtentPoint32W(m_hdc, field.strValue.c_str(), int(field.strValue.size()), &sz);
            cx = sz.cx + 4 * kFieldPad;
        }
        if (m_nX > m_nLeft && m_nX + cx > m_nRight)
            NewLine(tm.tmHeight);
        WebBox box;
        box.kind = WebBox::Field;
        box.nField = nFieldIndex;
        box.nHeading = nHeading;
        // The box is padded above and below, and the baseline shifts by the same pad, so a field's
        // text lines up with neighbouring words.
        box.rc = {m_nX, 0, m_nX + cx, tm.tmHeight + 2 * kFieldPad};
        box.nBaseline = tm.tmAscent + kFieldPad;
        m_layout.boxes.push_back(box);
        m_line.push_back(m_layout.boxes.size() - 1);
        m_nX += cx + kFieldPad;
    }

    void Bullet(int nHeading)
    {
        HFONT hFont = m_fonts.Get(nHeading, 0);
        SelectObject(m_hdc, hFont);
        TEXTMETRICW tm;
        GetTextMetricsW(m_hdc, &tm);
        WebBox box;
        box.kind = WebBox::Bullet;
        // The dot's side is a third of the ascent, but at least 3 px. For example, an ascent of 13
        // gives 4.
        int d = tm.tmAscent / 3 < 3 ? 3 : tm.tmAscent / 3;
        // The dot sits in the indent, centred 12 px left of the block's left edge, and does not
        // move the pen.
        box.rc = {m_nLeft - kIndentStep / 2 - d / 2, 0, m_nLeft - kIndentStep / 2 - d / 2 + d, d};
        box.nBaseline = tm.tmAscent / 2 + d / 2 + 1; // the dot sits mid-height of the text
        m_layout.boxes.push_back(box);
        m_line.push_back(m_layout.boxes.size() - 1);
    }

    // Ends the current line (an empty line when nothing is on it and bEmptyCounts).
    void NewLine(int nEmptyHeight, bool bEmptyCounts = false)
    {
        // An empty line adds height only for explicit breaks, so the NewLine at a block's end adds
        // no space after a break.
        if (m_line.empty())
        {
            if (bEmptyCounts)
                m_nY += nEmptyHeight;
            m_nX = m_nLeft;
            return;
        }
        // The line's height is the largest ascent plus the largest descent. Text with ascent 13
        // and height 16 beside a field with baseline 17 and height 24 gives 17 + 7. The text's top
        // then sits at y + 4.
        int nAscent = 0, nDescent = 0;
        for (size_t i : m_line)
        {
            const WebBox& b = m_layout.boxes[i];
            nAscent = b.nBaseline > nAscent ? b.nBaseline : nAscent;
            int d = (b.rc.bottom - b.rc.top) - b.nBaseline;
            nDescent = d > nDescent ? d : nDescent;
        }
        for (size_t i : m_line)
        {
            WebBox& b = m_layout.boxes[i];
            int h = b.rc.bottom - b.rc.top;
            b.rc.top = m_nY + nAscent - b.nBaseline;
            b.rc.bottom = b.rc.top + h;
            // From here on, nBaseline is an absolute page coordinate rather than an offset within
            // the box.
            b.nBaseline = m_nY + nAscent;
            if (b.rc.right > m_layout.nWidth)
                m_layout.nWidth = b.rc.right;
        }
        m_nY += nAscent + nDescent;
        m_line.clear();
        m_nX = m_nLeft;
    }

    bool LineEmpty() const { return m_line.empty(); }

private:
    HDC m_hdc;
    CPageFonts& m_fonts;
    WebLayout& m_layout;
    int m_nRight;
    int m_nLeft = 0, m_nX = 0, m_nY = 0;
    std::vector<size_t> m_line;
};

} // namespace

// The base font is the system message font. If that query fails, Tahoma is used with default
// metrics.
CPageFonts::CPageFonts()
{
    NONCLIENTMETRICSW ncm = {};
    ncm.cbSize = sizeof(ncm);
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0))
        m_base = ncm.lfMessageFont;
    else
    {
        m_base = LOGFONTW();
        lstrcpyW(m_base.lfFaceName, L"Tahoma");
    }
    m_base.lfCharSet = DEFAULT_CHARSET;
}

CPageFonts::~CPageFonts()
{
    for (Entry& e : m_fonts)
        DeleteObject(e.hFont);
}

// Fonts are cached per (heading, style) pair in a linear list and live until the cache is
// destroyed.
HFONT CPageFonts::Get(int nHeading, unsigned nStyle)
{
    for (const Entry& e : m_fonts)
        if (e.nHeading == nHeading && e.nStyle == nStyle)
            return e.hFont;
    LOGFONTW lf = m_base;
    // Headings outside 0..6 get body size. A negative lfHeight asks for a character height in
    // pixels.
    lf.lfHeight = kHeights[nHeading >= 0 && nHeading <= 6 ? nHeading : 0];
    lf.lfWidth = 0;
    // Headings are always bold, whatever the style bits say.
    lf.lfWeight = (nHeading > 0 || (nStyle & WEBSTYLE_BOLD)) ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = (nStyle & WEBSTYLE_ITALIC) ? TRUE : FALSE;
    lf.lfUnderline = (nStyle & WEBSTYLE_UNDERLINE) ? TRUE : FALSE;
    if (nStyle & WEBSTYLE_MONO)
    {
        lstrcpyW(lf.lfFaceName, L"Courier New");
        lf.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    }
    HFONT hFont = CreateFontIndirectW(&lf);
    if (!hFont)
        hFont = (HFONT)GetStockObject(DEFAULT_GUI_FONT);
    m_fonts.push_back({nHeading, nStyle, hFont});
    return hFont;
}

void LayoutPage(const WebDocument& doc, int nWidth, HDC hdc, CPageFonts& fonts, WebLayout& layout)
{
    // The layout is rebuilt from scratch on each call.
    layout = WebLayout();
    // The right edge is kept at 48 px or more. For example, nWidth 30 gives 22, which is raised to
    // 48.
    int nRight = nWidth - kMargin;
    if (nRight < kMargin + 40)
        nRight = kMargin + 40;
    // Body font metrics size the empty lines made by consecutive breaks, whatever the block's
    // heading.
    HGDIOBJ hOld = SelectObject(hdc, fonts.Get(0, 0));
    TEXTMETRICW tm;
    GetTextMetricsW(hdc, &tm);
    CLineSetter setter(hdc, fonts, layout, nRight);
    int nY = kMargin;
    for (const WebBlock& block : doc.blocks)
    {
        // Each indent level adds 24 px, clamped so at least 40 px of line remain.
        int nLeft = kMargin + block.nIndent * kIndentStep;
        if (nLeft > nRight - 40)
            nLeft = nRight - 40;
        // A rule is a 2 px bar with a 6 px gap above and below, placed directly without the line
        // setter.
        if (block.bRule)
        {
            WebBox box;
            box.kind = WebBox::Rule;
            box.rc = {nLeft, nY + kBlockGap, nRight, nY + kBlockGap + 2};
            layout.boxes.push_back(box);
            nY += 2 * kBlockGap + 2;
            continue;
        }
        // Blocks with no pieces add no gap.
        if (block.pieces.empty())
            continue;
        // Headings get 12 px above them, other blocks 6.
        nY += block.nHeading > 0 ? kBlockGap * 2 : kBlockGap;
        setter.StartBlock(nLeft, nY);
        if (block.bBullet)
            setter.Bullet(block.nHeading);
        for (const WebPiece& piece : block.pieces)
        {
            if (piece.kind == WebPiece::Break)
                setter.NewLine(tm.tmHeight, true);
            else if (piece.kind == WebPiece::Field && piece.nField >= 0 && piece.nField < int(doc.fields.size()))
                setter.Field(doc.fields[size_t(piece.nField)], piece.nField, block.nHeading);
            else if (piece.kind == WebPiece::Text)
                setter.Text(piece, block.nHeading, block.bPre);
        }
        // This flushes the block's last line; the page position then continues from where the
        // setter stopped.
        setter.NewLine(tm.tmHeight);
        nY = setter.Top();
    }
    layout.nHeight = nY + kMargin;
    SelectObject(hdc, hOld);
}

int HitTestLayout(const WebLayout& layout, POINT pt)
{
    // pt must be in page coordinates, not scrolled ones. The first box in layout order wins, and
    // PtInRect excludes right and bottom edges.
    for (size_t i = 0; i < layout.boxes.size(); ++i)
        if (PtInRect(&layout.boxes[i].rc, pt))
            return int(i);
    return -1;
}
