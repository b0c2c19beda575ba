// Conference server under chat load: 200 clients in rooms of 16 to 36 at 20 messages a second each; counts
// every delivery and measures its latency, then again with one client in the largest room that stops reading.
// Usage: confserver_bench [seconds]            server and clients in this process
//        confserver_bench --serve PORT         only the server, until the process is ended
//        confserver_bench [seconds] --port PORT [--share K N]  only the clients, against a server started
//                                              apart; with --share only the rooms whose index modulo N is K
// Under Wine the split form runs the two in separate Wine prefixes, so that the clients' socket calls do not
// queue behind the server's in one wineserver (on Windows there is no such shared queue).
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
// 16 + 20 + 24 + 28 + 32 + 36 + 16 + 28 = 200 clients in 8 rooms with ids 1 to 8. Index 5, with 36
// clients, is the largest room.
const int kRoomSizes[] = {16, 20, 24, 28, 32, 36, 16, 28}; // 200 clients
// At 20 messages a second the send period is 50 ms.
const int kRate = 20;                                        // messages a second per client
// Payload layout as written in RunRoom: byte 0 is the phase mark, bytes 4 to 7 the sequence number
// and bytes 8 to 15 the counter value at send time.
const size_t kPayload = 64;

// Set in main from the counter frequency before any phase runs. Every conversion between ticks and
// milliseconds uses it.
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
    // Holds received bytes that do not yet form a whole frame.
    std::vector<uint8_t> in;
};

// send may take only part of the frame, so the loop continues from the offset. An error or a zero
// return gives false.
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

// A zero return from recv (connection closed) or an error gives false before n bytes have arrived.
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
    // Frames of other types that arrive before the login reply are read and dropped. Only a reply
    // that decodes with nResult 0 yields the user id.
    for (;;)
    {
        uint8_t head[4];
        if (!ReadAll(s, head, 4))
            return 0;
        // Each frame is a 4-byte header followed by MwFrameLength(head) bytes.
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
    // nExpected adds, for each message sent, the number of other clients in the sender's room.
    long long nSent = 0, nExpected = 0, nDelivered = 0;
    long long nPolls = 0, nReads = 0; // the clients' own socket calls (sends: nSent)
    std::vector<double> latencies; // ms
};

// One room's clients, driven by one thread: each sends kRate messages a second to its room (staggered) for
// the phase, and reads everything that arrives; afterwards it reads on until the room's deliveries are
// complete or 5 s pass.
struct RoomRun
{
    std::vector<Client*> clients;
    int64_t tStart = 0, tStop = 0;
    // Marks the phase, so that phase-1 messages arriving late in phase 2 are not counted.
    int nMark = 0;
    Result result;
};

// Appends the bytes read to c.in and decodes every complete frame. Only MwData frames of kPayload
// bytes that carry this phase's mark count; latency is the arrival time minus the sender's stamp.
void Receive(RoomRun& run, Client& c, char* buf, size_t nBuf)
{
    ++run.result.nReads;
    int got = recv(c.s, buf, int(nBuf), 0);
    if (got <= 0)
        return;
    // Taken once per recv, so every frame parsed from one read gets the same arrival time.
    int64_t tNow = Now();
    std::vector<uint8_t>& in = c.in;
    in.insert(in.end(), buf, buf + got);
    size_t pos = 0;
    // Parses while a header and its whole body are buffered. For example, 4 + 70 bytes with a
    // length of 70 parse, while only 73 bytes after the header wait for more.
    while (in.size() - pos >= 4 && in.size() - pos - 4 >= MwFrameLength(in.data() + pos))
    {
        size_t n = MwFrameLength(in.data() + pos);
        std::vector<uint8_t> msg(in.begin() + long(pos) + 4, in.begin() + long(pos + 4 + n));
        pos += 4 + n;
        MwData data;
        if (MwDecode(msg, data) && data.data.size() == kPayload && data.data[0] == run.nMark)
        {
            int64_t tSent;
            memcpy(&tSent, data.data.data() + 8, 8);
            run.result.latencies.push_back(double(tNow - tSent) / g_dTicksPerMs);
            ++run.result.nDelivered;
        }
    }
    // Drops the parsed frames and keeps any partial frame at the front of the buffer.
    in.erase(in.begin(), in.begin() + long(pos));
}

