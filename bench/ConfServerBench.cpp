// Conference server under chat load: 200 clients in rooms of 16 to 36 at 20 messages a second each; counts
// every delivery and measures its latency, then again with one client in the largest room that stops reading.
#include <winsock2.h>
#include <windows.h>
#include <stdio.h>
#include <stdlib.h>
#include <algorithm>
#include <string>
#include <vector>
#include "ConfServer.h"
#include "MoothubWire.h"

namespace
{
const int kRoomSizes[] = {16, 20, 24, 28, 32, 36, 16, 28}; // 200 clients
const int kRate = 20;                                        // messages a second per client
const size_t kPayload = 64;

double g_dTicksPerMs = 0;

int64_t Now()
{
    LARGE_INTEGER li;
    QueryPerformanceCounter(&li);
    return li.QuadPart;
}

struct Client
{
    SOCKET s = INVALID_SOCKET;
    int nRoom = 0;
    uint16_t wID = 0;
    std::vector<uint8_t> in;
};

bool SendAll(SOCKET s, const std::vector<uint8_t>& frame)
{
    size_t sent = 0;
    while (sent < frame.size())
    {
        int rc = send(s, reinterpret_cast<const char*>(frame.data() + sent), int(frame.size() - sent), 0);
        if (rc <= 0)
            return false;
        sent += size_t(rc);
    }
    return true;
}

bool ReadAll(SOCKET s, uint8_t* p, size_t n)
{
    while (n)
    {
        int rc = recv(s, reinterpret_cast<char*>(p), int(n), 0);
        if (rc <= 0)
            return false;
        p += rc;
        n -= size_t(rc);
    }
    return true;
}

// Connects and logs in as a guest with blocking calls; the user id, 0 on failure.
uint16_t Join(int nPort, uint32_t dwRoom, const std::string& strName, SOCKET& s)
{
    s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    BOOL bNoDelay = TRUE;
    setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&bNoDelay), sizeof(bNoDelay));
    sockaddr_in addr = {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(uint16_t(nPort));
    if (connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 ||
        !SendAll(s, MwFrame(MwEncode(MwLogin{dwRoom, strName, "", MH_KIND_GUEST}))))
        return 0;
    for (;;)
    {
        uint8_t head[4];
        if (!ReadAll(s, head, 4))
            return 0;
        std::vector<uint8_t> msg(MwFrameLength(head));
        if (!ReadAll(s, msg.data(), msg.size()))
            return 0;
        MwLoginReply reply;
        if (MwTypeOf(msg) == MW_S_LOGIN_REPLY)
            return MwDecode(msg, reply) && reply.nResult == 0 ? reply.login.wUserID : 0;
    }
}

struct Result
{
    long long nSent = 0, nExpected = 0, nDelivered = 0;
    std::vector<double> latencies; // ms
};

// Every client sends kRate messages a second to its room for dwSeconds (staggered), while the readers
// collect; then waits up to 5 s for the stragglers.
Result RunPhase(std::vector<Client>& clients, const std::vector<int>& roomCount, DWORD dwSeconds, int nMark)
{
    Result r;
    volatile LONG bSending = 1;
    struct Ctx
    {
        std::vector<Client>* pClients;
        Result* pResult;
        volatile LONG* pbSending;
        int nMark;
    } ctx = {&clients, &r, &bSending, nMark};
    // The reader: polls every socket, decodes frames, stamps the latency of the marked messages.
    HANDLE hReader = CreateThread(
        NULL, 0,
        [](LPVOID pv) -> DWORD {
            Ctx& c = *static_cast<Ctx*>(pv);
            std::vector<Client>& cl = *c.pClients;
            std::vector<WSAPOLLFD> fds(cl.size());
            int64_t tEnd = 0;
            char buf[65536];
            for (;;)
            {
                if (!*c.pbSending)
                {
                    if (!tEnd)
                        tEnd = Now() + int64_t(5000 * g_dTicksPerMs);
                    if (c.pResult->nDelivered >= c.pResult->nExpected || Now() > tEnd)
                        break;
                }
                for (size_t i = 0; i < cl.size(); ++i)
                {
                    fds[i].fd = cl[i].s;
                    fds[i].events = POLLRDNORM;
                    fds[i].revents = 0;
                }
                if (WSAPoll(fds.data(), ULONG(fds.size()), 20) <= 0)
                    continue;
                for (size_t i = 0; i < cl.size(); ++i)
                {
                    if (!(fds[i].revents & (POLLRDNORM | POLLHUP | POLLERR)))
                        continue;
                    int got = recv(cl[i].s, buf, sizeof(buf), 0);
                    if (got <= 0)
                        continue;
                    int64_t tNow = Now();
                    std::vector<uint8_t>& in = cl[i].in;
                    in.insert(in.end(), buf, buf + got);
                    size_t pos = 0;
                    while (in.size() - pos >= 4 && in.size() - pos - 4 >= MwFrameLength(in.data() + pos))
                    {
                        size_t n = MwFrameLength(in.data() + pos);
                        std::vector<uint8_t> msg(in.begin() + long(pos) + 4, in.begin() + long(pos + 4 + n));
                        pos += 4 + n;
                        MwData data;
                        if (MwDecode(msg, data) && data.data.size() == kPayload && data.data[0] == c.nMark)
                        {
                            int64_t tSent;
                            memcpy(&tSent, data.data.data() + 8, 8);
                            c.pResult->latencies.push_back(double(tNow - tSent) / g_dTicksPerMs);
                            ++c.pResult->nDelivered;
                        }
                    }
                    in.erase(in.begin(), in.begin() + long(pos));
                }
            }
            return 0;
        },
        &ctx, 0, NULL);

    // The senders, one thread: each client's next message is due every 1000/kRate ms, staggered.
    const int64_t tPeriod = int64_t(1000.0 / kRate * g_dTicksPerMs);
    int64_t tStart = Now();
    std::vector<int64_t> due(clients.size());
    for (size_t i = 0; i < clients.size(); ++i)
        due[i] = tStart + tPeriod * int64_t(i) / int64_t(clients.size());
    const int64_t tStop = tStart + int64_t(dwSeconds * 1000.0 * g_dTicksPerMs);
    uint32_t dwSeq = 0;
    while (Now() < tStop)
    {
        for (size_t i = 0; i < clients.size(); ++i)
        {
            if (Now() < due[i])
                continue;
            due[i] += tPeriod;
            WireBytes payload(kPayload, 0);
            payload[0] = uint8_t(nMark);
            memcpy(payload.data() + 4, &dwSeq, 4);
            int64_t t = Now();
            memcpy(payload.data() + 8, &t, 8);
            ++dwSeq;
            if (SendAll(clients[i].s, MwFrame(MwEncode(MwSendData{0, 257, payload}))))
            {
                ++r.nSent;
                InterlockedExchangeAdd64(&r.nExpected, roomCount[size_t(clients[i].nRoom)] - 1);
            }
        }
        Sleep(1);
    }
    InterlockedExchange(&bSending, 0);
    WaitForSingleObject(hReader, INFINITE);
    CloseHandle(hReader);
    return r;
}

