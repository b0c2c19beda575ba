// CDlgFileList: the file list of one folder: in recordings mode the conference recordings, played in the player
// program or deleted; in vote-template mode the templates, the one chosen loaded into the vote preview.
#pragma once

#include <afxwin.h>
#include <string>
#include "VoteDialog.h"

class CDlgFileList : public CVoteDialog
{
public:
    // Mode 0 recordings (of the folder SetRecordFolder gives), 1 vote templates.
    CDlgFileList(IVoteHost* pHost, int nMode);
    ~CDlgFileList() override;
    void SetRecordFolder(const CString& strFolder) { m_strRecordFolder = strFolder; }
    // How the player program is started (tests): path, arguments -> process id, 0 on failure.
    typedef DWORD (*PFN_StartPlayer)(const char* pszPath, const char* pszArgs);
    static PFN_StartPlayer s_pfnStartPlayer;
    enum
    {
        IDD = 336,
        IDC_LABEL = 1120,
        IDC_LIST = 1116,
        IDC_CLOSE = 1118,
        IDC_NEW_VOTE = 1108,
        IDC_DELETE = 1303,
        IDC_EXPORT = 1304,
        ITEM_HEIGHT = 20,
        IDB_SCROLL = 133, // the skin scroll bars' bitmap
        TIMER_SHOW = 101,
    };

    // Builds the definition of the template (section: its name) and previews it; false, with a prompt, for a
    // template that cannot travel.
    BOOL LoadVoteTemplate(const CString& strPath, const CString& strName);

    const std::string& GetChosenName() const { return m_strName; }
    // The list box (inside the frame of its skin scroll bars, which holds its id in the dialog).
    CListBox& GetList() { return m_list; }

protected:
    const DlgControl* Controls(size_t* pnCount) const override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    // Recordings mode: the chosen recording in the player; deleted (a box naming the file and the cause when
    // it cannot be).
    void PlayRecording(const CString& strItem);
    void OnDelete();
    void ListFiles(const CString& strFolder, const char* pszPattern);
    // Timer 101: the first tick shows the window when it is not shown yet, the next one ends the timer.
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()

private:
    int m_nMode;
    CString m_strRecordFolder;
    std::string m_strName;
    BOOL m_bShown;
    HBITMAP m_hScroll;
    CListBox m_list;
    CTransparentStatic m_lblTitle;
    CSkinButton m_btnOK, m_btnCancel, m_btnClose, m_btnDelete;
};