DWORD WINAPI RunRoom(LPVOID pv)
{
    RoomRun& run = *static_cast<RoomRun*>(pv);
    const size_t n = run.clients.size();
    const int64_t tPeriod = int64_t(1000.0 / kRate * g_dTicksPerMs);
    std::vector<int64_t> due(n);
    for (size_t i = 0; i < n; ++i)
        due[i] = run.tStart + tPeriod * int64_t(i) / int64_t(n);
    std::vector<WSAPOLLFD> fds(n);
    std::vector<char> mine(65536);
    const int64_t tGiveUp = run.tStop + int64_t(5000 * g_dTicksPerMs);
    uint32_t dwSeq = 0;
    for (;;)
    {
        int64_t tNow = Now();
        bool bSending = tNow < run.tStop;
        // After the sending window, the loop ends once every expected delivery has arrived or 5 s
        // have passed.
        if (!bSending && (run.result.nDelivered >= run.result.nExpected || tNow > tGiveUp))
            break;
        if (bSending)
            for (size_t i = 0; i < n; ++i)
            {
                if (tNow < due[i])
                    continue;
                // The due time moves by one period, not to now, so a client that fell behind sends
                // again on the following passes until it catches up.
                due[i] += tPeriod;
                WireBytes payload(kPayload, 0);
                payload[0] = uint8_t(run.nMark);
                memcpy(payload.data() + 4, &dwSeq, 4);
                ++dwSeq;
                int64_t t = Now();
                memcpy(payload.data() + 8, &t, 8);
                if (SendAll(run.clients[i]->s, MwFrame(MwEncode(MwSendData{0, 257, payload}))))
                {
                    ++run.result.nSent;
                    // Counted only when the whole frame was sent; in a room of 36 each message
                    // adds 35 expected deliveries.
                    run.result.nExpected += int64_t(n) - 1;
                }
            }
        for (size_t i = 0; i < n; ++i)
        {
            fds[i].fd = run.clients[i]->s;
            fds[i].events = POLLRDNORM;
            fds[i].revents = 0;
        }
        ++run.result.nPolls;
        // The 2 ms timeout brings the loop back regularly to send due messages. A timeout or error
        // skips the reading step.
        if (WSAPoll(fds.data(), ULONG(n), 2) <= 0)
            continue;
        for (size_t i = 0; i < n; ++i)
            if (fds[i].revents & (POLLRDNORM | POLLHUP | POLLERR))
                Receive(run, *run.clients[i], mine.data(), mine.size());
    }
    return 0;
}

Result RunPhase(std::vector<Client>& clients, int nRooms, DWORD dwSeconds, int nMark)
{
    // One RoomRun per room; rooms without clients in this share get no thread.
    std::vector<RoomRun> runs{size_t(nRooms)};
    for (Client& c : clients)
        runs[size_t(c.nRoom)].clients.push_back(&c);
    // All threads share a start 100 ms ahead, so no room starts sending before the others are
    // created.
    int64_t tStart = Now() + int64_t(100 * g_dTicksPerMs);
    std::vector<HANDLE> threads;
    for (RoomRun& run : runs)
    {
        if (run.clients.empty())
            continue;
        run.tStart = tStart;
        run.tStop = tStart + int64_t(dwSeconds * 1000.0 * g_dTicksPerMs);
        run.nMark = nMark;
        threads.push_back(CreateThread(NULL, 0, RunRoom, &run, 0, NULL));
    }
    // Eight rooms stay well below the 64-handle limit of WaitForMultipleObjects.
    WaitForMultipleObjects(DWORD(threads.size()), threads.data(), TRUE, INFINITE);
    Result r;
    for (HANDLE h : threads)
        CloseHandle(h);
    for (size_t i = 0; i < runs.size(); ++i)
    {
        r.nSent += runs[i].result.nSent;
        r.nExpected += runs[i].result.nExpected;
        r.nDelivered += runs[i].result.nDelivered;
        r.nPolls += runs[i].result.nPolls;
        r.nReads += runs[i].result.nReads;
        r.latencies.insert(r.latencies.end(), runs[i].result.latencies.begin(), runs[i].result.latencies.end());
    }
    return r;
}

