// CFlumecastEngine: one stream engine: its media server connection (with reconnection), the shared file's
// playback and the reception of another user's share.
#pragma once

#include <winsock2.h>
#include <windows.h>
#include <stdint.h>
#include <string>
#include <vector>

#include "Flumecast.h"
#include "FlumecastView.h"
#include "StandInJournal.h"

class CFlumecastEngine
{
public:
    explicit CFlumecastEngine(IMediaServerEvent* pSink);
    ~CFlumecastEngine();

    int Connect(const char* pszServer, uint16_t wPort, uint16_t wUserID, uint32_t dwPassword);
    int Disconnect();
    int Subscribe(int nOn, uint16_t wUserID, uint32_t dwKey);
    int OpenFile(FlumecastOpenParams* pParams);
    int CloseFile();
    int Control(FlumecastPlayControl* pControl, int nCommand);
    int StartOutput(HWND hWnd, int nAudioDevice);
    int StopOutput();
    int UpdateOutput();
    int SetRecordSink(int nOn, IStreamRecordSink* pSink);
    int SetQuality(uint32_t dwBitrate, uint32_t dwQuality);
    int Resize();

    std::string Journal();
    void Note(const char* pszFormat, ...)
#ifdef __GNUC__
        __attribute__((format(ms_printf, 2, 3)))
#endif
        ;

private:
    // Connection (FlumecastEngine.cpp)
    static DWORD WINAPI NetThread(LPVOID p);
    void RunNet();
    SOCKET Dial();
    // Logs in on the connected socket and reads until it ends.
    void Serve(SOCKET s);
    void ReportState(int nState);
    bool SendMessageBody(const void* pData, size_t nLength);
    void OnServerMessage(const uint8_t* p, size_t n);
    void CloseConnection();
    bool WaitStop(DWORD dwMs);

    // Playback (FlumecastPlayback.cpp)
    static DWORD WINAPI PlayThread(LPVOID p);
    void RunPlay();
    void StopPlayThread();
    // One picture message of the current position.
    void RenderPicture(double dPosition, std::vector<uint8_t>& out);

    CRITICAL_SECTION m_lock;     // the state below but the thread handles, the views and the journal
    CRITICAL_SECTION m_sendLock; // the socket
    CRITICAL_SECTION m_sinkLock; // the record sink: no write after SetRecordSink(0) returned
    IMediaServerEvent* m_pSink;

    // Connection
    std::string m_strServer;
    uint16_t m_wPort;
    uint16_t m_wUserID;
    uint32_t m_dwPassword;
    SOCKET m_socket;
    HANDLE m_hNet;
    volatile long m_lStopNet;
    HANDLE m_hStopEvent;
    bool m_bLoggedInOnce;

    // Sharing a file
    HANDLE m_hPlay;
    volatile long m_lStopPlay;
    bool m_bFileOpen;
    std::wstring m_strPath;
    std::wstring m_strName;
    double m_dLength;
    double m_dPosition;
    int m_nPlayState;
    bool m_bAtEnd;
    HWND m_hNotify;
    UINT m_uNotifyMsg;
    uint32_t m_dwBitrate;
    uint32_t m_dwQuality;
    CFlumecastView m_fileView;
    IStreamRecordSink* m_pRecordSink;

    // Receiving
    bool m_bSubscribed;
    uint16_t m_wSubscribed;
    uint32_t m_dwSubscribedKey;
    bool m_bReceivedOne;
    HWND m_hOutput;
    CFlumecastView m_outputView;

    standin::CLogJournal m_journal;
};
