// The whiteboard library's control object: its objects' making, linking and tear-down, login and the
// host's operations.
#include "WBDataCtr.h"

#include <afxwin.h>

#include "CmdMgr.h"
#include "ConvertChannel.h"
#include "DlgConvert.h"
#include "DlgDownload.h"
#include "DlgTransferBar.h"
#include "LangText.h"
#include "SkinConfig.h"
#include "UIFont.h"
#include "WBApp.h"
#include "WBFileTrsMgr.h"
#include "WBFrame.h"
#include "WBLog.h"
#include "WBSettings.h"
#include "WBUtil.h"
#include "Wirelatch.h"

namespace
{
// The UI font from a description; FALSE when it cannot be made (the old font is kept then).
BOOL ReplaceUIFont(const LOGFONTA& lf)
{
    // The new font is made before the old one is released, so on failure g_fontUI keeps its old
    // font.
    HFONT hNew = ::CreateFontIndirectA(&lf);
    if (hNew == NULL)
        return FALSE;
    g_fontUI.DeleteObject();
    g_fontUI.Attach(hNew);
    return TRUE;
}

LOGFONTA SystemUIFont(BOOL bOneLarger)
{
    LOGFONTA lf = {};
    if (::SystemParametersInfoA(SPI_GETICONTITLELOGFONT, sizeof(lf), &lf, 0))
    {
        // Moving the height one away from zero enlarges either sign: -12 becomes -13, 12 becomes
        // 13; a height of 0 is left as it is.
        if (bOneLarger && lf.lfHeight != 0)
            lf.lfHeight += lf.lfHeight < 0 ? -1 : 1;
        return lf;
    }
    // When the system font cannot be read: an 11-pixel character height in the "System" face.
    memset(&lf, 0, sizeof(lf));
    lf.lfHeight = -11;
    lf.lfCharSet = DEFAULT_CHARSET;
    lstrcpyA(lf.lfFaceName, "System");
    return lf;
}

// Destroys the window when there is one, then frees the object and nulls the caller's pointer, so
// a second teardown skips it.
template <class T> void DestroyOwnedDialog(T*& pDlg)
{
    if (pDlg == NULL)
        return;
    if (pDlg->GetSafeHwnd() != NULL)
        pDlg->DestroyWindow();
    delete pDlg;
    pDlg = NULL;
}
} // namespace

CWBDataCtr::CWBDataCtr()
    : m_pCmdMgr(NULL), m_pWbFrm(NULL), m_pFileTrsMgr(NULL), m_pDownload(NULL), m_pConvert(NULL),
      m_pTransferBar(NULL), m_pSink(NULL), m_bInit(FALSE), m_dwUserId(0), m_dwMeetingId(0), m_wServerPort(0),
      m_pszServer(NULL), m_dwExtra(0), m_bTransport(FALSE)
{
    // The control object starts with the system font one size larger; SetFont(NULL) later gives
    // the unenlarged system font.
    ReplaceUIFont(SystemUIFont(TRUE));
}

CWBDataCtr::~CWBDataCtr()
{
    Teardown();
}

