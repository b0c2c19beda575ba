// CBrushSelector: creates, selects and on leaving restores and deletes a solid brush.
#include "BrushSelector.h"

CBrushSelector::CBrushSelector(HDC hDC, COLORREF cr) : m_hDC(hDC)
{
    m_hBrush = CreateSolidBrush(cr);
    m_hOldBrush = SelectObject(m_hDC, m_hBrush);
}

CBrushSelector::~CBrushSelector()
{
    SelectObject(m_hDC, m_hOldBrush);
    DeleteObject(m_hBrush);
}

void CBrushSelector::SetColor(COLORREF cr)
{
    SelectObject(m_hDC, m_hOldBrush);
    DeleteObject(m_hBrush);
    m_hBrush = CreateSolidBrush(cr);
    SelectObject(m_hDC, m_hBrush);
}