void Report(const char* pszName, Result& r, DWORD dwSeconds)
{
    std::sort(r.latencies.begin(), r.latencies.end());
    auto At = [&](double q) {
        return r.latencies.empty() ? 0.0 : r.latencies[std::min(r.latencies.size() - 1, size_t(q * r.latencies.size()))];
    };
    printf("%-34s sent %lld (%.0f/s), delivered %lld of %lld (%.0f/s), latency ms: p50 %.1f  p99 %.1f  max %.1f\n",
           pszName, r.nSent, double(r.nSent) / dwSeconds, r.nDelivered, r.nExpected,
           double(r.nDelivered) / dwSeconds, At(0.5), At(0.99), r.latencies.empty() ? 0.0 : r.latencies.back());
}
} // namespace

int main(int argc, char** argv)
{
    setvbuf(stdout, NULL, _IONBF, 0);
    DWORD dwSeconds = argc > 1 ? DWORD(atoi(argv[1])) : 10;
    LARGE_INTEGER freq;
    QueryPerformanceFrequency(&freq);
    g_dTicksPerMs = double(freq.QuadPart) / 1000.0;
    WSADATA wsa;
    WSAStartup(MAKEWORD(2, 2), &wsa);

    std::string strIni = "[Conference]\nPort=0\n";
    const int nRooms = int(sizeof(kRoomSizes) / sizeof(kRoomSizes[0]));
    for (int i = 0; i < nRooms; ++i)
        strIni += "[Room" + std::to_string(i + 1) + "]\nID=" + std::to_string(i + 1) +
                  "\nMaxUsers=40\nGuests=1\nMode=free\n";
    char szDir[MAX_PATH], szPath[MAX_PATH];
    GetTempPathA(MAX_PATH, szDir);
    GetTempFileNameA(szDir, "cfb", 0, szPath);
    FILE* f = fopen(szPath, "wb");
    fwrite(strIni.data(), 1, strIni.size(), f);
    fclose(f);
    CConfServerConfig config;
    std::string strError;
    bool bLoaded = config.LoadFromIni(szPath, strError);
    DeleteFileA(szPath);
    CConfServer server;
    server.SetLog(nullptr);
    if (!bLoaded || !server.Start(config, 0))
    {
        printf("cannot start the server: %s\n", strError.c_str());
        return 1;
    }

    std::vector<Client> clients;
    std::vector<int> roomCount(size_t(nRooms), 0);
    for (int nRoom = 0; nRoom < nRooms; ++nRoom)
        for (int k = 0; k < kRoomSizes[nRoom]; ++k)
        {
            Client c;
            c.nRoom = nRoom;
            c.wID = Join(server.GetPort(), uint32_t(nRoom + 1), "u" + std::to_string(clients.size()), c.s);
            if (!c.wID)
            {
                printf("client %u could not join\n", unsigned(clients.size()));
                return 1;
            }
            clients.push_back(c);
            ++roomCount[size_t(nRoom)];
        }
    printf("%u clients in %d rooms (16 to 36), %d messages/s each of %u bytes, %lu s per phase\n",
           unsigned(clients.size()), nRooms, kRate, unsigned(kPayload), dwSeconds);
    Sleep(500); // the join events settle

    Result a = RunPhase(clients, roomCount, dwSeconds, 1);
    Report("all clients reading", a, dwSeconds);

    // A client of the largest room that never reads: its queue on the server grows, nobody else waits.
    SOCKET sleeper = INVALID_SOCKET;
    int nBig = int(std::max_element(kRoomSizes, kRoomSizes + nRooms) - kRoomSizes);
    int nRecv = 4096;
    if (!Join(server.GetPort(), uint32_t(nBig + 1), "sleeper", sleeper))
        printf("the sleeper could not join\n");
    setsockopt(sleeper, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&nRecv), sizeof(nRecv));
    Sleep(500);
    Result b = RunPhase(clients, roomCount, dwSeconds, 2);
    Report("one client of 36 not reading", b, dwSeconds);

    closesocket(sleeper);
    for (Client& c : clients)
        closesocket(c.s);
    server.Stop();
    WSACleanup();
    return 0;
}