BOOL CWBDataCtr::Init(HWND hWndParent)
{
    // Kept so Uninit cleans the transport up only after a successful start.
    m_bTransport = WirelatchInit() != 0;
    m_pCmdMgr = new CCmdMgr;
    m_pFileTrsMgr = new CWBFileTrsMgr;
    if (!m_pFileTrsMgr->Create())
    {
        WB_LOG("new CFileTrsMgr() Failed \n");
        // Teardown copes with a half-built object: every member is checked for NULL before use.
        Teardown();
        return FALSE;
    }
    m_pWbFrm = new CWBFrame;
    if (!m_pWbFrm->CreateFrame(CWnd::FromHandle(hWndParent), CRect(0, 0, 0, 0)))
    {
        WB_LOG("m_pWbFrm->Create() Failed \n");
        m_pWbFrm = NULL; // a frame whose window failed is deleted with it
        // With the frame pointer cleared, Teardown leaves the frame alone and still releases the
        // managers.
        Teardown();
        return FALSE;
    }
    m_pWbFrm->ShowWindow(SW_SHOW);
    // The host's main window is the parent of the host dialog.
    HWND hWndMain = ::GetParent(hWndParent);
    // Falls back to the host dialog itself when it has no parent.
    m_pWbFrm->SetMainWnd(hWndMain != NULL ? hWndMain : hWndParent);

    // The links are set both ways; Teardown clears them on each side before either object is
    // deleted.
    m_pFileTrsMgr->SetCmdMgr(m_pCmdMgr);
    m_pFileTrsMgr->SetFrame(m_pWbFrm);
    m_pCmdMgr->SetFileTrsMgr(m_pFileTrsMgr);
    m_pCmdMgr->SetFrame(m_pWbFrm);
    m_pWbFrm->SetCmdMgr(m_pCmdMgr);
    m_pWbFrm->SetFileTransfer(m_pFileTrsMgr);
    // The hidden download and conversion dialogs and the transfer status bar belong to the whiteboard window.
    m_pDownload = new CDlgDownload;
    // A dialog whose creation fails stays allocated without being handed to the frame; Teardown
    // deletes it.
    if (m_pDownload->CreateHidden(m_pWbFrm))
        m_pWbFrm->SetDownloadDialog(m_pDownload);
    m_pConvert = new CDlgConvert;
    CWBFrame* pFrame = m_pWbFrm;
    // The terminator captures the frame, not this object; the dialog is destroyed in Teardown
    // before the frame.
    m_pConvert->SetTerminator([pFrame] { pFrame->TerminateConverter(); });
    if (m_pConvert->CreateHidden(m_pWbFrm, m_pWbFrm->GetSafeHwnd(),
                                  hWndMain != NULL ? hWndMain : hWndParent))
        m_pWbFrm->SetConvertDialog(m_pConvert);
    m_pTransferBar = new CDlgTransferBar;
    if (m_pTransferBar->CreateBar(m_pWbFrm))
        m_pWbFrm->SetStatusBar(m_pTransferBar);
    // Login and Logout refuse to work until this is set.
    m_bInit = TRUE;
    return TRUE;
}

void CWBDataCtr::Teardown()
{
    // The frame forgets the managers and dialogs first, so nothing reaches them while they are
    // deleted below.
    if (m_pWbFrm != NULL)
    {
        m_pWbFrm->SetCmdMgr(NULL);
        m_pWbFrm->SetFileTransfer(NULL);
        m_pWbFrm->SetDownloadDialog(NULL);
        m_pWbFrm->SetConvertDialog(NULL);
        m_pWbFrm->SetStatusBar(NULL);
    }
    // Before the window that owns them: the download worker is stopped and awaited as its dialog goes.
    DestroyOwnedDialog(m_pDownload);
    DestroyOwnedDialog(m_pConvert);
    DestroyOwnedDialog(m_pTransferBar);
    if (m_pCmdMgr != NULL)
    {
        m_pCmdMgr->SetFrame(NULL);
        m_pCmdMgr->SetFileTrsMgr(NULL);
        m_pCmdMgr->SetStatusSink(NULL);
    }
    if (m_pFileTrsMgr != NULL)
    {
        m_pFileTrsMgr->SetFrame(NULL);
        m_pFileTrsMgr->SetCmdMgr(NULL);
        m_pFileTrsMgr->SetStatusSink(NULL);
    }
    if (m_pCmdMgr != NULL)
    {
        // The command manager logs out before it is freed, and the file manager stops every
        // transfer before it is freed.
        m_pCmdMgr->Logout();
        delete m_pCmdMgr;
        m_pCmdMgr = NULL;
    }
    if (m_pFileTrsMgr != NULL)
    {
        m_pFileTrsMgr->StopAll();
        delete m_pFileTrsMgr;
        m_pFileTrsMgr = NULL;
    }
    if (m_pWbFrm != NULL)
    {
        // The frame's own tear-down runs while its window still exists.
        m_pWbFrm->Teardown();
        if (m_pWbFrm->GetSafeHwnd() != NULL)
            m_pWbFrm->DestroyWindow(); // the frame deletes itself with its window
        else
            delete m_pWbFrm;
        m_pWbFrm = NULL;
    }
    m_bInit = FALSE;
}

int CWBDataCtr::Uninit()
{
    Teardown();
    // Cleared afterwards, so a second Uninit skips the cleanup; Teardown is repeatable because its
    // pointers are already NULL.
    if (m_bTransport)
        WirelatchCleanup();
    m_bTransport = FALSE;
    return 1;
}

