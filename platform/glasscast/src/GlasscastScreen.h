// CGlasscastScreen: the screen object: its connection to the screen server, the sender's capture thread and
// the viewer's drawing window.
#pragma once

#include <winsock2.h>
#include <windows.h>
#include <stdint.h>
#include <string>
#include <vector>

#include "Glasscast.h"
#include "StandInJournal.h"
#include "StandInPictureView.h"

// The caller thread runs the interface methods. The net thread runs RunNet and OnServerMessage,
// and the capture thread runs RunCapture. They share state through m_lock and m_sendLock.
class CGlasscastScreen : public IGlasscastScreen
{
public:
    CGlasscastScreen();
    virtual ~CGlasscastScreen();

    int Login(const char* pszServer, WORD wPort, WORD wUserID, DWORD dwAccess, IScreenEvent* pSink) override;
    void Logout() override;
    BOOL StartSend(RECT rcArea, BOOL bControl) override;
    void Stop() override;
    void Suspend(BOOL bSuspend) override;
    void SetSendRect(RECT rcArea) override;
    void SetSendParams(int nBitrate, int nValue) override;
    void Reserved7() override {}
    void Reserved8() override {}
    BOOL StartReceive(WORD wUserID, DWORD dwAccess, HWND hWnd, COLORREF crBack, BOOL bControl) override;
    int CheckReceive() override;
    void SetFlag(int nFlag) override;
    void Show(int nCmdShow) override;
    void SetViewRect(HWND hWnd, RECT rcView) override;
    void EnableControl(BYTE bControl) override;
    void SendKey(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void SetTrueColor(BOOL bTrueColor) override;

    std::string Journal();

private:
    // Under GCC the format is checked like printf; 2 and 3 count the hidden this parameter.
    void Note(const char* pszFormat, ...)
#ifdef __GNUC__
        __attribute__((format(ms_printf, 2, 3)))
#endif
        ;
    bool SendMessageBody(const void* pData, size_t nLength);
    static DWORD WINAPI NetThread(LPVOID p);
    static DWORD WINAPI CaptureThread(LPVOID p);
    void RunNet();
    void RunCapture();
    void OnServerMessage(const uint8_t* p, size_t n);
    bool GrabPicture(std::vector<uint8_t>& out);
    void StopCapture();
    void CloseConnection();
    void ReplayKey(uint32_t uMsg, uint32_t wParam);

    CRITICAL_SECTION m_lock;     // everything below but the threads' handles, the view and the journal
    CRITICAL_SECTION m_sendLock; // one message at a time on the socket
    // Its callbacks are made on the net and capture threads, always after m_lock has been
    // released.
    IScreenEvent* m_pSink;
    std::string m_strServer;
    WORD m_wPort;
    WORD m_wUserID;
    DWORD m_dwAccess;
    // Written by the net thread under m_sendLock; StartSend and StartReceive read it under the
    // same lock.
    SOCKET m_socket;
    HANDLE m_hNet;
    // A nonzero value asks the net thread to end. It is also given to the frame reader.
    volatile long m_lStopNet;
    // Sending
    HANDLE m_hCapture;
    // Set by StopCapture and cleared by StartSend; the capture loop checks it every 25 ms.
    volatile long m_lStopCapture;
    bool m_bSending;
    bool m_bSendControl;
    bool m_bSuspended;
    // Whether a picture has been sent since StartSend, so OnScreenSend fires once.
    bool m_bSentOne;
    RECT m_rcSend;
    // Viewing
    bool m_bViewing;
    // Whether a picture from m_wViewed has arrived since StartReceive or since the last
    // SENDER_STOPPED.
    bool m_bReceivedOne;
    WORD m_wViewed;
    // Set by EnableControl and reset by StartReceive; a nonzero value lets SendKey send.
    BYTE m_bControl;
    standin::CPictureView m_view; // the viewer's drawing window
    standin::CLogJournal m_journal;
};
