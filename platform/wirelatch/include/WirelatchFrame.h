// Wirelatch's wire framing (a u32 little-endian length, then that many bytes) for peers on raw sockets.
#pragma once

#include <winsock2.h>
#include <stdint.h>
#include <string.h>
#include <vector>

namespace wirelatch
{

// Largest message a peer accepts; longer lengths mean a broken stream.
const uint32_t kMaxFrame = 16 * 1024 * 1024;

inline bool SendAll(SOCKET s, const char* data, int length)
{
    while (length > 0)
    {
        int n = send(s, data, length, 0);
        if (n <= 0)
            return false;
        data += n;
        length -= n;
    }
    return true;
}

// Sends one message as a single write of length prefix and body.
inline bool SendFrame(SOCKET s, const void* data, uint32_t length)
{
    std::vector<char> frame(4 + length);
    frame[0] = (char)(length & 0xFF);
    frame[1] = (char)((length >> 8) & 0xFF);
    frame[2] = (char)((length >> 16) & 0xFF);
    frame[3] = (char)((length >> 24) & 0xFF);
    if (length)
        memcpy(&frame[4], data, length);
    return SendAll(s, frame.data(), (int)frame.size());
}

// Reads whole messages from a blocking socket, buffering what arrives beyond the current message.
class FrameReader
{
public:
    // With a stop flag, each wait for data is cut into short select slices that end once the flag is set
    // (a closesocket or shutdown from another thread does not wake a blocked recv everywhere).
    explicit FrameReader(SOCKET s, const volatile long* stop = NULL)
        : m_s(s), m_stop(stop), m_buf(kInitialBuffer), m_begin(0), m_end(0), m_dwIdleMs(0), m_bTimedOut(false)
    {
    }

    // A wait of more than dwMs for the next bytes fails the read, and TimedOut tells so (0: no limit).
    void SetIdleTimeout(DWORD dwMs) { m_dwIdleMs = dwMs; }
    bool TimedOut() const { return m_bTimedOut; }
    // Bytes the reader holds room for.
    size_t Capacity() const { return m_buf.size(); }

    // One whole message into out; false when the connection ended, failed or sent an oversized length.
    bool Read(std::vector<char>& out)
    {
        for (;;)
        {
            size_t have = m_end - m_begin;
            size_t need = 4;
            if (have >= 4)
            {
                const unsigned char* p = (const unsigned char*)&m_buf[m_begin];
                uint32_t length = p[0] | (p[1] << 8) | (p[2] << 16) | ((uint32_t)p[3] << 24);
                if (length > kMaxFrame)
                    return false;
                need = 4 + (size_t)length;
                if (have >= need)
                {
                    out.assign(&m_buf[m_begin + 4], &m_buf[m_begin + 4] + length);
                    m_begin += need;
                    return true;
                }
            }
            if (m_begin > 0)
            {
                memmove(&m_buf[0], &m_buf[m_begin], m_end - m_begin);
                m_end -= m_begin;
                m_begin = 0;
            }
            // The buffer grows only as the bytes arrive: a length alone reserves nothing, so a peer that
            // announces large messages and sends little costs little.
            if (m_end == m_buf.size())
                m_buf.resize(m_buf.size() * 2 < need ? m_buf.size() * 2 : need);
            if ((m_stop || m_dwIdleMs) && !WaitReadable())
                return false;
            int n = recv(m_s, &m_buf[m_end], (int)(m_buf.size() - m_end), 0);
            if (n <= 0)
                return false;
            m_end += n;
        }
    }

private:
    static const size_t kInitialBuffer = 64 * 1024;

    bool WaitReadable()
    {
        DWORD dwStart = GetTickCount();
        while (!m_stop || !*m_stop)
        {
            DWORD dwSlice = 200;
            if (m_dwIdleMs)
            {
                DWORD dwWaited = GetTickCount() - dwStart;
                if (dwWaited >= m_dwIdleMs)
                {
                    m_bTimedOut = true;
                    return false;
                }
                if (m_dwIdleMs - dwWaited < dwSlice)
                    dwSlice = m_dwIdleMs - dwWaited;
            }
            fd_set rd;
            FD_ZERO(&rd);
            FD_SET(m_s, &rd);
            timeval tv = {0, (long)dwSlice * 1000};
            int r = select(0, &rd, NULL, NULL, &tv);
            if (r < 0)
                return false;
            if (r > 0)
                return true;
        }
        return false;
    }

    SOCKET m_s;
    const volatile long* m_stop;
    std::vector<char> m_buf;
    size_t m_begin;
    size_t m_end;
    DWORD m_dwIdleMs;
    bool m_bTimedOut;
};

} // namespace wirelatch