BOOL CWBDataCtr::Login(const WBLoginInfo* pInfo)
{
    if (pInfo == NULL || !m_bInit)
    {
        WB_LOG("Login Failed beacuse pLoginInfo=%p, Binit=%d", (const void*)pInfo, m_bInit);
        return FALSE;
    }
    // The ids are stored and the meeting id handed on before connecting, so they stay set even
    // when the connection fails.
    m_dwMeetingId = pInfo->dwMeetingId;
    m_dwUserId = pInfo->dwUserId;
    m_wServerPort = pInfo->wServerPort;
    m_pszServer = pInfo->pszServerIP;
    m_pWbFrm->SetMeetingId(m_dwMeetingId);
    m_pFileTrsMgr->SetMeetingId(m_dwMeetingId);
    if (m_pDownload != NULL)
        m_pDownload->SetMeetingId(m_dwMeetingId);
    // For the log only: a NULL server is printed as empty text.
    const char* pszServer = m_pszServer != NULL ? m_pszServer : "";
    if (!m_pCmdMgr->Connect(m_pszServer, m_wServerPort))
    {
        WB_LOG("pCmdMgr->Connect(%s, %d) failed \n", pszServer, (int)m_wServerPort);
        m_pszServer = NULL;
        return FALSE;
    }
    WB_LOG("pCmdMgr->Connect(%s, %d) Successed \n", pszServer, (int)m_wServerPort);
    m_pszServer = NULL; // the caller's text is used during the call only
    m_pCmdMgr->SetLoginInfo(m_dwMeetingId, m_dwUserId, m_dwExtra);
    // The file server address and port go into the globals that uploads and downloads copy when
    // they start.
    CopyAddress16(pInfo->pszFileServer, g_szFileServer);
    g_wFileServerPort = pInfo->wFileServerPort;
    return TRUE;
}

BOOL CWBDataCtr::Logout()
{
    // 0 when not initialised or without a command manager.
    return m_bInit && m_pCmdMgr != NULL ? m_pCmdMgr->Logout() : 0;
}

BOOL CWBDataCtr::SetFont(const LOGFONTA* pFont)
{
    // NULL restores the system font at its normal size, unlike the constructor's one-larger font.
    return ReplaceUIFont(pFont != NULL ? *pFont : SystemUIFont(FALSE));
}

BOOL CWBDataCtr::SetLanguageFile(const char* pszPath)
{
    // A NULL path becomes empty text; open windows take the new texts at once.
    g_strLangFile = pszPath != NULL ? pszPath : "";
    if (m_pWbFrm != NULL)
        m_pWbFrm->RefreshTexts();
    return 1;
}

void CWBDataCtr::ReloadSkin()
{
    LoadSkinConfig();
    if (m_pWbFrm != NULL)
        m_pWbFrm->RefreshSkin();
    // The transfer bar reloads only when its window exists.
    if (m_pTransferBar != NULL && m_pTransferBar->GetSafeHwnd() != NULL)
        m_pTransferBar->ReloadSkin();
}

void CWBDataCtr::SetMaxState(BOOL bMax)
{
    if (m_pWbFrm != NULL && m_pWbFrm->GetTabBar().GetSafeHwnd() != NULL)
        m_pWbFrm->GetTabBar().SetMaxState(bMax);
}

void CWBDataCtr::SetStatusSink(IDocDbEvent* pSink)
{
    // Kept here and passed to both managers; Teardown clears the managers' copies.
    m_pSink = pSink;
    if (m_pCmdMgr != NULL)
        m_pCmdMgr->SetStatusSink(pSink);
    if (m_pFileTrsMgr != NULL)
        m_pFileTrsMgr->SetStatusSink(pSink);
}

IWBFrame* CWBDataCtr::GetFrameIf()
{
    return m_pWbFrm;
}

CFileTrsMgr* CWBDataCtr::GetFileTrsMgr()
{
    return m_pFileTrsMgr;
}

void CWBDataCtr::ShowSendDlg()
{
    if (m_pFileTrsMgr != NULL)
        m_pFileTrsMgr->ShowRunningUpload();
}

BOOL CWBDataCtr::IsSending()
{
    return m_pWbFrm != NULL ? m_pWbFrm->IsUploading() : FALSE;
}

BOOL CWBDataCtr::IsConverterRunning()
{
    // Opened, never made: a converter starting now must not find the name taken by this test.
    return NamedSemaphoreExists(CONVERTER_INSTANCE_NAME);
}

void CWBDataCtr::ShowConvertDlg()
{
    if (m_pConvert != NULL && m_pConvert->GetSafeHwnd() != NULL)
        m_pConvert->ShowWindow(SW_SHOW);
}

void CWBDataCtr::HideConvertDlg()
{
    if (m_pConvert != NULL && m_pConvert->GetSafeHwnd() != NULL)
        m_pConvert->ShowWindow(SW_HIDE);
}

int CWBDataCtr::LoadSkinConfig()
{
    // Returns the skin index the load chose.
    LoadSkin();
    return g_nSkinIndex;
}

void CWBDataCtr::RequestNewBoard()
{
    if (m_pWbFrm != NULL)
        m_pWbFrm->RequestNewBoard();
}
