// CToolBar: the toolbar common control as a child window with command-id buttons.
#include "afxext.h"

IMPLEMENT_DYNAMIC(CToolBar, CWnd)

BOOL CToolBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    if (!CreateEx(0, TOOLBARCLASSNAME, "", dwStyle, CRect(0, 0, 0, 0), pParentWnd, nID))
        return FALSE;
    ::SendMessage(m_hWnd, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    return TRUE;
}

BOOL CToolBar::SetButtons(const UINT* lpIDArray, int nIDCount)
{
    while (GetButtonCount() > 0)
        ::SendMessage(m_hWnd, TB_DELETEBUTTON, 0, 0);
    int nImage = 0;
    for (int i = 0; i < nIDCount; i++)
    {
        TBBUTTON button = {};
        button.idCommand = (int)lpIDArray[i];
        if (lpIDArray[i] == 0)
            button.fsStyle = TBSTYLE_SEP;
        else
        {
            button.iBitmap = nImage++;
            button.fsState = TBSTATE_ENABLED;
            button.fsStyle = TBSTYLE_BUTTON;
        }
        if (!::SendMessage(m_hWnd, TB_ADDBUTTONS, 1, (LPARAM)&button))
            return FALSE;
    }
    return TRUE;
}

void CToolBar::SetSizes(SIZE sizeButton, SIZE sizeImage)
{
    ::SendMessage(m_hWnd, TB_SETBITMAPSIZE, 0, MAKELPARAM(sizeImage.cx, sizeImage.cy));
    ::SendMessage(m_hWnd, TB_SETBUTTONSIZE, 0, MAKELPARAM(sizeButton.cx, sizeButton.cy));
}

UINT CToolBar::GetItemID(int nIndex) const
{
    TBBUTTON button = {};
    if (!::SendMessage(m_hWnd, TB_GETBUTTON, nIndex, (LPARAM)&button))
        return 0;
    return (UINT)button.idCommand;
}
