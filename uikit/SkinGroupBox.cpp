// CSkinGroupBox: etched or flat frame broken by a centred-on-the-line caption.
#include "SkinGroupBox.h"

#include "DrawHelpers.h"

// Paints a group box itself: a frame line with a gap where the caption sits, in an etched or a
// flat look. The caption uses a 12-pixel, normal-weight copy of the control's font. OnPaint
// measures the caption, lets CaptionSpan place the gap according to the alignment style, and draws
// the frame through Lines. Mouse presses and double clicks are swallowed.
BEGIN_MESSAGE_MAP(CSkinGroupBox, CButton)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

void CSkinGroupBox::PreSubclassWindow()
{
    ModifyStyle(0, 0x000F);
    CButton::PreSubclassWindow();
}

// This empty handler, like the double-click one below it, keeps presses from reaching CButton.
void CSkinGroupBox::OnLButtonDown(UINT, CPoint) {}

void CSkinGroupBox::OnLButtonDblClk(UINT, CPoint) {}

void CSkinGroupBox::CaptionSpan(const RECT& rcFrame, int cxCaption, DWORD dwStyle, int* px1, int* px2)
{
    // BS_CENTER is both alignment bits together, so the mask keeps only the alignment, and a style
    // with no alignment bits falls to the left case. For a frame from x 0 to 200 and a 60-pixel
    // caption, left gives 10 to 70, centre 70 to 130 and right 130 to 190.
    DWORD dwAlign = dwStyle & BS_CENTER;
    if (dwAlign == BS_RIGHT)
    {
        *px2 = rcFrame.right - 10;
        *px1 = *px2 - cxCaption;
    }
    else if (dwAlign == BS_CENTER)
    {
        *px1 = (rcFrame.right - rcFrame.left - cxCaption) / 2;
        *px2 = *px1 + cxCaption;
    }
    else
    {
        *px1 = rcFrame.left + 10;
        *px2 = *px1 + cxCaption;
    }
}

// Draws a polyline through the points; each segment stops one pixel short of its end, as LineTo does.
static void Lines(CDC& dc, COLORREF cr, const POINT* pts, int n)
{
    CPen pen(PS_SOLID, 1, cr);
    CPen* pOld = dc.SelectObject(&pen);
    dc.MoveTo(pts[0]);
    for (int i = 1; i < n; i++)
        dc.LineTo(pts[i]);
    dc.SelectObject(pOld);
}

void CSkinGroupBox::OnPaint()
{
    CPaintDC dc(this);
    CRect r;
    GetWindowRect(&r);
    ScreenToClient(&r);
    CString strText;
    GetWindowText(strText);
    CString strCaption;
    // The spaces around the text widen the gap, so the line stops short of the letters.
    strCaption.Format(" %s ", (LPCSTR)strText);

    // The caption font: the control's font at weight 400 and height 12.
    LOGFONT lf;
    CFont* pCtlFont = GetFont();
    if (pCtlFont != NULL && pCtlFont->GetSafeHandle() != NULL)
        pCtlFont->GetLogFont(&lf);
    else
        ::GetObject(GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
    lf.lfWeight = FW_NORMAL;
    lf.lfHeight = 12;
    CFont font;
    font.CreateFontIndirect(&lf);
    CFont* pOldFont = dc.SelectObject(&font);
    CSize size = MeasureText(&dc, strCaption);
    // The top line passes through the middle of the caption's height.
    int y = r.top + size.cy / 2;

    DWORD dwExStyle = GetExStyle();
    // Each edge style shrinks the frame so that it is drawn inside the window's border.
    if (dwExStyle & WS_EX_DLGMODALFRAME)
    {
        r.DeflateRect(2 * GetSystemMetrics(SM_CXEDGE), 2 * GetSystemMetrics(SM_CYEDGE));
        r.left--;
    }
    if (dwExStyle & WS_EX_CLIENTEDGE)
    {
        r.DeflateRect(GetSystemMetrics(SM_CXEDGE) + 1, GetSystemMetrics(SM_CYEDGE) + 1);
        if (dwExStyle & WS_EX_DLGMODALFRAME)
            r.right++;
        r.left--;
    }
    if (dwExStyle & WS_EX_STATICEDGE)
    {
        r.DeflateRect(2 * GetSystemMetrics(SM_CXBORDER), 2 * GetSystemMetrics(SM_CYBORDER));
        r.left--;
    }
    int x1, x2;
    CaptionSpan(r, size.cx, GetStyle(), &x1, &x2);

    COLORREF crHighlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    if (GetStyle() & BS_FLAT)
    {
        // Each polyline starts at the caption's left end, runs round the box and ends at its right
        // end, leaving x1 to x2 open for the caption.
        POINT outer[] = {{x1, y}, {r.left, y}, {r.left, r.bottom}, {r.right, r.bottom}, {r.right, y}, {x2, y}};
        Lines(dc, RGB(0, 0, 0), outer, 6);
        POINT inner[] = {{x1, y + 1}, {r.left + 1, y + 1}, {r.left + 1, r.bottom - 1}, {r.right - 1, r.bottom - 1},
            {r.right - 1, y + 1}, {x2, y + 1}};
        Lines(dc, crHighlight, inner, 6);
    }
    else
    {
        // The etched look pairs a shadow line with a highlight line one pixel inside it.
        POINT shadow[] = {{x1, y}, {r.left, y}, {r.left, r.bottom - 1}, {r.right - 1, r.bottom - 1}, {r.right - 1, y},
            {x2, y}};
        Lines(dc, GetSysColor(COLOR_BTNSHADOW), shadow, 6);
        POINT light1[] = {{x1, y + 1}, {r.left + 1, y + 1}, {r.left + 1, r.bottom - 1}};
        Lines(dc, crHighlight, light1, 3);
        POINT light2[] = {{r.left, r.bottom}, {r.right, r.bottom}, {r.right, y - 1}};
        Lines(dc, crHighlight, light2, 3);
        POINT light3[] = {{r.right - 2, y + 1}, {x2, y + 1}};
        Lines(dc, crHighlight, light3, 2);
    }

    // Enabled text is centred on y by a zero-height rectangle with DT_VCENTER and DT_NOCLIP.
    // Disabled text is drawn embossed by DrawState, with its top half a line height above y, so
    // both cases land in the same place.
    if (IsWindowEnabled())
    {
        dc.SetBkMode(TRANSPARENT);
        CRect rcCaption(x1, y, x2, y);
        dc.DrawText(strCaption, &rcCaption, DT_SINGLELINE | DT_VCENTER | DT_NOCLIP);
    }
    else
        dc.DrawState(CPoint(x1, y - size.cy / 2), size, (LPCTSTR)strCaption, DSS_DISABLED, TRUE, 0, (HBRUSH)NULL);
    dc.SelectObject(pOldFont);
}
