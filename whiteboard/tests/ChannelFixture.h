// Test doubles of the command channel's links (status sink, frame, file transfer manager) and a channel
// with short intervals, for tests against the stand-in whiteboard server.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "CmdMgr.h"
#include "ICmdFileTrs.h"
#include "ICmdFrame.h"
#include "IDocDbEvent.h"

// Waits up to dwMs for the condition, polling every few milliseconds.
bool WaitUntil(const std::function<bool()>& cond, DWORD dwMs = 5000);

// Records every (event, param) report.
class FakeSink : public IDocDbEvent
{
public:
    FakeSink();
    ~FakeSink();
    void OnDocDbEvent(int nEvent, int nParam) override;
    int GetMainShowCmd() override { return 1; }
    std::vector<std::pair<int, int>> Events();
    int Count(int nEvent, int nParam);
    bool WaitFor(int nEvent, int nParam, int nTimes = 1, DWORD dwMs = 5000);

private:
    CRITICAL_SECTION m_cs;
    std::vector<std::pair<int, int>> m_events;
};

// A message-only window that counts WM_WB_LOGIN_OK, and the uploading flag.
class FakeFrame : public ICmdFrame
{
public:
    FakeFrame();
    ~FakeFrame();
    HWND GetFrameHwnd() override { return m_hWnd; }
    void SetUploading(BOOL bUploading) override { m_bUploading = bUploading; }
    BOOL TakesLoginMarkers() override { return m_bMarkers; }
    // Pumps the window's messages (on the creating thread) and returns the logins counted so far.
    int LoginsPosted();
    volatile LONG m_bUploading;
    BOOL m_bMarkers = FALSE; // the frame asks for the login marker in the record queue

private:
    HWND m_hWnd;
    int m_nLogins;
};

// Records every call as one text line: "refused 7", "accepted 7 <path> <access>", "added <kind> <name>",
// "added NULL", "deleted", "deleted NULL", "renamed <name>", "renamed NULL", "moved", "moved NULL",
// "list <length>", "list NULL". The last ids and list bytes are kept.
class FakeFileTrs : public ICmdFileTrs
{
public:
    FakeFileTrs();
    ~FakeFileTrs();
    void OnUploadRefused(WORD wRequest) override;
    void OnUploadAccepted(WORD wRequest, const BYTE* pFileId, const char* pszServerPath,
                          DWORD dwAccess) override;
    void RelayItemAdded(const BYTE* pId, DWORD dwAccess, int nKind, const BYTE* pParentId, int nZero,
                        WORD wFileCount, DWORD dwValue1, DWORD dwValue2, const char* pszTitle,
                        const char* pszServerPath) override;
    void RelayItemDeleted(const BYTE* pId) override;
    void RelayItemRenamed(const BYTE* pId, const char* pszName) override;
    void RelayItemMoved(const BYTE* pId, const BYTE* pOldParent, const BYTE* pNewParent) override;
    void RelayListData(const void* pData, int nLength) override;

    std::vector<std::string> Calls();
    bool WaitForCalls(size_t n, DWORD dwMs = 5000);
    std::string LastId();
    std::string LastList();

private:
    void Add(const std::string& strCall, const BYTE* pId);
    CRITICAL_SECTION m_cs;
    std::vector<std::string> m_calls;
    std::string m_strLastId;
    std::string m_strLastList;
};

// A command channel with its links, intervals in tens of milliseconds.
struct TestChannel
{
    TestChannel();
    ~TestChannel();
    // Connects and logs in; true once the server accepted.
    bool Login(WORD wPort, DWORD dwMeetingId, DWORD dwUserId);
    // The next record run from the queue (empty when none came within dwMs); the buffer goes back.
    std::string TakeRun(DWORD dwMs = 2000);

    CCmdMgr cmd;
    FakeSink sink;
    FakeFrame frame;
    FakeFileTrs files;
};

std::string CloseViewRecord(DWORD dwViewId);
// One WBR_VIEWDATA record carrying m bytes of the given value.
std::string ViewDataRecord(DWORD dwViewId, size_t m, char fill);
