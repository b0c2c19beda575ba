// A recording serial port for the camera tests: every call lands in a journal, replies are scripted.
#include "FakeSerialPort.h"
#include "TickSource.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace
{
// The fake clock shared by every fake port moves only through FakeAdvance and FakeSetNow.
// DeliverDueReplies compares due times by signed difference, so the start value can be anything.
DWORD s_dwNow = 1000000;
// This is set only while a CFakeSerialScope is alive; without it CreateFakePort makes no port.
FakeSerialLine* s_pLine = NULL;

DWORD FakeTick()
{
    return s_dwNow;
}

// Returning NULL here makes port creation fail, both without an installed line and when
// bCreateFails is set.
ISerialPort* CreateFakePort()
{
    if (!s_pLine || s_pLine->bCreateFails)
        return NULL;
    return new CFakeSerialPort(s_pLine);
}
} // namespace

DWORD FakeNow()
{
    return s_dwNow;
}

void FakeAdvance(DWORD dwMilliseconds)
{
    s_dwNow += dwMilliseconds;
}

void FakeSetNow(DWORD dwNow)
{
    s_dwNow = dwNow;
}

// The match is by prefix, so JournalOf("read") returns both "read 3" and "read failed".
std::vector<std::string> FakeSerialLine::JournalOf(const char* pszPrefix) const
{
    std::vector<std::string> lines;
    for (const std::string& line : journal)
        if (line.compare(0, strlen(pszPrefix), pszPrefix) == 0)
            lines.push_back(line);
    return lines;
}

CFakeSerialScope::CFakeSerialScope(FakeSerialLine* pLine)
{
    // Scopes do not nest: the destructor clears s_pLine and sets the tick source to NULL, whatever
    // was installed before.
    s_pLine = pLine;
    m_pfnOldCreator = SetSerialPortCreator(CreateFakePort);
    BaseSetTickSource(FakeTick);
}

CFakeSerialScope::~CFakeSerialScope()
{
    SetSerialPortCreator(m_pfnOldCreator);
    BaseSetTickSource(NULL);
    s_pLine = NULL;
}

CFakeSerialPort::CFakeSerialPort(FakeSerialLine* pLine) : m_pLine(pLine), m_nOpenPort(0)
{
    ++m_pLine->nPortsMade;
}

CFakeSerialPort::~CFakeSerialPort()
{
    // The "destroyed while open" line lets a test notice a controller that dropped its port
    // without calling Close.
    if (m_nOpenPort)
        m_pLine->journal.push_back("destroyed while open");
    ++m_pLine->nPortsDestroyed;
}

BOOL CFakeSerialPort::Open(const SerialPortConfig& config)
{
    char szLine[96];
    snprintf(szLine, sizeof(szLine), "open %d %s %lu/%lu%s", config.nPort, config.szSettings,
             static_cast<unsigned long>(config.dwInBufferSize),
             static_cast<unsigned long>(config.dwOutBufferSize), config.bXonXoff ? " xon" : "");
    // Each configuration is recorded in opens before the missingPorts check, so failed opens
    // appear there too.
    m_pLine->opens.push_back(config);
    if (m_pLine->missingPorts.count(config.nPort))
    {
        m_pLine->journal.push_back(std::string(szLine) + " failed");
        return FALSE;
    }
    m_pLine->journal.push_back(szLine);
    m_nOpenPort = config.nPort;
    return TRUE;
}

void CFakeSerialPort::Close()
{
    m_pLine->journal.push_back("close");
    m_nOpenPort = 0;
}

BOOL CFakeSerialPort::Write(const BYTE* pData, DWORD dwSize)
{
    Bytes bytes(pData, pData + dwSize);
    if (!m_nOpenPort || m_pLine->bWritesFail)
    {
        m_pLine->journal.push_back("write failed " + HexOf(bytes));
        return FALSE;
    }
    m_pLine->journal.push_back("write " + HexOf(bytes));
    m_pLine->writes.push_back(bytes);
    // Only a successful write takes the front scripted reply, due at now plus its delay. Failed
    // writes leave the queue for later writes.
    if (!m_pLine->replies.empty())
    {
        m_pending.push_back({s_dwNow + m_pLine->replies.front().dwDelay, m_pLine->replies.front().bytes});
        m_pLine->replies.pop_front();
    }
    return TRUE;
}

void CFakeSerialPort::DeliverDueReplies()
{
    // Replies are delivered in write order. Example: a reply written at 1000000 with delay 40 is
    // due at 1000040; at that tick the difference is 0, so it is delivered.
    while (!m_pending.empty() && static_cast<LONG>(s_dwNow - m_pending.front().dwAt) >= 0)
    {
        m_pLine->waiting.insert(m_pLine->waiting.end(), m_pending.front().bytes.begin(),
                                m_pending.front().bytes.end());
        m_pending.pop_front();
    }
}

int CFakeSerialPort::GetInBufferCount()
{
    if (!m_nOpenPort)
        return -1;
    // Polling the count is what moves due bytes into waiting, so a controller that only polls
    // still sees its replies arrive.
    DeliverDueReplies();
    return static_cast<int>(m_pLine->waiting.size());
}

int CFakeSerialPort::Read(BYTE* pBuffer, int nSize)
{
    if (!m_nOpenPort)
    {
        m_pLine->journal.push_back("read failed");
        return -1;
    }
    DeliverDueReplies();
    // The read takes at most nSize bytes and leaves the rest waiting. A zero-byte read is still
    // journaled as "read 0".
    int n = static_cast<int>(m_pLine->waiting.size());
    if (n > nSize)
        n = nSize;
    memcpy(pBuffer, m_pLine->waiting.data(), static_cast<size_t>(n));
    m_pLine->waiting.erase(m_pLine->waiting.begin(), m_pLine->waiting.begin() + n);
    m_pLine->journal.push_back("read " + std::to_string(n));
    return n;
}

std::string HexOf(const Bytes& bytes)
{
    std::string text;
    char sz[4];
    for (size_t i = 0; i < bytes.size(); ++i)
    {
        // sz holds a space, two hex digits and the terminator; the first byte gets no leading
        // space.
        snprintf(sz, sizeof(sz), i ? " %02X" : "%02X", bytes[i]);
        text += sz;
    }
    return text;
}

Bytes BytesOf(const char* pszHex)
{
    Bytes bytes;
    const char* p = pszHex;
    char* pEnd = NULL;
    for (;;)
    {
        // Tokens are whitespace-separated hex numbers, and parsing stops at the first text strtoul
        // cannot read. Values above FF are truncated to a byte, and an empty string gives no
        // bytes.
        unsigned long n = strtoul(p, &pEnd, 16);
        if (pEnd == p)
            break;
        bytes.push_back(static_cast<BYTE>(n));
        p = pEnd;
    }
    return bytes;
}
