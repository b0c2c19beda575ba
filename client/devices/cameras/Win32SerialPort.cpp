// The serial port over CreateFile("\\.\COMn"), SetupComm, SetCommState and non-blocking time-outs.
#include "Win32SerialPort.h"
#include "LineSettings.h"

#include <stdio.h>

namespace
{
// A write of a short frame ends well within this; a port held by XOFF must not hang the UI thread.
const DWORD WRITE_TIMEOUT_MS = 200;
} // namespace

CWin32SerialPort::CWin32SerialPort() : m_hPort(INVALID_HANDLE_VALUE), m_dwLastError(0) {}

CWin32SerialPort::~CWin32SerialPort()
{
    Close();
}

// Keeps the system error of the failed call before Close can change it, and closes the handle so
// no half-set-up port stays open.
BOOL CWin32SerialPort::Fail()
{
    m_dwLastError = ::GetLastError();
    Close();
    return FALSE;
}

BOOL CWin32SerialPort::Open(const SerialPortConfig& config)
{
    // Any earlier handle is closed first, so a failed Open leaves the port closed rather than the
    // old one open.
    Close();
    LineSettings line;
    // Checked before the device is touched, so bad settings text opens nothing.
    if (config.nPort < 1 || config.nPort > 255 || !ParseLineSettings(config.szSettings, &line))
    {
        m_dwLastError = ERROR_INVALID_PARAMETER;
        return FALSE;
    }
    char szName[16];
    snprintf(szName, sizeof(szName), "\\\\.\\COM%d", config.nPort);
    m_hPort = CreateFileA(szName, GENERIC_READ | GENERIC_WRITE, 0, NULL, OPEN_EXISTING, 0, NULL);
    if (m_hPort == INVALID_HANDLE_VALUE)
        return Fail();
    if (!SetupComm(m_hPort, config.dwInBufferSize, config.dwOutBufferSize))
        return Fail();

    DCB dcb = {};
    dcb.DCBlength = sizeof(dcb);
    if (!GetCommState(m_hPort, &dcb))
        return Fail();
    dcb.BaudRate = line.dwBaudRate;
    dcb.ByteSize = line.byDataBits;
    dcb.Parity = line.byParity;
    dcb.StopBits = line.byStopBits;
    dcb.fBinary = TRUE;
    dcb.fParity = line.byParity != NOPARITY;
    dcb.fOutxCtsFlow = FALSE;
    dcb.fOutxDsrFlow = FALSE;
    dcb.fDtrControl = DTR_CONTROL_ENABLE;
    dcb.fDsrSensitivity = FALSE;
    dcb.fTXContinueOnXoff = TRUE;
    dcb.fOutX = config.bXonXoff ? TRUE : FALSE;
    dcb.fInX = config.bXonXoff ? TRUE : FALSE;
    dcb.fErrorChar = FALSE;
    dcb.fNull = FALSE;
    dcb.fRtsControl = RTS_CONTROL_DISABLE;
    dcb.fAbortOnError = FALSE;
    dcb.XonChar = 0x11;
    dcb.XoffChar = 0x13;
    // Used only with XON/XOFF: a 512-byte input buffer gives limits of 128, so XOFF goes out when
    // 128 bytes are free and XON once the queue is down to 128.
    dcb.XonLim = static_cast<WORD>(config.dwInBufferSize / 4);
    dcb.XoffLim = static_cast<WORD>(config.dwInBufferSize / 4);
    if (!SetCommState(m_hPort, &dcb))
        return Fail();

    // Reads return at once with what is waiting; writes give up after a bounded time.
    COMMTIMEOUTS timeouts = {};
    // A MAXDWORD interval with both read totals 0 is the combination that gives the immediate
    // return, including 0 bytes when nothing waits.
    timeouts.ReadIntervalTimeout = MAXDWORD;
    timeouts.ReadTotalTimeoutMultiplier = 0;
    timeouts.ReadTotalTimeoutConstant = 0;
    timeouts.WriteTotalTimeoutMultiplier = 0;
    timeouts.WriteTotalTimeoutConstant = WRITE_TIMEOUT_MS;
    if (!SetCommTimeouts(m_hPort, &timeouts))
        return Fail();
    // Drops bytes left over from before the open, so the first reply read belongs to this session.
    PurgeComm(m_hPort, PURGE_RXCLEAR | PURGE_TXCLEAR);
    return TRUE;
}

BOOL CWin32SerialPort::IsOpen() const
{
    return m_hPort != INVALID_HANDLE_VALUE;
}

void CWin32SerialPort::Close()
{
    if (m_hPort != INVALID_HANDLE_VALUE)
    {
        CloseHandle(m_hPort);
        m_hPort = INVALID_HANDLE_VALUE;
    }
}

BOOL CWin32SerialPort::Write(const BYTE* pData, DWORD dwSize)
{
    if (m_hPort == INVALID_HANDLE_VALUE)
    {
        m_dwLastError = ERROR_INVALID_HANDLE;
        return FALSE;
    }
    DWORD dwWritten = 0;
    if (!WriteFile(m_hPort, pData, dwSize, &dwWritten, NULL))
    {
        m_dwLastError = ::GetLastError();
        return FALSE;
    }
    // A write cut short by the 200 ms limit still succeeds in WriteFile but with a smaller count,
    // so it reports FALSE without setting m_dwLastError.
    return dwWritten == dwSize;
}

int CWin32SerialPort::GetInBufferCount()
{
    if (m_hPort == INVALID_HANDLE_VALUE)
        return -1;
    DWORD dwErrors = 0;
    COMSTAT stat = {};
    if (!ClearCommError(m_hPort, &dwErrors, &stat))
    {
        m_dwLastError = ::GetLastError();
        return -1;
    }
    // cbInQue counts received bytes not yet read; a closed port or failed call gives -1, which
    // ends the wait in the TAC model's reply poll.
    return static_cast<int>(stat.cbInQue);
}

int CWin32SerialPort::Read(BYTE* pBuffer, int nSize)
{
    if (m_hPort == INVALID_HANDLE_VALUE || nSize < 0)
        return -1;
    DWORD dwRead = 0;
    // Returns at once under the time-outs set in Open; 0 means nothing was waiting.
    if (!ReadFile(m_hPort, pBuffer, static_cast<DWORD>(nSize), &dwRead, NULL))
    {
        m_dwLastError = ::GetLastError();
        return -1;
    }
    return static_cast<int>(dwRead);
}
