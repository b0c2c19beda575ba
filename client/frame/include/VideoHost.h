// CVideoHost: what the main frame offers its video windows: rights, layout state and their requests.
#pragma once

#include "PtzCommandSink.h"
#include "VideoWindowHost.h"

class VMainFrame;

class CVideoHost : public IVideoWindowHost, public IPtzCommandSink
{
public:
    explicit CVideoHost(VMainFrame& frame) : m_frame(frame) {}

    BOOL IsOperator() override;
    BOOL IsPresenterOrChair() override;
    BOOL IsOwnChair() override;
    BOOL IsRestrictedAttendee() override;
    BOOL IsOwnMedia(WORD wMediaID) override;
    BOOL IsRecordAllowed() override;
    int GetSecondDisplayMode() override;
    int GetMainDisplay() override;
    int GetLayoutMode() override;
    BOOL IsVideoFullScreen() override;
    BOOL IsCycling(Vdlgbase* pWnd) override;
    void AddCycleWindow(Vdlgbase* pWnd) override;
    void RemoveCycleWindow(Vdlgbase* pWnd) override;
    void CloseVideo(WORD wMediaID) override;
    void RequestVideoFullScreen(Vdlgbase* pWnd, WORD wMediaID, BOOL bAlone) override;
    void BeginVideoDrag(Vdlgbase* pWnd) override;
    void OnLayoutCommand(UINT nID) override;
    int GetUserName(WORD wUserID, char* pszBuffer, int nSize) override;
    CString GetSnapshotFolder() override;
    CString GetRecordFolder() override;
    CWnd* GetPromptParent() override;
    void ShowDeviceSettings(WORD wMediaID) override;
    IVideoCameraBar* CreateCameraBar(Vdlgbase* pWnd) override;
    // The frame's camera command: the own camera runs it at once, another user's gets it as DM_PTZ.
    void SendPtzCommand(WORD wMediaID, int nCommand) override;
    // A recorder writing through Covenly.dll.
    IVideoRecorder* CreateRecorder(Vdlgbase* pWnd) override;

private:
    VMainFrame& m_frame;
};
