// CBitmapDialog: base of the dialogs whose face and outline are one picture file of the skin.
#pragma once

#include <afxwin.h>

class CBitmapDialog : public CDialog
{
public:
    CBitmapDialog(UINT nIDTemplate, CWnd* pParent = NULL);
    virtual ~CBitmapDialog();

    // Loads the picture (when none is loaded yet) and shapes the window to it.
    void SetBackgroundFile(LPCSTR lpszPath);
    // Replaces the picture (skin change) and shapes the window to the new one.
    void ChangeBackgroundFile(LPCSTR lpszPath);

    // Sizes the window to the picture and cuts the picture's transparent pixels (alpha 0) out of it.
    virtual void ApplyBitmapRegion();
    // Fills the client area with the picture.
    virtual void PaintBackground(HDC hDC);

    // The window region of a 32-bit picture: its rectangle without the pixels whose alpha is 0 (NULL when
    // the bitmap is not a 32-bit DIB section). The caller owns the region.
    static HRGN RegionFromAlpha(HBITMAP hBitmap);

protected:
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    void LoadBackground(LPCSTR lpszPath);

    CBitmap m_bmpBackground;
};
