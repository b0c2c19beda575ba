// The serial port as the camera controllers use it, and the replaceable maker of port objects.
#pragma once

#include <windows.h>

// What a controller asks of a port when it opens it.
struct SerialPortConfig
{
    int nPort;            // 1-4 = COM1-COM4
    char szSettings[32];  // line settings "rate,parity,data bits,stop bits", as "9600,n,8,1"
    DWORD dwInBufferSize; // receive buffer, bytes
    DWORD dwOutBufferSize;
    BOOL bXonXoff; // XON/XOFF handshaking
};

// A serial port carrying bytes unchanged (binary). No call blocks waiting for input.
class ISerialPort
{
public:
    virtual ~ISerialPort() {}
    // Opens and configures the port; FALSE (and closed) when the port is missing, busy or the
    // settings are not valid.
    virtual BOOL Open(const SerialPortConfig& config) = 0;
    virtual BOOL IsOpen() const = 0;
    virtual void Close() = 0;
    // Sends the whole buffer in one write; FALSE when the port is closed or not all bytes went out.
    virtual BOOL Write(const BYTE* pData, DWORD dwSize) = 0;
    // Number of received bytes waiting; -1 when the port is closed or failed.
    virtual int GetInBufferCount() = 0;
    // Takes up to nSize waiting bytes without waiting for more; the count taken, -1 on failure.
    virtual int Read(BYTE* pBuffer, int nSize) = 0;
};

typedef ISerialPort* (*SerialPortCreatorFn)();

// Makes a new, closed port object (the Win32 serial port unless a test replaced the maker).
ISerialPort* CreateSerialPort();

// Replaces the maker of port objects (NULL restores the Win32 port); returns the previous maker.
SerialPortCreatorFn SetSerialPortCreator(SerialPortCreatorFn pfnCreate);
