// Camera model TAC: 11-byte ASCII requests, each waiting up to 200 ms for an 11-byte reply.
#pragma once

#include "SerialCameraCtrl.h"
#include "CameraFrames.h"

typedef void (*CameraWaitFn)(DWORD dwMilliseconds);

// Sends every command, also a repeated one (no motion flags); each operation returns the result of
// its request-reply transaction.
class CCameraTac : public CSerialCameraCtrl
{
public:
    CCameraTac();
    // Sends Stop (a full transaction) before the port closes.
    ~CCameraTac() override;

    // Opens at "9600, n , 8, 1" with XON/XOFF, buffers 512/512; 0 on a port error. ClosePort keeps the
    // default (the port closes with the controller).
    BOOL OpenPort(int nPort) override;
    BOOL PanLeft() override;
    BOOL PanRight() override;
    BOOL TiltUp() override;
    BOOL TiltDown() override;
    BOOL ZoomWide() override;
    BOOL ZoomTele() override;
    void Stop() override;

    // The 2 ms pause of the reply poll (Sleep unless a test replaced it); the poll reads the time
    // through the base library's tick source.
    void SetWait(CameraWaitFn pfnWait) { m_pfnWait = pfnWait ? pfnWait : Sleep; }
    const BYTE* GetRequest() const { return m_abyRequest; }
    const BYTE* GetReply() const { return m_abyReply; }
    // Result of the last transaction.
    BOOL GetLastResult() const { return m_bLastResult; }

    static const DWORD REPLY_TIMEOUT_MS = 200;
    static const DWORD POLL_INTERVAL_MS = 2;

protected:
    void SendMove(CameraMove move) override;

private:
    // Sends the request with these bytes 3-8 and reads the reply; 1 for a reply that counts.
    BOOL Transact(const BYTE abyCommand[6]);

    BYTE m_abyRequest[TAC_FRAME_SIZE];
    BYTE m_abyReply[TAC_FRAME_SIZE];
    int m_nWaiting; // reply bytes last seen waiting
    BOOL m_bLastResult;
    CameraWaitFn m_pfnWait;
};
