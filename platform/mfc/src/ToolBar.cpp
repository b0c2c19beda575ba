// CToolBar: the toolbar common control as a control bar: buttons from command ids and TOOLBAR resources,
// button styles and information, its size in the layout, command UI of its buttons, tips of its buttons.
#include "WinState.h"

#include <afxext.h>
#include <afxtempl.h>

IMPLEMENT_DYNAMIC(CToolBar, CControlBar)

namespace
{
// Command UI of one toolbar button (m_pOther is the bar, m_nIndex the button).
class CToolCmdUI : public CCmdUI
{
public:
    // m_bEnableChanged tells the command-UI update that a handler set the enabled state; disabling
    // also drops TBBS_PRESSED.
    void Enable(BOOL bOn) override
    {
        m_bEnableChanged = TRUE;
        CToolBar* pBar = (CToolBar*)m_pOther;
        UINT nStyle = pBar->GetButtonStyle((int)m_nIndex) & ~TBBS_DISABLED;
        if (!bOn)
            nStyle = (nStyle | TBBS_DISABLED) & ~TBBS_PRESSED;
        pBar->SetButtonStyle((int)m_nIndex, nStyle);
    }
    // 0 clears both marks, 1 checks, 2 makes it indeterminate; TBBS_CHECKBOX is always added, so
    // any SetCheck turns the button into a check box.
    void SetCheck(int nCheck) override
    {
        CToolBar* pBar = (CToolBar*)m_pOther;
        UINT nStyle = pBar->GetButtonStyle((int)m_nIndex) & ~(TBBS_CHECKED | TBBS_INDETERMINATE);
        if (nCheck == 1)
            nStyle |= TBBS_CHECKED;
        else if (nCheck == 2)
            nStyle |= TBBS_INDETERMINATE;
        pBar->SetButtonStyle((int)m_nIndex, nStyle | TBBS_CHECKBOX);
    }
    void SetText(LPCTSTR) override {}
};

// A TOOLBAR resource in either layout: the resource compiler's (WORD version 1, width, height, count,
// WORD ids) or windres's (DWORD width, height, count, DWORD ids).
bool ParseToolBarResource(const BYTE* p, DWORD cb, int& cx, int& cy, CArray<UINT, UINT>& ids)
{
    // First layout: for version 1, 16x15 images and 3 ids, cb must be exactly 8 + 2*3 = 14 bytes.
    const WORD* w = (const WORD*)p;
    if (cb >= 8 && w[0] == 1 && cb == 8u + 2u * w[3])
    {
        cx = w[1];
        cy = w[2];
        ids.SetSize(w[3]);
        for (int i = 0; i < (int)w[3]; i++)
            ids[i] = w[4 + i];
        return true;
    }
    const DWORD* d = (const DWORD*)p;
    // The count is bounded by the bytes left before 4*d[2] is formed, so the product cannot wrap;
    // 3 ids need exactly 12 + 4*3 = 24 bytes.
    if (cb >= 12 && d[2] <= (cb - 12) / 4 && cb == 12u + 4u * d[2])
    {
        cx = (int)d[0];
        cy = (int)d[1];
        ids.SetSize((INT_PTR)d[2]);
        for (int i = 0; i < (int)d[2]; i++)
            ids[i] = d[3 + i];
        return true;
    }
    return false;
}
} // namespace

// Default buttons are the image size plus 7 in each direction, the same rule LoadToolBar applies.
CToolBar::CToolBar() : m_sizeButton(23, 22), m_sizeImage(16, 15), m_hbmImageWell(NULL) {}

CToolBar::~CToolBar()
{
    // The control lets go of its bitmap before the bitmap is deleted.
    if (m_hWnd != NULL)
        DestroyWindow();
    if (m_hbmImageWell != NULL)
        ::DeleteObject(m_hbmImageWell);
}

BOOL CToolBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    // The current border members are passed as the border rectangle, so Create keeps whatever
    // borders the bar already has.
    return CreateEx(pParentWnd, 0, dwStyle, CRect(m_cxLeftBorder, m_cyTopBorder, m_cxRightBorder, m_cyBottomBorder),
                    nID);
}

