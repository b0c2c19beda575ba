// CVideoHost: what the main frame offers its video windows: rights, layout state and their requests.
#include "VideoHost.h"

#include "ConfNotify.h"
#include "DlgCameraControl.h"
#include "DlgDevice.h"
#include "DevicePanelSetup.h"
#include "SkinConfig.h"
#include "VMainFrame.h"
#include "WmvRecorder.h"

BOOL CVideoHost::IsOperator()
{
    return m_frame.IsOperator();
}

BOOL CVideoHost::IsPresenterOrChair()
{
    return m_frame.IsPresenterOrChair();
}

BOOL CVideoHost::IsOwnChair()
{
    return m_frame.IsOwnChair();
}

BOOL CVideoHost::IsRestrictedAttendee()
{
    // During a relogin the login record is the relogin thread's; the role queries answer "no" meanwhile.
    ConfLoginInfo* pInfo = m_frame.IsReconnecting() ? NULL : m_frame.GetLoginInfo();
    return pInfo != NULL && pInfo->bConfMode == 1 && !m_frame.IsPresenterOrChair();
}

BOOL CVideoHost::IsOwnMedia(WORD wMediaID)
{
    return wMediaID != 0 && !m_frame.IsReconnecting() && (wMediaID & ~7) == m_frame.GetOwnUserId();
}

BOOL CVideoHost::IsRecordAllowed()
{
    return !m_frame.IsReconnecting() && m_frame.IsRecordAllowed();
}

int CVideoHost::GetSecondDisplayMode()
{
    return m_frame.GetSecondDisplayMode();
}

int CVideoHost::GetMainDisplay()
{
    return m_frame.GetLayoutBlock().bMainDisplay;
}

int CVideoHost::GetLayoutMode()
{
    return m_frame.GetLayoutBlock().bMode;
}

BOOL CVideoHost::IsVideoFullScreen()
{
    return m_frame.m_pFullScreenVideo != NULL;
}

BOOL CVideoHost::IsCycling(Vdlgbase* pWnd)
{
    return m_frame.GetVideoCycle().IsCycleWindow(pWnd);
}

void CVideoHost::AddCycleWindow(Vdlgbase* pWnd)
{
    // A worker that does not start leaves the window out, so its menu stays unchecked.
    m_frame.GetVideoCycle().AddCycleWindow(pWnd);
}

void CVideoHost::RemoveCycleWindow(Vdlgbase* pWnd)
{
    m_frame.GetVideoCycle().RemoveCycleWindow(pWnd);
}

void CVideoHost::CloseVideo(WORD wMediaID)
{
    m_frame.OnVideoResult(wMediaID, 0, 0);
}

void CVideoHost::RequestVideoFullScreen(Vdlgbase*, WORD wMediaID, BOOL bAlone)
{
    if (::IsWindow(m_frame.m_hWnd))
        m_frame.PostMessage(WM_VIDEO_FULLSCREEN, wMediaID, bAlone);
}

void CVideoHost::BeginVideoDrag(Vdlgbase* pWnd)
{
    m_frame.BeginVideoDrag(pWnd);
}

void CVideoHost::OnLayoutCommand(UINT nID)
{
    if (::IsWindow(m_frame.m_hWnd))
        m_frame.PostMessage(WM_COMMAND, MAKEWPARAM(nID, 1), 0);
}

int CVideoHost::GetUserName(WORD wUserID, char* pszBuffer, int nSize)
{
    IConfUserList* pList = m_frame.GetUserList();
    return pList != NULL ? pList->GetUserName(wUserID, pszBuffer, nSize) : -1;
}

CString CVideoHost::GetSnapshotFolder()
{
    // The running value: the local settings change it while the program runs.
    return m_frame.m_strPhotoPath;
}

CString CVideoHost::GetRecordFolder()
{
    return m_frame.m_strRecordPath;
}

CWnd* CVideoHost::GetPromptParent()
{
    return &m_frame;
}

void CVideoHost::ShowDeviceSettings(WORD wMediaID)
{
    ShowDevicePanelFor(m_frame.m_pDevice, wMediaID);
}

IVideoCameraBar* CVideoHost::CreateCameraBar(Vdlgbase*)
{
    return new CDlgCameraControl(this);
}

void CVideoHost::SendPtzCommand(WORD wMediaID, int nCommand)
{
    m_frame.SendPtzCommand(wMediaID, uint8_t(nCommand));
}

IVideoRecorder* CVideoHost::CreateRecorder(Vdlgbase*)
{
    return new CWmvRecorder();
}