// Sorts the latencies in place. At(q) takes index floor(q · size), clamped to the last entry; with
// 1000 latencies, p99 is index 990.
void Report(const char* pszName, Result& r, DWORD dwSeconds)
{
    std::sort(r.latencies.begin(), r.latencies.end());
    auto At = [&](double q) {
        return r.latencies.empty() ? 0.0 : r.latencies[std::min(r.latencies.size() - 1, size_t(q * r.latencies.size()))];
    };
    printf("%-34s sent %lld (%.0f/s), delivered %lld of %lld (%.0f/s), latency ms: p50 %.1f  p99 %.1f  max %.1f\n",
           pszName, r.nSent, double(r.nSent) / dwSeconds, r.nDelivered, r.nExpected,
           double(r.nDelivered) / dwSeconds, At(0.5), At(0.99), r.latencies.empty() ? 0.0 : r.latencies.back());
    printf("%-34s clients' socket calls/s: polls %.0f, reads %.0f, sends %.0f\n", "", double(r.nPolls) / dwSeconds,
           double(r.nReads) / dwSeconds, double(r.nSent) / dwSeconds);
}
// Rates are the difference of two counter snapshots divided by the elapsed seconds.
void PrintServerCallRates(const CConfServer::CallCounts& a, const CConfServer::CallCounts& b, double dSeconds)
{
    printf("server socket calls/s: rounds %.0f, polls %.0f, reads %.0f, sends %.0f, wakes %.0f\n",
           double(b.nRounds - a.nRounds) / dSeconds, double(b.nPolls - a.nPolls) / dSeconds,
           double(b.nReads - a.nReads) / dSeconds, double(b.nWrites - a.nWrites) / dSeconds,
           double(b.nWakes - a.nWakes) / dSeconds);
}

// Serving alone: prints the server's call rates every 5 s while it is busy.
void PrintServerCalls(const CConfServer& server)
{
    // The loop never returns, so serve mode runs until the process is ended.
    CConfServer::CallCounts last = server.GetCallCounts();
    for (;;)
    {
        Sleep(5000);
        CConfServer::CallCounts now = server.GetCallCounts();
        // Prints only when more than 1000 reads happened in 5 s, so idle periods stay silent.
        if (now.nReads - last.nReads > 1000)
            PrintServerCallRates(last, now, 5.0);
        last = now;
    }
}