BOOL CToolBar::CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, CRect rcBorders, UINT nID)
{
    SetBorders(rcBorders);
    // Only CBRS_ bits are kept as bar style; the remaining bits go to the window.
    m_dwStyle = dwStyle & CBRS_ALL;
    // The bar places and sizes the control; tips are the framework's (CBRS_TOOLTIPS), not the control's.
    DWORD dwWndStyle = (dwStyle & ~CBRS_ALL) | (dwCtrlStyle & ~TBSTYLE_TOOLTIPS) | CCS_NOPARENTALIGN | CCS_NOMOVEY |
                       CCS_NODIVIDER | CCS_NORESIZE;
    AfxInitControls();
    // The window starts empty; its real size comes from the bar layout later.
    if (!CWnd::CreateEx(0, TOOLBARCLASSNAMEA, NULL, dwWndStyle, CRect(0, 0, 0, 0), pParentWnd, nID))
        return FALSE;
    ::SendMessage(m_hWnd, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    // Sizes stored before the window existed are applied now.
    SetSizes(m_sizeButton, m_sizeImage);
    if (m_dwStyle & CBRS_TOOLTIPS)
        EnableToolTips(TRUE);
    return TRUE;
}

// Sizes are always stored; the control is only told when it exists.
void CToolBar::SetSizes(SIZE sizeButton, SIZE sizeImage)
{
    m_sizeButton = sizeButton;
    m_sizeImage = sizeImage;
    if (m_hWnd == NULL)
        return;
    ::SendMessage(m_hWnd, TB_SETBITMAPSIZE, 0, MAKELPARAM(sizeImage.cx, sizeImage.cy));
    ::SendMessage(m_hWnd, TB_SETBUTTONSIZE, 0, MAKELPARAM(sizeButton.cx, sizeButton.cy));
    Invalidate();
}

void CToolBar::SetHeight(int cyHeight)
{
    // Example: cyHeight 30 with both borders gives cyInner 26 and 22-pixel buttons, so bottom 2
    // and top 2; with cyInner 27 the odd pixel goes to the top (bottom 2, top 3).
    int cyInner = cyHeight;
    if (m_dwStyle & CBRS_BORDER_TOP)
        cyInner -= 2;
    if (m_dwStyle & CBRS_BORDER_BOTTOM)
        cyInner -= 2;
    m_cyBottomBorder = (cyInner - m_sizeButton.cy) / 2;
    if (m_cyBottomBorder < 0)
        m_cyBottomBorder = 0;
    m_cyTopBorder = cyInner - m_sizeButton.cy - m_cyBottomBorder;
    if (m_cyTopBorder < 0)
        m_cyTopBorder = 0;
    // SWP_FRAMECHANGED makes the window recompute its non-client area with the new borders.
    if (m_hWnd != NULL)
        SetWindowPos(NULL, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

BOOL CToolBar::LoadToolBar(LPCTSTR lpszResourceName)
{
    HINSTANCE hInst = AfxGetResourceHandle();
    HRSRC hRsrc = ::FindResourceA(hInst, lpszResourceName, (LPCSTR)RT_TOOLBAR);
    HGLOBAL hGlobal = hRsrc != NULL ? ::LoadResource(hInst, hRsrc) : NULL;
    const BYTE* pData = hGlobal != NULL ? (const BYTE*)::LockResource(hGlobal) : NULL;
    if (pData == NULL)
        return FALSE;
    int cx = 0;
    int cy = 0;
    CArray<UINT, UINT> ids;
    // The resource size bounds the parse, so a truncated or mismatched resource is rejected.
    if (!ParseToolBarResource(pData, ::SizeofResource(hInst, hRsrc), cx, cy, ids))
        return FALSE;
    // Buttons are the image size plus 7: 16x15 images give 23x22 buttons.
    SetSizes(CSize(cx + 7, cy + 7), CSize(cx, cy));
    if (!SetButtons(ids.GetData(), (int)ids.GetSize()))
        return FALSE;
    // The bitmap must share the toolbar resource's name.
    return LoadBitmap(lpszResourceName);
}

BOOL CToolBar::LoadBitmap(LPCTSTR lpszResourceName)
{
    HBITMAP hbm = (HBITMAP)::LoadImageA(AfxGetResourceHandle(), lpszResourceName, IMAGE_BITMAP, 0, 0, 0);
    if (hbm == NULL)
        return FALSE;
    BITMAP bm = {};
    ::GetObject(hbm, sizeof bm, &bm);
    TBADDBITMAP tbab = {NULL, (UINT_PTR)hbm};
    // Images are laid out side by side: a 160-pixel-wide strip of 16-pixel images gives 10; a
    // non-positive image width gives 0.
    int nImages = m_sizeImage.cx > 0 ? bm.bmWidth / m_sizeImage.cx : 0;
    BOOL bResult;
    // The first bitmap is added; later ones replace the current well in place, so button image
    // indices keep pointing at the same slots.
    if (m_hbmImageWell == NULL)
        bResult = ::SendMessage(m_hWnd, TB_ADDBITMAP, nImages, (LPARAM)&tbab) != -1;
    else
    {
        TBREPLACEBITMAP tbrb = {NULL, (UINT_PTR)m_hbmImageWell, NULL, (UINT_PTR)hbm, nImages};
        bResult = (BOOL)::SendMessage(m_hWnd, TB_REPLACEBITMAP, 0, (LPARAM)&tbrb);
    }
    // On failure the new bitmap is deleted and the old one stays in use.
    if (!bResult)
    {
        ::DeleteObject(hbm);
        return FALSE;
    }
    // The old bitmap is deleted only after the control has switched away from it.
    if (m_hbmImageWell != NULL)
        ::DeleteObject(m_hbmImageWell);
    m_hbmImageWell = hbm;
    Invalidate();
    return TRUE;
}

BOOL CToolBar::SetButtons(const UINT* lpIDArray, int nIDCount)
{
    // All existing buttons are removed first, so the call replaces the set.
    while (GetButtonCount() > 0)
        ::SendMessage(m_hWnd, TB_DELETEBUTTON, 0, 0);
    int nImage = 0;
    for (int i = 0; i < nIDCount; i++)
    {
        TBBUTTON button = {};
        button.idCommand = lpIDArray != NULL ? (int)lpIDArray[i] : 0;
        // Id 0 makes a separator that uses no image: ids {A, 0, B} give images 0 and 1.
        if (button.idCommand == 0)
            button.fsStyle = TBSTYLE_SEP;
        else
        {
            button.iBitmap = nImage++;
            button.fsState = TBSTATE_ENABLED;
            button.fsStyle = TBSTYLE_BUTTON;
        }
        // Stops at the first failure, leaving the buttons already added in place.
        if (!::SendMessage(m_hWnd, TB_ADDBUTTONS, 1, (LPARAM)&button))
            return FALSE;
    }
    return TRUE;
}

BOOL CToolBar::GetButton(int nIndex, TBBUTTON* pButton) const
{
    // Zeroed so a failed lookup leaves an all-zero button for callers that ignore the result.
    memset(pButton, 0, sizeof *pButton);
    return (BOOL)::SendMessage(m_hWnd, TB_GETBUTTON, nIndex, (LPARAM)pButton);
}

void CToolBar::SetButton(int nIndex, const TBBUTTON& button)
{
    TBBUTTON old;
    if (!GetButton(nIndex, &old))
        return;
    // When only the state differs, TB_SETSTATE is used; it finds the button by command id, so the
    // CommandToIndex check makes sure that id resolves to this button and not an earlier one with
    // the same id.
    if (old.fsStyle == button.fsStyle && old.idCommand == button.idCommand && old.iBitmap == button.iBitmap &&
        old.iString == button.iString && old.dwData == button.dwData && CommandToIndex((UINT)old.idCommand) == nIndex)
    {
        if (old.fsState != button.fsState)
            ::SendMessage(m_hWnd, TB_SETSTATE, old.idCommand, MAKELPARAM(button.fsState, 0));
        return;
    }
    // Style, id or image changed: the button is replaced (the control lays its buttons out again).
    TBBUTTON copy = button;
    ::SendMessage(m_hWnd, TB_DELETEBUTTON, nIndex, 0);
    ::SendMessage(m_hWnd, TB_INSERTBUTTON, nIndex, (LPARAM)&copy);
    Invalidate();
}

// Linear scan returning the first button with the id, or -1 if none has it.
int CToolBar::CommandToIndex(UINT nIDFind) const
{
    int nCount = GetButtonCount();
    TBBUTTON button;
    for (int i = 0; i < nCount; i++)
    {
        if (GetButton(i, &button) && (UINT)button.idCommand == nIDFind)
            return i;
    }
    return -1;
}

UINT CToolBar::GetItemID(int nIndex) const
{
    TBBUTTON button;
    if (!GetButton(nIndex, &button))
        return 0;
    return (UINT)button.idCommand;
}

void CToolBar::GetItemRect(int nIndex, LPRECT lpRect) const
{
    // An empty rectangle on failure keeps callers' extent maths harmless.
    if (!::SendMessage(m_hWnd, TB_GETITEMRECT, nIndex, (LPARAM)lpRect))
        ::SetRectEmpty(lpRect);
}

UINT CToolBar::GetButtonStyle(int nIndex) const
{
    TBBUTTON button;
    if (!GetButton(nIndex, &button))
        return 0;
    // Low word is fsStyle; high word is fsState with TBSTATE_ENABLED flipped, so an enabled button
    // reads with that bit clear.
    return MAKELONG(button.fsStyle, (BYTE)(button.fsState ^ TBSTATE_ENABLED));
}

void CToolBar::SetButtonStyle(int nIndex, UINT nStyle)
{
    TBBUTTON button;
    if (!GetButton(nIndex, &button))
        return;
    button.fsStyle = (BYTE)LOWORD(nStyle);
    // Reverses the packing in GetButtonStyle.
    button.fsState = (BYTE)(HIWORD(nStyle) ^ TBSTATE_ENABLED);
    SetButton(nIndex, button);
}

void CToolBar::GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const
{
    TBBUTTON button;
    if (!GetButton(nIndex, &button))
    {
        // An invalid index reports all zeros.
        nID = 0;
        nStyle = 0;
        iImage = 0;
        return;
    }
    nID = (UINT)button.idCommand;
    nStyle = MAKELONG(button.fsStyle, (BYTE)(button.fsState ^ TBSTATE_ENABLED));
    iImage = button.iBitmap;
}

void CToolBar::SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage)
{
    TBBUTTON button;
    if (!GetButton(nIndex, &button))
        return;
    button.idCommand = (int)nID;
    button.iBitmap = iImage;
    button.fsStyle = (BYTE)LOWORD(nStyle);
    button.fsState = (BYTE)(HIWORD(nStyle) ^ TBSTATE_ENABLED);
    SetButton(nIndex, button);
}

BOOL CToolBar::SetButtonText(int nIndex, LPCTSTR lpszText)
{
    TBBUTTON button;
    if (!GetButton(nIndex, &button))
        return FALSE;
    // The control keeps its strings as a list terminated by two zeros.
    CString str(lpszText);
    int nLen = str.GetLength();
    CArray<char, char> buf;
    buf.SetSize(nLen + 2);
    memcpy(buf.GetData(), (LPCSTR)str, nLen);
    buf[nLen] = 0;
    buf[nLen + 1] = 0;
    // With wParam 0 the control reads lParam as the string list; it returns the new string's index
    // or -1, and each call adds a string without removing the button's previous one.
    INT_PTR iString = ::SendMessage(m_hWnd, TB_ADDSTRINGA, 0, (LPARAM)buf.GetData());
    if (iString == -1)
        return FALSE;
    button.iString = iString;
    SetButton(nIndex, button);
    return TRUE;
}

CString CToolBar::GetButtonText(int nIndex) const
{
    CString str;
    TBBUTTON button;
    if (!GetButton(nIndex, &button))
        return str;
    // With no buffer the control reports the text length in characters; the text is looked up by
    // command id.
    int nLen = (int)::SendMessage(m_hWnd, TB_GETBUTTONTEXTA, button.idCommand, 0);
    if (nLen > 0)
    {
        ::SendMessage(m_hWnd, TB_GETBUTTONTEXTA, button.idCommand, (LPARAM)str.GetBuffer(nLen + 1));
        str.ReleaseBuffer(nLen);
    }
    return str;
}

CSize CToolBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    CRect rectInside(0, 0, 0, 0);
    CalcInsideRect(rectInside, bHorz);
    // CalcInsideRect shrinks the rectangle by the borders, so an empty rectangle's negative size
    // is the total border: left 6 and right 2 give width -8, so cxBorders 8.
    int cxBorders = -rectInside.Width();
    int cyBorders = -rectInside.Height();
    // The buttons' extent: the far edge of the last button.
    CSize sizeItems(0, 0);
    int nCount = GetButtonCount();
    for (int i = 0; i < nCount; i++)
    {
        CRect rect;
        GetItemRect(i, &rect);
        // The extent is the farthest right and bottom edge over all buttons, not a sum of widths.
        if (rect.right > sizeItems.cx)
            sizeItems.cx = rect.right;
        if (rect.bottom > sizeItems.cy)
            sizeItems.cy = rect.bottom;
    }
    CSize size;
    if (bHorz)
    {
        // When stretching, the length along the bar is 32767; across the bar only one button
        // thickness plus borders is used.
        size.cx = bStretch ? 32767 : sizeItems.cx + cxBorders;
        size.cy = m_sizeButton.cy + cyBorders;
    }
    else
    {
        size.cx = m_sizeButton.cx + cxBorders;
        size.cy = bStretch ? 32767 : sizeItems.cy + cyBorders;
    }
    return size;
}

INT_PTR CToolBar::OnToolHitTest(CPoint point, TOOLINFO* pTI) const
{
    // TB_HITTEST gives a negative value when the point is on a separator or on no button.
    int nHit = (int)::SendMessage(m_hWnd, TB_HITTEST, 0, (LPARAM)&point);
    TBBUTTON button;
    if (nHit < 0 || !GetButton(nHit, &button) || (button.fsStyle & TBSTYLE_SEP) || button.idCommand == 0)
        return -1;
    if (pTI != NULL)
    {
        pTI->hwnd = m_hWnd;
        // The command id identifies the tool and is also the hit-test result.
        pTI->uId = (UINT_PTR)(UINT)button.idCommand;
        pTI->uFlags = 0;
        GetItemRect(nHit, &pTI->rect);
        // The tip text is not stored; the tooltip asks for it later through its text callback.
        pTI->lpszText = LPSTR_TEXTCALLBACKA;
    }
    return (INT_PTR)(UINT)button.idCommand;
}

void CToolBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    // m_pOther points at this bar so Enable and SetCheck change this bar's buttons by index.
    CToolCmdUI state;
    state.m_pOther = this;
    state.m_nIndexMax = (UINT)GetButtonCount();
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; state.m_nIndex++)
    {
        TBBUTTON button;
        // Separators and buttons with id 0 get no command-UI update.
        if (!GetButton((int)state.m_nIndex, &button) || (button.fsStyle & TBSTYLE_SEP) || button.idCommand == 0)
            continue;
        state.m_nID = (UINT)button.idCommand;
        state.DoUpdate(pTarget, bDisableIfNoHndler);
    }
    // Controls placed on the bar (an edit over a separator) follow their own update handlers.
    UpdateDialogControls(pTarget, bDisableIfNoHndler);
}
