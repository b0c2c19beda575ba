// CDlgLocalSettings: the modal dialog of the client's local folders, login sound and popup, video cycle interval.
#pragma once

#include <afxwin.h>
#include <functional>
#include "SkinButton.h"
#include "SkinDialog.h"
#include "TransparentStatic.h"

class CConfSession;

// Refuses an interval outside minVal..maxVal, compared as unsigned numbers (a negative one is out of range):
// the language text IDS_DDV_MYMINMAXINT with the two bounds, then the exchange fails with the focus on the
// field.
void DDV_MyMinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);

class CDlgLocalSettings : public CSkinDialog
{
public:
    // The session holds the running values the dialog starts from and changes; the INI is the client INI.
    CDlgLocalSettings(CConfSession& session, LPCSTR pszIni, CWnd* pParent = NULL);
    enum
    {
        IDD = 272,
        IDC_TITLE = 1117,
        IDC_CLOSE = 1118,
        IDC_RECORD_LABEL = 1109,
        IDC_RECORD_PATH = 1059,
        IDC_RECORD_BROWSE = 1108,
        IDC_RECEIVE_LABEL = 1157,
        IDC_RECEIVE_PATH = 1158,
        IDC_RECEIVE_BROWSE = 1110,
        IDC_INTERVAL_LABEL = 1159,
        IDC_INTERVAL = 1160,
        IDC_INTERVAL_UNIT = 1161,
        IDC_SOUND_LABEL = 1177,
        IDC_SOUND_FILE = 1178,
        IDC_SOUND_BROWSE = 1179,
        IDC_PHOTO_LABEL = 1180,
        IDC_PHOTO_PATH = 1181,
        IDC_PHOTO_BROWSE = 1182,
        IDC_SHOW_SOUND = 1107,
        IDC_SHOW_POPUP = 1176,
        TIMER_SHOW = 101,
        MIN_INTERVAL = 5,
        MAX_INTERVAL = 500,
    };

    // Called with the new interval in milliseconds when OK has stored it (the running video cycle).
    std::function<void(int nMs)> m_onCycleInterval;

    // The folder picker (the shell's, "Select a directory", file-system folders only): TRUE with the chosen
    // folder. Tests replace it.
    static BOOL (*s_pfnPickFolder)(HWND hOwner, CString& strFolder);
    static BOOL ShellPickFolder(HWND hOwner, CString& strFolder);

    void OnBrowseRecordPath();
    void OnBrowseRecvPath();
    void OnBrowsePhotoPath();
    void OnBrowseSoundFile();

    // The dialog's values, in the order of the exchange.
    CString m_strRecordPath;
    int m_nCycleInterval;
    CString m_strRecvPath;
    int m_bShowSound;
    int m_bShowPopDlg;
    CString m_strSoundFile;
    CString m_strPhotoPath;
    CString m_strIniPath;

protected:
    virtual void DoDataExchange(CDataExchange* pDX);
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    DECLARE_MESSAGE_MAP()

private:
    void BrowseFolder(CString& strTarget);

    CConfSession& m_session;
    BOOL m_bShown;
    CTransparentStatic m_lblTitle, m_lblRecord, m_lblReceive, m_lblInterval, m_lblUnit, m_lblSound, m_lblPhoto;
    CSkinButton m_btnClose, m_btnRecord, m_btnReceive, m_btnSound, m_btnPhoto, m_btnOK, m_btnCancel;
};
