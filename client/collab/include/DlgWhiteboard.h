// CDlgWhiteboard: the whiteboard host panel: the whiteboard library's window inside, its calls forwarded.
#pragma once

#include <afxwin.h>
#include <stdint.h>

// The library's interfaces stay out of this header (Slatemill.h): its window messages share names with the
// main frame's.
class CFileTrsMgr;
class CWBDataCtr;
class IDocDbEvent;
class IWBFrame;

// The library's two exports (ordinals 1 and 2) as the panel uses them; Slatemill.dll's by default.
struct WhiteboardExports
{
    CWBDataCtr*(WINAPI* pfnInit)(CWnd* pParent);
    int(WINAPI* pfnDestroy)(CWBDataCtr* pCtr);
};

// A child dialog (template 131) in which the whiteboard library places its frame. Without the library or
// its control object every operation does nothing and returns 0 or FALSE.
class CDlgWhiteboard : public CDialog
{
public:
    explicit CDlgWhiteboard(CWnd* pParent);
    virtual ~CDlgWhiteboard();
    enum
    {
        IDD = 131,
        // The whiteboard view's in-place text box: Return makes a new line there.
        IDC_WB_TEXT_BOX = 10001,
    };

    // Replaces the library's exports for every panel created afterwards (NULL: load Slatemill.dll again).
    static void SetExports(const WhiteboardExports* pExports);

    // Creates the panel as a hidden child of the parent.
    BOOL CreatePanel(CWnd* pParent);

    void SetStatusSink(IDocDbEvent* pSink);
    CFileTrsMgr* GetFileTrsMgr() const { return m_pFileTrsMgr; }
    IWBFrame* GetFrameIf() const { return m_pFrame; }
    CWBDataCtr* GetDataCtr() const { return m_pDataCtr; }
    void EnableOperate(BOOL bEnable);
    void EnablePointerSync(BOOL bEnable);
    int Login(const char* pszServer, uint16_t wPort, uint32_t dwConfID, uint32_t dwUserNumber, uint32_t dwPassword,
              const char* pszFileServer, uint16_t wFilePort);
    void Logout();
    // A page key (Page Up or Down) that the desktop hook reported: turns the page.
    void OnHookKey(UINT nVirtualKey);
    void SetLanguageFile();
    void ReloadSkin();
    void SetMaxState(BOOL bMax);
    BOOL IsConverterRunning();
    void ShowConvertDlg();
    BOOL IsSending();
    void ShowSendDlg();
    void HideConvertDlg();
    // Opens a local document on the whiteboard; nFlag 0 passes 1 as the library's flag byte, else 0.
    void OpenDocument(const char* pszPath, int nFlag);

    virtual BOOL PreTranslateMessage(MSG* pMsg);
    // Whether the panel swallows a key press, given the control id of the focused window.
    static BOOL SwallowsKey(UINT nVirtualKey, int nFocusId);

protected:
    virtual BOOL OnInitDialog();
    virtual void OnOK() {}
    virtual void OnCancel() {}
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    BOOL BindExports();

    HMODULE m_hLibrary;
    WhiteboardExports m_exports;
    CWBDataCtr* m_pDataCtr;
    IWBFrame* m_pFrame;
    CFileTrsMgr* m_pFileTrsMgr;
};