// Starts the server with the benchmark's rooms on the given port (0: any free one).
bool StartServer(CConfServer& server, int nPort, int nRooms)
{
    // The file's port is 0; the actual port is passed to Start. MaxUsers 40 leaves room for the 36
    // clients and the sleeper.
    std::string strIni = "[Conference]\nPort=0\n";
    for (int i = 0; i < nRooms; ++i)
        strIni += "[Room" + std::to_string(i + 1) + "]\nID=" + std::to_string(i + 1) +
                  "\nMaxUsers=40\nGuests=1\nMode=free\n";
    char szDir[MAX_PATH], szPath[MAX_PATH];
    GetTempPathA(MAX_PATH, szDir);
    // The configuration goes through a temporary file, which is deleted as soon as it is loaded.
    GetTempFileNameA(szDir, "cfb", 0, szPath);
    FILE* f = fopen(szPath, "wb");
    fwrite(strIni.data(), 1, strIni.size(), f);
    fclose(f);
    CConfServerConfig config;
    std::string strError;
    bool bLoaded = config.LoadFromIni(szPath, strError);
    DeleteFileA(szPath);
    server.SetLog(nullptr);
    if (!bLoaded || !server.Start(config, uint16_t(nPort)))
    {
        printf("cannot start the server: %s\n", strError.c_str());
        return false;
    }
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    // Unbuffered, so lines appear at once, also in serve mode, which only ends when the process is
    // ended.
    setvbuf(stdout, NULL, _IONBF, 0);
    DWORD dwSeconds = 10;
    int nServePort = -1, nRemotePort = -1, nShare = 0, nShares = 1;
    for (int i = 1; i < argc; ++i)
    {
        // Any argument that is not an option is read with atoi as the phase length in seconds.
        if (strcmp(argv[i], "--serve") == 0 && i + 1 < argc)
            nServePort = atoi(argv[++i]);
        else if (strcmp(argv[i], "--port") == 0 && i + 1 < argc)
            nRemotePort = atoi(argv[++i]);
        else if (strcmp(argv[i], "--share") == 0 && i + 2 < argc)
        {
            nShare = atoi(argv[++i]);
            // N is at least 1, so the room step and the modulo below never use zero.
            nShares = std::max(1, atoi(argv[++i]));
        }
        else
            dwSeconds = DWORD(atoi(argv[i]));
    }
    LARGE_INTEGER freq;
    QueryPerformanceFrequency(&freq);
    g_dTicksPerMs = double(freq.QuadPart) / 1000.0;
    WSADATA wsa;
    WSAStartup(MAKEWORD(2, 2), &wsa);

    const int nRooms = int(sizeof(kRoomSizes) / sizeof(kRoomSizes[0]));
    CConfServer server;
    int nPort = nRemotePort;
    // The server is started in this process only when no --port is given.
    if (nRemotePort < 0)
    {
        if (!StartServer(server, nServePort < 0 ? 0 : nServePort, nRooms))
            return 1;
        nPort = server.GetPort();
    }
    if (nServePort >= 0)
    {
        printf("serving %d rooms on port %d\n", nRooms, nPort);
        PrintServerCalls(server); // until ended
    }

    std::vector<Client> clients;
    // A share takes rooms K, K + N, K + 2N and so on; --share 1 3 gives rooms 1, 4 and 7.
    for (int nRoom = nShare; nRoom < nRooms; nRoom += nShares)
        for (int k = 0; k < kRoomSizes[nRoom]; ++k)
        {
            Client c;
            c.nRoom = nRoom;
            std::string strName = "u" + std::to_string(nRoom) + "_" + std::to_string(k);
            // Room ids are the index plus one, matching the rooms StartServer configures.
            c.wID = Join(nPort, uint32_t(nRoom + 1), strName, c.s);
            if (!c.wID)
            {
                printf("client %u could not join\n", unsigned(clients.size()));
                return 1;
            }
            clients.push_back(c);
        }
    printf("%u clients in %d rooms of 16 to 36, %d messages/s each of %u bytes, %lu s per phase\n",
           unsigned(clients.size()), (nRooms - nShare + nShares - 1) / nShares, kRate, unsigned(kPayload), dwSeconds);
    Sleep(500); // the join events settle

    CConfServer::CallCounts calls0 = server.GetCallCounts();
    Result a = RunPhase(clients, nRooms, dwSeconds, 1);
    Report("all clients reading", a, dwSeconds);
    if (nRemotePort < 0)
        PrintServerCallRates(calls0, server.GetCallCounts(), dwSeconds);

    // A client of the largest room that never reads: its queue on the server grows, nobody else waits.
    SOCKET sleeper = INVALID_SOCKET;
    // Index of the largest room, 5, whose 36 clients are named in the report.
    int nBig = int(std::max_element(kRoomSizes, kRoomSizes + nRooms) - kRoomSizes);
    // A small receive buffer makes the sleeper's socket fill quickly, so the backlog builds up on
    // the server side.
    int nRecv = 4096;
    // Only the process whose share holds the largest room joins the sleeper. A failed join is
    // printed, and the phase runs anyway.
    if (nBig % nShares == nShare && !Join(nPort, uint32_t(nBig + 1), "sleeper", sleeper))
        printf("the sleeper could not join\n");
    if (sleeper != INVALID_SOCKET)
        setsockopt(sleeper, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&nRecv), sizeof(nRecv));
    Sleep(500);
    // The sleeper is not in clients, so it is neither polled nor counted in nExpected. The server
    // still delivers its room's messages to it.
    Result b = RunPhase(clients, nRooms, dwSeconds, 2);
    Report("one client of 36 not reading", b, dwSeconds);

    if (sleeper != INVALID_SOCKET)
        closesocket(sleeper);
    for (Client& c : clients)
        closesocket(c.s);
    if (nRemotePort < 0)
        server.Stop();
    WSACleanup();
    return 0;
}
