// CDlgDocOpen: the document open dialog: a local document to open on the whiteboard, store, or both.
#pragma once

#include <afxwin.h>
#include <stdint.h>
#include "SkinButton.h"
#include "SkinDialog.h"
#include "TransparentStatic.h"

// What the dialog asks of the main window.
class IDocOpenHost
{
public:
    // The login record's conference mode and this user's lead state; FALSE without a login record.
    virtual BOOL GetDocOpenLoginState(uint8_t& bConfMode, uint8_t& bLeadState) = 0;
    // The chosen document with the two choices (open on the whiteboard, store on the server); FALSE when
    // nothing was done because the conference is being restored.
    virtual BOOL OpenSharedDocument(const CString& strPath, BOOL bOpen, BOOL bStore) = 0;

protected:
    ~IDocOpenHost() {}
};

// A modeless popup created once with the main window, shown and hidden.
class CDlgDocOpen : public CSkinDialog
{
public:
    CDlgDocOpen(CWnd* pParent, IDocOpenHost* pHost = NULL);
    virtual ~CDlgDocOpen();
    enum
    {
        IDD = 408,
        IDC_TITLE = 2033,
        IDC_CLOSE = 1118,
        IDC_PATH_LABEL = 1181,
        IDC_PATH = 1182,
        IDC_BROWSE = 1111,
        IDC_OPEN_LOCAL = 1107,
        IDC_STORE = 1112,
        IDC_OK = 1109,
        IDC_CANCEL = 1110,
    };

    // Creates the dialog hidden, owned by the parent.
    BOOL CreateHidden();
    void SetHost(IDocOpenHost* pHost) { m_pHost = pHost; }
    // The open box set to the whiteboard right (and disabled without it), the path emptied, centred.
    void Reset(BOOL bWhiteboardAllowed);
    void UpdateTexts();
    void ReloadSkin();
    // The file filter of the browse dialog.
    static const char* FileFilter();

    BOOL m_bOpenLocal;
    BOOL m_bStore;
    CString m_strPath;

protected:
    virtual void DoDataExchange(CDataExchange* pDX);
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    afx_msg void OnBrowse();
    afx_msg void OnOKButton();
    afx_msg void OnHide();
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    DECLARE_MESSAGE_MAP()

private:
    void Prompt(const char* pszKey);

    CWnd* m_pMainWnd;
    IDocOpenHost* m_pHost;
    CTransparentStatic m_lblTitle, m_lblPath;
    CSkinButton m_btnClose, m_btnBrowse, m_btnOK, m_btnCancel;
};
