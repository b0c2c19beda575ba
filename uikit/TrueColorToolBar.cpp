// CTrueColorToolBar: image lists with a magenta mask, and a background in the skin's list background colour.
#include "TrueColorToolBar.h"

#include "SkinConfig.h"

BEGIN_MESSAGE_MAP(CTrueColorToolBar, CToolBar)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CTrueColorToolBar::~CTrueColorToolBar()
{
    if (m_hWnd != NULL)
        DestroyWindow(); // the toolbar lets go of the lists before they are deleted
}

BOOL CTrueColorToolBar::LoadOneList(int nWidth, UINT nID, CImageList& list, CBitmap& bitmap, UINT nMessage)
{
    // The toolbar never keeps a list that is about to be deleted: it is told to forget it first.
    if (m_hWnd != NULL && list.GetSafeHandle() != NULL)
        SendMessage(nMessage, 0, 0);
    list.DeleteImageList();
    bitmap.DeleteObject();

    HBITMAP hBitmap = LoadSkinBitmap(nID);
    if (hBitmap == NULL || nWidth <= 0)
    {
        if (hBitmap != NULL)
            DeleteObject(hBitmap);
        return FALSE;
    }
    bitmap.Attach(hBitmap);
    BITMAP bm;
    if (!bitmap.GetBitmap(&bm))
        return FALSE;
    if (!list.Create(nWidth, bm.bmHeight, ILC_COLOR24 | ILC_MASK, bm.bmWidth / nWidth, 0))
        return FALSE;
    if (list.Add(&bitmap, RGB(255, 0, 255)) == -1)
        return FALSE;
    if (m_hWnd != NULL)
        SendMessage(nMessage, 0, (LPARAM)list.GetSafeHandle());
    return TRUE;
}

BOOL CTrueColorToolBar::LoadImageLists(int nWidth, UINT nNormalID, UINT nHotID, UINT nDisabledID)
{
    return LoadOneList(nWidth, nNormalID, m_ilNormal, m_bmpNormal, TB_SETIMAGELIST) &&
           LoadOneList(nWidth, nHotID, m_ilHot, m_bmpHot, TB_SETHOTIMAGELIST) &&
           LoadOneList(nWidth, nDisabledID, m_ilDisabled, m_bmpDisabled, TB_SETDISABLEDIMAGELIST);
}

BOOL CTrueColorToolBar::OnEraseBkgnd(CDC* pDC)
{
    CRect rc;
    GetClientRect(&rc);
    CBrush brush(g_crListBKCol);
    pDC->FillRect(&rc, &brush);
    return TRUE;
}
