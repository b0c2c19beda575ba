// CMenu: menus with a permanent map so that owner-drawn items reach the object that made them.
#include "WinState.h"

IMPLEMENT_DYNAMIC(CMenu, CObject)

namespace
{
// Temporary wrappers are made only for menus that no CMenu has attached; see FromHandle.
CObject* NewTempMenu(HANDLE h)
{
    CMenu* p = new CMenu;
    p->m_hMenu = (HMENU)h;
    return p;
}

// With m_hMenu NULL, the destructor's DestroyMenu returns FALSE, so dropping a temporary wrapper
// leaves the menu alive.
void ForgetTempMenu(CObject* p)
{
    ((CMenu*)p)->m_hMenu = NULL;
}
} // namespace

CMenu::~CMenu()
{
    DestroyMenu();
}

// An attached CMenu wins over a temporary one, so owner-draw calls reach the object that made the
// menu.
CMenu* PASCAL CMenu::FromHandle(HMENU hMenu)
{
    CMenu* pMenu = FromHandlePermanent(hMenu);
    if (pMenu != NULL)
        return pMenu;
    return (CMenu*)AfxLookupTemp(afxMapMenu, hMenu, NewTempMenu, ForgetTempMenu);
}

CMenu* PASCAL CMenu::FromHandlePermanent(HMENU hMenu)
{
    return (CMenu*)AfxLookupPermanent(afxMapMenu, hMenu);
}

// Refuses a NULL handle, and also refuses a second menu while one is held. A successful attach
// records this object in the permanent map.
BOOL CMenu::Attach(HMENU hMenu)
{
    if (hMenu == NULL || m_hMenu != NULL)
        return FALSE;
    m_hMenu = hMenu;
    AfxSetPermanent(afxMapMenu, hMenu, this);
    return TRUE;
}

HMENU CMenu::Detach()
{
    HMENU hMenu = m_hMenu;
    // The entry is removed only while it still names this object, so detaching leaves alone an
    // entry that another CMenu holds for the same handle.
    if (hMenu != NULL && FromHandlePermanent(hMenu) == this)
        AfxRemovePermanent(afxMapMenu, hMenu);
    m_hMenu = NULL;
    return hMenu;
}

BOOL CMenu::LoadMenu(LPCTSTR lpszResourceName)
{
    return Attach(::LoadMenu(AfxGetResourceHandle(), lpszResourceName));
}

BOOL CMenu::DestroyMenu()
{
    if (m_hMenu == NULL)
        return FALSE;
    return ::DestroyMenu(Detach());
}

int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const
{
    // The first call returns the length without the terminator: "Open" gives 4, so the buffer gets
    // 4 characters and the second call is told 5 to fit the terminator.
    int nLen = ::GetMenuString(m_hMenu, nIDItem, NULL, 0, nFlags);
    if (nLen <= 0)
    {
        rString.Empty();
        return 0;
    }
    nLen = ::GetMenuString(m_hMenu, nIDItem, rString.GetBufferSetLength(nLen), nLen + 1, nFlags);
    rString.ReleaseBuffer();
    return nLen;
}

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect)
{
    // While the menu is shown, WM_MEASUREITEM finds its items through the tracking menu.
    AfxWinThreadState* pState = AfxGetWinThreadState();
    // The previous tracking menu is saved and restored, so a nested TrackPopupMenu hands the outer
    // one back when it returns.
    HMENU hOld = pState->hTrackingMenu;
    pState->hTrackingMenu = m_hMenu;
    BOOL bResult = ::TrackPopupMenu(m_hMenu, nFlags, x, y, 0, pWnd->GetSafeHwnd(), lpRect);
    pState->hTrackingMenu = hOld;
    return bResult;
}

void CMenu::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    (void)lpDrawItemStruct;
}

void CMenu::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    (void)lpMeasureItemStruct;
}
