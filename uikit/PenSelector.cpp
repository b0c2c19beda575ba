// CPenSelector: creates, selects and on leaving restores and deletes a solid pen.
#include "PenSelector.h"

CPenSelector::CPenSelector(HDC hDC, COLORREF cr) : m_hDC(hDC)
{
    m_hPen = CreatePen(PS_SOLID, 1, cr);
    m_hOldPen = SelectObject(m_hDC, m_hPen);
}

CPenSelector::~CPenSelector()
{
    SelectObject(m_hDC, m_hOldPen);
    DeleteObject(m_hPen);
}

void CPenSelector::SetColor(COLORREF cr)
{
    SelectObject(m_hDC, m_hOldPen);
    DeleteObject(m_hPen);
    m_hPen = CreatePen(PS_SOLID, 1, cr);
    SelectObject(m_hDC, m_hPen);
}
