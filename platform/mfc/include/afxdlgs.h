// Common dialogs of the MFC subset: colour, file and font dialogs, each answerable by the modal test hook.
#pragma once

#include "afxwin.h"

#include <commdlg.h>

class CCommonDialog : public CDialog
{
    DECLARE_DYNAMIC(CCommonDialog)
public:
    explicit CCommonDialog(CWnd* pParentWnd) : CDialog((UINT)0, pParentWnd) {}
};

class CColorDialog : public CCommonDialog
{
    DECLARE_DYNAMIC(CColorDialog)
public:
    explicit CColorDialog(COLORREF clrInit = 0, DWORD dwFlags = 0, CWnd* pParentWnd = NULL);

    // Runs the system colour dialog (or asks the modal test hook first); IDOK or IDCANCEL.
    virtual INT_PTR DoModal();
    COLORREF GetColor() const { return m_cc.rgbResult; }
    void SetCurrentColor(COLORREF clr) { m_cc.rgbResult = clr; }

    CHOOSECOLORA m_cc;
    static COLORREF c_CustColors[16];
};

// The system's open and save dialogs. m_ofn is the caller's to adjust before DoModal: its own name buffer
// (lpstrFile, nMaxFile), initial folder, title, flags, or the size of the older structure form
// (sizeof(OPENFILENAME_NT4A)). The filter is "text|pattern|text|pattern||".
class CFileDialog : public CCommonDialog
{
    DECLARE_DYNAMIC(CFileDialog)
public:
    explicit CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt = NULL, LPCTSTR lpszFileName = NULL,
                         DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR lpszFilter = NULL,
                         CWnd* pParentWnd = NULL);

    // Asks the modal test hook first (it may write the chosen path into m_ofn.lpstrFile), else runs the
    // system dialog; IDOK or IDCANCEL. A cancelled dialog leaves the name buffer as it was.
    virtual INT_PTR DoModal();

    // The chosen file: "C:\dir\name.ext" -> the whole path, "name.ext", "ext", "name".
    CString GetPathName() const;
    CString GetFileName() const;
    CString GetFileExt() const;
    CString GetFileTitle() const;
    BOOL GetReadOnlyPref() const { return (m_ofn.Flags & OFN_READONLY) != 0; }

    OPENFILENAMEA m_ofn;

protected:
    BOOL m_bOpenFileDialog;
    CString m_strFilter; // the filter with its separators made NULs, ending in two NULs
    CString m_strDefExt;
    char m_szFileTitle[_MAX_PATH];
    char m_szFileName[_MAX_PATH];
};

// The system's font dialog over m_lf (m_cf.lpLogFont), screen fonts with effects unless told otherwise.
class CFontDialog : public CCommonDialog
{
    DECLARE_DYNAMIC(CFontDialog)
public:
    explicit CFontDialog(LPLOGFONTA lplfInitial = NULL, DWORD dwFlags = CF_EFFECTS | CF_SCREENFONTS,
                         CDC* pdcPrinter = NULL, CWnd* pParentWnd = NULL);

    // Asks the modal test hook first (it may fill the font in *m_cf.lpLogFont), else runs the system
    // dialog; IDOK or IDCANCEL. A cancelled dialog leaves the font as it was.
    virtual INT_PTR DoModal();

    // The chosen font: the whole LOGFONT, or parts of it; the size is in tenths of a point.
    void GetCurrentFont(LPLOGFONTA lplf);
    CString GetFaceName() const { return CString(m_cf.lpLogFont->lfFaceName); }
    int GetSize() const { return m_cf.iPointSize; }
    COLORREF GetColor() const { return m_cf.rgbColors; }
    int GetWeight() const { return (int)m_cf.lpLogFont->lfWeight; }
    BOOL IsStrikeOut() const { return m_cf.lpLogFont->lfStrikeOut != 0; }
    BOOL IsUnderline() const { return m_cf.lpLogFont->lfUnderline != 0; }
    BOOL IsBold() const { return m_cf.lpLogFont->lfWeight >= FW_BOLD; }
    BOOL IsItalic() const { return m_cf.lpLogFont->lfItalic != 0; }

    CHOOSEFONTA m_cf;
    LOGFONTA m_lf;
};
