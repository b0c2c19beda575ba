// CDlgTemplate: the WORD-aligned items of an in-memory dialog template, with pixels turned into dialog units.
#include "DlgTemplate.h"

namespace
{
// Pixels to dialog units of the template's 8-point font (about 1.5 pixels a unit).
WORD Du(int nPixels, bool bHorizontal)
{
    return (WORD)(short)(bHorizontal ? nPixels * 4 / 6 : nPixels * 8 / 13);
}
const size_t COUNT_AT = 4; // the item count's word in the header
} // namespace

CDlgTemplate::CDlgTemplate(int cx, int cy)
{
    Dword(WS_POPUP | DS_SETFONT);
    Dword(0);
    Word(0);
    Word(0), Word(0), Word(Du(cx, true)), Word(Du(cy, false));
    Word(0), Word(0), Text(L"");
    Word(8), Text(L"MS Shell Dlg");
}

void CDlgTemplate::Dword(DWORD d)
{
    Word(LOWORD(d));
    Word(HIWORD(d));
}

void CDlgTemplate::Text(const wchar_t* psz)
{
    for (; psz != NULL && *psz; psz++)
        Word((WORD)*psz);
    Word(0);
}

void CDlgTemplate::Add(const DlgControl& c)
{
    if (m_data.size() % 2 != 0)
        Word(0);
    Dword(c.dwStyle | WS_CHILD | WS_VISIBLE);
    Dword(0);
    Word(Du(c.x, true)), Word(Du(c.y, false)), Word(Du(c.cx, true)), Word(Du(c.cy, false));
    Word(c.wID);
    if (c.wClass != 0)
        Word(0xFFFF), Word(c.wClass);
    else
        Text(c.pszClassName);
    Text(c.pszText != NULL ? c.pszText : L"");
    Word(0);
    m_data[COUNT_AT]++;
}

void CDlgTemplate::Add(const DlgControl* pControls, size_t nCount)
{
    for (size_t i = 0; i < nCount; i++)
        Add(pControls[i]);
}

void CDlgTemplate::Place(CWnd& dlg, const DlgControl* pControls, size_t nCount)
{
    for (size_t i = 0; i < nCount; i++)
    {
        CWnd* pControl = dlg.GetDlgItem(pControls[i].wID);
        if (pControl != NULL)
            pControl->MoveWindow(pControls[i].x, pControls[i].y, pControls[i].cx, pControls[i].cy);
    }
}
