// CDlgLogin: the login dialog: user and password, server history, guest login, network settings, version
// choice and hotline; connects to the best conference server on its own thread.
#pragma once

#include <afxwin.h>
#include "BitmapDialog.h"
#include "FlatComboBox.h"
#include "FlatPushButton.h"
#include "LoginFields.h"
#include "ServerHistory.h"
#include "SkinButton.h"
#include "SkinEdit.h"
#include "TransparentStatic.h"

class CConfSession;
class CDlgServerSettings;

class CDlgLogin : public CBitmapDialog
{
public:
    enum
    {
        IDD = 107,
        TIMER_STATUS = 1000,
        WIDTH = 344,
        HEIGHT = 245,
        USER_MAX = 20,
        PASSWORD_MAX = 15,
        SERVER_MAX = 256,
        SAVED_TEXT_MAX = 67,
    };
    // Posted by the login thread when its connect attempt is over (wParam: the result).
    static const UINT WM_LOGIN_DONE = WM_APP + 107;

    CDlgLogin(CConfSession* pSession, LoginFields* pFields, CWnd* pParent = NULL);
    virtual ~CDlgLogin();

    // The saves of a successful login (client INI, section login).
    void SaveLogin();
    void SaveConfLogin();
    void SaveServerHistory();
    // Takes the login values another instance loaded (the hidden instance of the automatic login).
    void CopyLoginFrom(const CDlgLogin& other);
    // The address the login connected to or is to connect to (history mode: without the label).
    CString GetServerAddress() const { return m_strServerAddress; }
    BOOL IsBusy() const { return m_bBusy != 0; }

    // Members bound to the controls.
    CString m_strUser;
    CString m_strPassword;
    int m_bRemember;
    CString m_strServerText;
    int m_bAutoLogin;
    int m_bGuest;
    CString m_strConfPassword;
    CString m_strConfID;

    BOOL m_bNewerClient;
    int m_bSales;
    int m_nLoginType;
    int m_bGLVer;
    // The application's m_bLeader: with GLVer the version choice is shown.
    int m_bLeader;
    CString m_strPasswordCopy;
    CString m_strClientIni;
    CServerHistory m_history;
    CDlgServerSettings* m_pServerSettings;
    int m_nDots;
    CRect m_rcStatus;

protected:
    virtual void DoDataExchange(CDataExchange* pDX);
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    afx_msg void OnNext();
    afx_msg void OnTry();
    afx_msg void OnGuestCheck();
    afx_msg void OnNetworkSettings();
    afx_msg void OnHotline();
    afx_msg void OnSelectServer();
    afx_msg void OnSelectVersion();
    afx_msg void OnEditFocus();
    afx_msg void OnPaint();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnClose();
    afx_msg void OnDestroy();
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg LRESULT OnNcHitTest(CPoint point);
    afx_msg LRESULT OnLoginDone(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    void LoadHistory();
    void LoadSavedLogin();
    void LoadSlotLogin(int nIndex);
    void ApplyLayout();
    void Place(int nID, int x, int y, int cx, int cy);
    void Hide(int nID);
    void StartLogin();
    void EnableInputs(BOOL bEnable);
    void LoadSkinPictures();
    void EndWithCancel();
    static DWORD WINAPI LoginThreadProc(LPVOID pParam);

    CConfSession* m_pSession;
    LoginFields* m_pFields;
    // The address and, in history mode, the kept entry text of the server of this login.
    CString m_strServerAddress;
    CString m_strServerEntry;
    // What the login thread works on and gives back; the dialog reads them only after WM_LOGIN_DONE.
    CString m_strThreadServers;
    CString m_strThreadError;
    HANDLE m_hThread;
    volatile LONG m_bBusy;
    // A close asked for while the thread runs: the dialog ends as a cancel once the thread is over.
    BOOL m_bCancelPending;

    CFlatComboBox m_cboServer, m_cboVersion;
    CSkinEdit m_editUser, m_editPassword, m_editConfID, m_editConfPwd;
    CSkinButton m_btnNext, m_btnClose, m_btnNetwork, m_btnTry;
    CFlatPushButton m_btnHotline;
    CTransparentStatic m_lblTitle, m_lblUser, m_lblPassword, m_lblConfID, m_lblAuto, m_lblConfPwd, m_lblVersion,
        m_lblServer;
    CFont m_fontStatus;
    CBrush m_brHotline;
};
