// CDlgTVWallCell: draws its label and number and hands presses and menu commands to the preview.
#include "DlgTVWallCell.h"

#include "DlgTVWallLayout.h"
#include "UIFont.h"

BEGIN_MESSAGE_MAP(CDlgTVWallCell, CDialog)
ON_WM_ERASEBKGND()
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
ON_WM_RBUTTONDOWN()
END_MESSAGE_MAP()

CDlgTVWallCell::CDlgTVWallCell() : CDialog(IDD, NULL) {}

// All drawing happens here, not in OnPaint: a black fill, white text, an optional label, the
// 1-based cell number at the bottom left, and a white frame.
BOOL CDlgTVWallCell::OnEraseBkgnd(CDC* pDC)
{
    CRect rc;
    GetClientRect(&rc);
    pDC->FillSolidRect(&rc, RGB(0, 0, 0));
    pDC->SetTextColor(RGB(255, 255, 255));
    pDC->SetBkMode(TRANSPARENT);
    // The UI font is selected only if it has been created. Otherwise the DC's font is used and
    // pOldFont stays NULL, so nothing is restored.
    CFont* pOldFont = g_fontUI.GetSafeHandle() != NULL ? pDC->SelectObject(&g_fontUI) : NULL;
    // The height of "8" serves as the line height for every text row.
    const int nLine = pDC->GetTextExtent(CString("8")).cy;
    const CString strLabel = m_pPreview != NULL ? m_pPreview->CellLabel(m_nIndex) : CString();
    if (!strLabel.IsEmpty())
    {
        CRect rcText = rc;
        // A cycling cell centres its label vertically; any other cell puts it on the top line, 2
        // px down.
        if (m_bCycle != 0)
        {
            rcText.top = rc.top + (rc.Height() - nLine) / 2;
            rcText.bottom = rcText.top + nLine;
            pDC->DrawText(strLabel, &rcText, DT_CENTER | DT_SINGLELINE);
        }
        else
        {
            rcText.top = rc.top + 2;
            rcText.bottom = rcText.top + nLine;
            pDC->DrawText(strLabel, &rcText, DT_LEFT | DT_SINGLELINE);
        }
    }
    CString strNumber;
    // Index 0 is shown as 1.
    strNumber.Format("%d", m_nIndex + 1);
    CRect rcNumber(rc.left, rc.bottom - nLine, rc.right, rc.bottom);
    pDC->DrawText(strNumber, &rcNumber, DT_LEFT | DT_SINGLELINE);
    if (pOldFont != NULL)
        pDC->SelectObject(pOldFont);
    CBrush white(RGB(255, 255, 255));
    pDC->FrameRect(&rc, &white);
    return TRUE;
}

void CDlgTVWallCell::OnPaint()
{
    CPaintDC dc(this); // validates; its start erases, which draws the cell
}

void CDlgTVWallCell::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (m_pPreview != NULL)
    {
        // The preview receives screen coordinates, which ReleaseAt compares with each cell's
        // window rectangle.
        POINT pt = point;
        ClientToScreen(&pt);
        m_pPreview->PressCell(m_nIndex, pt);
    }
    CDialog::OnLButtonDown(nFlags, point);
}

void CDlgTVWallCell::OnRButtonDown(UINT nFlags, CPoint point)
{
    if (m_pPreview != NULL)
        m_pPreview->ShowCellMenu(m_nIndex);
    CDialog::OnRButtonDown(nFlags, point);
}

BOOL CDlgTVWallCell::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // lParam 0 means a menu or accelerator command rather than a control notice. Commands the
    // preview does not handle fall through to CDialog.
    if (m_pPreview != NULL && lParam == 0 && m_pPreview->RunCellCommand(LOWORD(wParam)))
        return TRUE;
    return CDialog::OnCommand(wParam, lParam);
}
