// A screen object of the screen library's interface that writes its calls into one journal shared by every
// fake object ("<n> <call> <args>", n counting the objects made from 0), with results and events a test
// chooses; and the library functions that make and free them (for SetScreenLibraryApi).
#pragma once

#include <string>
#include <vector>
#include "Glasscast.h"

class FakeGlasscastScreen final : public IGlasscastScreen
{
public:
    // Results the next objects give (reset by ResetFakeScreens).
    static int s_nLoginResult;
    static BOOL s_bStartSendResult;
    static BOOL s_bStartReceiveResult;
    static int s_nCheckReceiveResult;

    FakeGlasscastScreen();
    int Login(const char* pszServer, WORD wPort, WORD wUserID, DWORD dwAccess, IScreenEvent* pSink) override;
    void Logout() override;
    BOOL StartSend(RECT rcArea, BOOL bControl) override;
    void Stop() override;
    void Suspend(BOOL bSuspend) override;
    void SetSendRect(RECT rcArea) override;
    void SetSendParams(int nBitrate, int nValue) override;
    void Reserved7() override;
    void Reserved8() override;
    BOOL StartReceive(WORD wUserID, DWORD dwAccess, HWND hWnd, COLORREF crBack, BOOL bControl) override;
    int CheckReceive() override;
    void SetFlag(int nFlag) override;
    void Show(int nCmdShow) override;
    void SetViewRect(HWND hWnd, RECT rcView) override;
    void EnableControl(BYTE bControl) override;
    void SendKey(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void SetTrueColor(BOOL bTrueColor) override;

    int m_nIndex;
    IScreenEvent* m_pSink;

private:
    void Add(const std::string& strCall);
};

// Every call of the fake objects, in order.
std::vector<std::string>& ScreenCalls();
int CountScreenCalls(const std::string& strPrefix);
// The fake objects alive now, in the order made.
std::vector<FakeGlasscastScreen*>& LiveFakeScreens();
// Clears the journal, the counter and the chosen results.
void ResetFakeScreens();
IGlasscastScreen* CreateFakeScreen();
void DestroyFakeScreen(IGlasscastScreen* pScreen);

// A screen recorder that writes its calls into ScreenCalls() as "recorder <call> <args>"; it writes no record
// unless s_bWriteAtStart asks for one ("screen", a key record) into the sink the moment Start hands it over, as
// a real recorder's thread may; the library functions that make and free it.
class FakeGlasscastRecorder final : public IGlasscastRecorder
{
public:
    static bool s_bWriteAtStart;
    int Start(int nLeft, int nTop, int nRight, int nBottom, IScreenRecordSink* pSink) override;
    void Stop() override;
};
IGlasscastRecorder* CreateFakeRecorder();
void ReleaseFakeRecorder(IGlasscastRecorder* pRecorder);
