// The serial port over the Win32 communications API ("\\.\COMn").
#pragma once

#include "SerialPort.h"

class CWin32SerialPort : public ISerialPort
{
public:
    CWin32SerialPort();
    ~CWin32SerialPort() override;
    CWin32SerialPort(const CWin32SerialPort&) = delete;
    CWin32SerialPort& operator=(const CWin32SerialPort&) = delete;

    BOOL Open(const SerialPortConfig& config) override;
    BOOL IsOpen() const override;
    void Close() override;
    BOOL Write(const BYTE* pData, DWORD dwSize) override;
    int GetInBufferCount() override;
    int Read(BYTE* pBuffer, int nSize) override;

    // The system's error of the last failed call, for the log.
    DWORD GetLastError() const { return m_dwLastError; }

private:
    BOOL Fail();

    HANDLE m_hPort;
    DWORD m_dwLastError;
};
