// CDlgConvert: the hidden conversion dialog (1030) that hands documents to the converter program through
// the shared task record, shows the converter's progress and tells the whiteboard window when pages are ready.
#pragma once

#include <afxwin.h>
#include <afxcmn.h>

#include <functional>
#include <string>
#include <vector>

#include "ConvertChannel.h"
#include "SharedMem.h"
#include "SkinButton.h"
#include "TransparentStatic.h"
#include "ThreadBase.h"
#include "WBFrameLinks.h"

// An outside print driver's page count for the dialog found by its title: wParam the count.
const UINT WM_VIRTUALPRINT_PAGES = 0x0C43;
#define CONVERT_DIALOG_TITLE "DIALOG_HANDLE_RECEIVE_VIRTUALPRINTTR_PRINT_PAGE_WM_2115"

class CDlgConvert : public CDialog, public IWBConvertDialog, public CThreadBase
{
public:
    enum
    {
        IDD = 1030,
        MUTEX_WAIT_MS = 100,
        // Page counts above this from the converter or a print driver are taken as this.
        MAX_PAGES = 9999,
    };

    CDlgConvert();
    ~CDlgConvert();

    // Creates the dialog hidden; hWndFrame gets WM_CONVERT_FINISHED, prompts are owned by hWndMain.
    BOOL CreateHidden(CWnd* pParent, HWND hWndFrame, HWND hWndMain);

    // IWBConvertDialog. PostTask answers FALSE without writing when the record's mutex stays busy for
    // 100 ms, the channel is missing or the path does not fit the record.
    BOOL PostTask(LPCSTR lpszPath, BYTE bFlag) override;
    BOOL GetTaskTitle(int nTask, CString& strTitle) override;
    CString GetPageFileName(int nTask, int nPage) override;
    // The title and button texts of the current language file (also each time the dialog is shown).
    void RefreshTexts() override;
    // The buttons' pictures from the current skin.
    void ReloadSkin() override;

    int GetTaskCount() const { return (int)m_tasks.size(); }
    int GetPageCount() const { return (int)m_nPageCount; }
    int GetProgressPos() { return m_progress.GetSafeHwnd() != NULL ? m_progress.GetPos() : 0; }
    // The directory of the page files ("<program directory>Temp\WBTemp" by default).
    void SetPageDirectory(const CString& strDir) { m_strPageDir = strDir; }
    // Ends the converter process the whiteboard window started (after a cancel).
    void SetTerminator(std::function<void()> fn) { m_terminate = fn; }

    DWORD ThreadProc() override;

protected:
    void ShowPageProgress(int nPage);
    void SetPageCount(LPARAM lCount);
    void ShowFailure(int nCode);
    void LayOut();
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg LRESULT OnConvertNotify(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnVirtualPrintPages(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnFinishReady(WPARAM wParam, LPARAM lParam);
    afx_msg void OnHide();
    afx_msg void OnCancelConvert();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

    CSharedMem m_channel;
    std::vector<std::string> m_tasks;
    int m_nPageCount; // the current task's, on the dialog's thread only
    HANDLE m_hWaiterStop; // the finish waiter's own, manual-reset
    HANDLE m_hNewTask;
    HANDLE m_hFinish;
    HANDLE m_hStop;
    HWND m_hWndFrame;
    HWND m_hWndMain;
    CString m_strPageDir;
    CProgressCtrl m_progress;
    CSkinButton m_btnHide;
    CSkinButton m_btnCancel;
    CTransparentStatic m_title;
    CTransparentStatic m_status;
    std::function<void()> m_terminate;
};
