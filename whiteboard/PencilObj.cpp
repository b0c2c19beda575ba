// CPencilObj: the freehand stroke, limited in length.
#include "PencilObj.h"

#include <LangText.h>
#include <PromptDlg.h>

#include <stdlib.h>

IMPLEMENT_SERIAL(CPencilObj, CDrawObj, 0)

CPencilObj::CPencilObj() : CPencilObj((DWORD)-1) {}

CPencilObj::CPencilObj(DWORD dwObjectId) : CDrawObj(dwObjectId)
{
    m_dwType = DRAW_PENCIL;
}

bool CPencilObj::IntersectsRect(const RECT& rect)
{
    return PolyIntersectsRect(rect);
}

void CPencilObj::DrawScaled(CDC* pDC, int num, int den)
{
    PaintPolyline(pDC, num, den, true, false);
}

void CPencilObj::Draw(CDC* pDC)
{
    PaintPolyline(pDC, 1, 1, false, false);
}

int CPencilObj::OnCreateLButtonUp(const POINT& point)
{
    // Ignored unless a stroke is under way. The release point replaces the last point instead of
    // being added, so the count does not grow here, and the stroke is done.
    if (!m_bCreating || m_nPoints == 0)
        return DRAW_CREATE_CONTINUE;
    m_pPoints[m_nPoints - 1] = point;
    m_bCreating = 0;
    return DRAW_CREATE_DONE;
}

int CPencilObj::OnCreateMouseMove(const POINT& point)
{
    if (!m_bCreating || m_nPoints == 0)
        return DRAW_CREATE_CONTINUE;
    // Checked before the append below, so a stroke can end holding MAX_POINTS + 1 points; reaching
    // the limit finishes the stroke, flagged in m_bAtLimit, instead of discarding it.
    if (m_nPoints > MAX_POINTS)
    {
        // The stroke ends here. The limit prompt is the view's to show once its mouse handler has returned:
        // the prompt is modal, and records applied while it is open may close the board with this stroke.
        m_bCreating = 0;
        m_bAtLimit = 1;
        return DRAW_CREATE_DONE;
    }
    const POINT& last = m_pPoints[m_nPoints - 1];
    // Moves within a Manhattan distance of 5 are dropped: from (10,10), a move to (13,12) gives 3
    // + 2 = 5 and is skipped, while (14,12) gives 6 and is added.
    if (labs(point.x - last.x) + labs(point.y - last.y) <= 5)
        return DRAW_CREATE_CONTINUE;
    // If the array cannot grow, the whole stroke is discarded.
    if (m_nPoints >= m_nCapacity && !GrowPoints())
    {
        m_bCreating = 0;
        return DRAW_CREATE_DISCARD;
    }
    m_pPoints[m_nPoints++] = point;
    return DRAW_CREATE_CONTINUE;
}

int CPencilObj::OnCreateLButtonDown(const POINT& point)
{
    // A press during a stroke is ignored; a failed allocation discards the object.
    if (m_bCreating || m_nPoints != 0)
        return DRAW_CREATE_CONTINUE;
    if (!AllocPoints(1, 10))
        return DRAW_CREATE_DISCARD;
    m_pPoints[0] = point;
    m_bCreating = 1;
    return DRAW_CREATE_CONTINUE;
}

void CPencilObj::ReadBlob(const BYTE* pBlob, UINT nLength)
{
    PolyReadBlob(pBlob, nLength, false);
}

UINT CPencilObj::WriteBlob(BYTE* pBuffer, UINT nCapacity)
{
    return PolyWriteBlob(pBuffer, nCapacity);
}

void CPencilObj::GetBoundRect(RECT& rect)
{
    PolyBoundRect(rect);
}

// A replaceable hook for the limit prompt, set to ShowLimitPrompt by default.
CPencilObj::LimitPromptFunc CPencilObj::s_pfnLimitPrompt = &CPencilObj::ShowLimitPrompt;

void CPencilObj::ShowLimitPrompt()
{
    CPromptDlg dlg(GetLangString("IDS_TOLVANE"), GetLangString("IDS_DRAW_TOO_LONG"), 0, PROMPT_OK, NULL, "");
    dlg.DoModal();
}
