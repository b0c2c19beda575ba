// A recording serial port for the camera tests: every call lands in a journal, replies are scripted.
#pragma once

#include "SerialPort.h"

#include <deque>
#include <set>
#include <string>
#include <vector>

typedef std::vector<BYTE> Bytes;

// What the test sets up and reads back; shared by every fake port made while it is installed.
struct FakeSerialLine
{
    // Scripted: ports whose open fails, whether port objects can be made, whether writes fail.
    std::set<int> missingPorts;
    bool bCreateFails = false;
    bool bWritesFail = false;
    // Bytes already waiting to be read.
    Bytes waiting;
    // Each write takes the next reply, which arrives dwDelay ms (fake clock) after the write.
    struct Reply
    {
        DWORD dwDelay;
        Bytes bytes;
    };
    std::deque<Reply> replies;

    // Recorded: one line per call ("open 1 9600,n,8,1 1024/512 xon", "write FF 01 ...", "read 3",
    // "close"), the bytes of each write, and the configuration of each open.
    std::vector<std::string> journal;
    std::vector<Bytes> writes;
    std::vector<SerialPortConfig> opens;
    int nPortsMade = 0;
    int nPortsDestroyed = 0;

    std::vector<std::string> JournalOf(const char* pszPrefix) const;
};

// The fake clock the scripted replies follow; tests install it as the base tick source.
DWORD FakeNow();
void FakeAdvance(DWORD dwMilliseconds);
void FakeSetNow(DWORD dwNow);

// Installs a line as the maker of all serial ports (and the fake clock) for its lifetime.
class CFakeSerialScope
{
public:
    explicit CFakeSerialScope(FakeSerialLine* pLine);
    ~CFakeSerialScope();
    CFakeSerialScope(const CFakeSerialScope&) = delete;
    CFakeSerialScope& operator=(const CFakeSerialScope&) = delete;

private:
    SerialPortCreatorFn m_pfnOldCreator;
};

class CFakeSerialPort : public ISerialPort
{
public:
    explicit CFakeSerialPort(FakeSerialLine* pLine);
    ~CFakeSerialPort() override;

    BOOL Open(const SerialPortConfig& config) override;
    BOOL IsOpen() const override { return m_nOpenPort != 0; }
    void Close() override;
    BOOL Write(const BYTE* pData, DWORD dwSize) override;
    int GetInBufferCount() override;
    int Read(BYTE* pBuffer, int nSize) override;

private:
    void DeliverDueReplies();

    FakeSerialLine* m_pLine;
    int m_nOpenPort;
    struct Pending
    {
        DWORD dwAt;
        Bytes bytes;
    };
    std::deque<Pending> m_pending;
};

// "FF 01 00" for the bytes.
std::string HexOf(const Bytes& bytes);
Bytes BytesOf(const char* pszHex);
