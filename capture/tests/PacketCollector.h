// Collects the packets a capture object delivers on its encode thread, for a test thread to read.
#pragma once

#include <windows.h>

#include <vector>

class PacketCollector
{
public:
    struct Packet
    {
        std::vector<BYTE> bytes;
        int bKey;
        DWORD dwThread;
    };
    PacketCollector() { InitializeCriticalSection(&m_cs); }
    ~PacketCollector() { DeleteCriticalSection(&m_cs); }

    static void __cdecl Callback(void* user, const BYTE* p, INT32 n, INT32 bKey)
    {
        PacketCollector* self = static_cast<PacketCollector*>(user);
        EnterCriticalSection(&self->m_cs);
        self->m_list.push_back({std::vector<BYTE>(p, p + n), bKey, GetCurrentThreadId()});
        LeaveCriticalSection(&self->m_cs);
    }
    std::vector<Packet> Copy()
    {
        EnterCriticalSection(&m_cs);
        std::vector<Packet> list = m_list;
        LeaveCriticalSection(&m_cs);
        return list;
    }
    size_t Count()
    {
        EnterCriticalSection(&m_cs);
        size_t n = m_list.size();
        LeaveCriticalSection(&m_cs);
        return n;
    }
    // Waits up to dwMs for at least n packets.
    bool WaitFor(size_t n, DWORD dwMs = 10000)
    {
        DWORD dwStart = GetTickCount();
        while (Count() < n)
        {
            if (GetTickCount() - dwStart > dwMs)
                return false;
            Sleep(10);
        }
        return true;
    }

private:
    CRITICAL_SECTION m_cs;
    std::vector<Packet> m_list;
};
