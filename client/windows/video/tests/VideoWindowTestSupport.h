// Fixtures of the video window tests: a host that records what the window asks, a recorder and a camera
// bar that record their calls, the stand-in media engine, and a parent window that spies on commands.
#pragma once

#include <afxwin.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "HostWnd.h"
#include "Sonoveil.h"
#include "Vdlgbase.h"
#include "VideoCameraBar.h"
#include "VideoRecorder.h"
#include "VideoWindowHost.h"

// The program directory's skin 1 and English texts for the whole test program.
void UseProgramSkinAndEnglish();

// Sonoveil.dll's primary media object (created once per test program).
ISonoveilMedia* StandInMedia();

class CFakeRecorder : public IVideoRecorder
{
public:
    BOOL Start(const BITMAPINFOHEADER* pFormat, const char* pszFolder) override;
    void Stop() override { m_journal.push_back("stop"); }
    void OnVideoFrame(void* pContext, int nWidth, int nHeight, const void* pData, int nLength) override;
    LONG Frames() const { return m_nFrames; }

    BOOL m_bAccept = TRUE;
    std::string m_strFolder;
    std::vector<std::string> m_journal;
    volatile LONG m_nFrames = 0;
    BOOL m_bContextWasSelf = TRUE;
};

// A child window standing for the camera bar; counts how many bars were deleted.
class CFakeCameraBar : public IVideoCameraBar
{
public:
    ~CFakeCameraBar() override;
    BOOL CreateBar(Vdlgbase* pParent) override;
    void SetTarget(WORD wMediaID, Vdlgbase*) override { m_wTarget = wMediaID; s_wLastTarget = wMediaID; }
    HWND GetBarWindow() override { return m_hWnd; }
    // What the bar's close button does: tells the video window, touches nothing afterwards.
    void PressClose();

    HWND m_hWnd = NULL;
    WORD m_wTarget = 0;
    static int s_nDeleted;
    static WORD s_wLastTarget;
};

// A renderer without a window that records the calls it gets.
class CFakeRenderer : public ISonoveilRenderer
{
public:
    void Reserved0() override {}
    void Reserved1() override {}
    void MoveTo(const RECT* pRect) override { m_rc = *pRect; }
    void Repaint() override {}
    int SaveSnapshot(const char* pszPath) override
    {
        m_journal.push_back(std::string("snapshot ") + pszPath);
        return 0;
    }
    void SetOverlayText(const char* pszText, int nX, int nY, int bShow) override
    {
        m_journal.push_back("overlay " + std::string(pszText) + " " + std::to_string(nX) + " " +
                            std::to_string(nY) + " " + std::to_string(bShow));
    }
    void SetFrameSink(ISonoveilFrameSink* pSink, void*) override { m_journal.push_back(pSink ? "sink" : "nosink"); }
    int GetVideoFormat(BITMAPINFOHEADER* p) override
    {
        memset(p, 0, sizeof(*p));
        p->biSize = sizeof(*p);
        p->biWidth = 176;
        p->biHeight = 144;
        return 1;
    }
    RECT m_rc = {0, 0, 0, 0};
    std::vector<std::string> m_journal;
};

class CFakeHost : public IVideoWindowHost
{
public:
    BOOL IsOperator() override { return m_bOperator; }
    BOOL IsPresenterOrChair() override { return m_bPresenterOrChair; }
    BOOL IsOwnChair() override { return m_bChair; }
    BOOL IsRestrictedAttendee() override { return m_bRestricted; }
    BOOL IsOwnMedia(WORD wMediaID) override { return (wMediaID & ~7) == m_wOwnUser; }
    BOOL IsRecordAllowed() override { return m_bRecordAllowed; }
    int GetSecondDisplayMode() override { return m_nSecondDisplay; }
    int GetMainDisplay() override { return m_nMainDisplay; }
    int GetLayoutMode() override { return m_nLayout; }
    BOOL IsVideoFullScreen() override { return m_bFullScreen; }
    BOOL IsCycling(Vdlgbase*) override { return m_bCycling; }
    void AddCycleWindow(Vdlgbase*) override { Log("cycle add"); m_bCycling = TRUE; }
    void RemoveCycleWindow(Vdlgbase*) override { Log("cycle remove"); m_bCycling = FALSE; }
    void CloseVideo(WORD wMediaID) override { Log("close " + std::to_string(wMediaID)); }
    void RequestVideoFullScreen(Vdlgbase*, WORD wMediaID, BOOL bAlone) override
    {
        Log("fullscreen " + std::to_string(wMediaID) + " " + std::to_string(bAlone));
    }
    void BeginVideoDrag(Vdlgbase*) override { Log("drag"); }
    void OnLayoutCommand(UINT nID) override { Log("layout " + std::to_string(nID)); }
    void ShowDeviceSettings(WORD wMediaID) override { Log("devices " + std::to_string(wMediaID)); }
    int GetUserName(WORD wUserID, char* pszBuffer, int nSize) override;
    CString GetSnapshotFolder() override { return m_strPhotoPath; }
    CString GetRecordFolder() override { return m_strRecordPath; }
    CWnd* GetPromptParent() override { return NULL; }
    IVideoCameraBar* CreateCameraBar(Vdlgbase*) override
    {
        m_pCameraBar = m_bHasCameraBar ? new CFakeCameraBar : NULL;
        return m_pCameraBar;
    }
    IVideoRecorder* CreateRecorder(Vdlgbase*) override;

    void Log(const std::string& s) { m_journal.push_back(s); }

    BOOL m_bOperator = TRUE;
    BOOL m_bPresenterOrChair = FALSE;
    BOOL m_bChair = FALSE;
    BOOL m_bRestricted = FALSE;
    WORD m_wOwnUser = 800;
    BOOL m_bRecordAllowed = TRUE;
    int m_nSecondDisplay = 0;
    int m_nMainDisplay = 2;
    int m_nLayout = 2;
    BOOL m_bFullScreen = FALSE;
    BOOL m_bCycling = FALSE;
    BOOL m_bHasCameraBar = TRUE;
    std::string m_strUserName = "Bob"; // the name of every user; empty: unknown
    CString m_strPhotoPath, m_strRecordPath;
    CFakeRecorder* m_pRecorder = nullptr;   // the last one made (the window owns it)
    CFakeCameraBar* m_pCameraBar = nullptr; // likewise
    std::vector<std::string> m_journal;
};

// The main dialog's stand-in: a host window that records every command that reaches it.
class CCommandSpyWnd : public CHostWnd
{
public:
    std::vector<UINT> m_commands;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        m_commands.push_back(LOWORD(wParam));
        return CHostWnd::OnCommand(wParam, lParam);
    }
};

// One video window in a spying parent, with a fake host; the window is w x h pixels at (0, 0).
class VideoWindowFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    // Shows the media id through the stand-in engine with a title, and waits for its first picture.
    void ShowMedia(WORD wMediaID, const char* pszTitle, bool bWaitForPicture = true);
    // Sends a menu command to the video window as its menu would.
    void Command(UINT nID) { m_pWnd->SendMessage(WM_COMMAND, MAKEWPARAM(nID, 0), 0); }
    HWND RendererWindow() { return ::FindWindowExA(m_pWnd->m_hWnd, NULL, "SonoveilRenderer", NULL); }
    RECT RendererRect();

    CCommandSpyWnd m_parent;
    CFakeHost m_host;
    Vdlgbase* m_pWnd = nullptr;
    int m_cx = 320, m_cy = 240;
};
