// Malformed server packets of every kind: the channel drops them without reading past them or crashing.
#include <gtest/gtest.h>

#include <winsock2.h>
#include <windows.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "ChannelFixture.h"
#include "WBProtocol.h"
#include "WirelatchFrame.h"

namespace
{

typedef std::vector<uint8_t> Bytes;

// Builds a 10-byte header followed by the data. The header's length field is the data size plus
// nLenDelta, so a packet can announce more or fewer bytes than it carries. For example,
// Packet(CMD_HEARTBEAT, 0, {}, 2) is 10 bytes long but announces 2 more.
Bytes Packet(uint16_t wCmd, uint16_t wResult, const Bytes& data, int nLenDelta = 0)
{
    Bytes p(10);
    // The announced length is cut to 16 bits, as the header field holds no more.
    WBPacketHeader h = {CMD_HEADER_MAGIC, wCmd, wResult, (uint16_t)(data.size() + nLenDelta)};
    memcpy(p.data(), &h, 10);
    p.insert(p.end(), data.begin(), data.end());
    return p;
}

Bytes Data(size_t n, uint8_t fill = 0)
{
    return Bytes(n, fill);
}

// Sets a byte of a data area and returns it.
Bytes With(Bytes d, size_t at, uint8_t value)
{
    // d is taken by value, so nested calls such as With(With(Data(2), 0, 0xFF), 1, 0xFF) set two
    // bytes of one copy and leave the caller's vector alone.
    d[at] = value;
    return d;
}

// Lays out a list chunk's data area: the total at offset 0, the position at 4, the announced data
// length at 8, then nCarried filler bytes. The filler count can differ from wDataLen; for example,
// ListChunk(100, 0, 90, 10) announces 90 bytes but carries 10.
Bytes ListChunk(uint32_t dwTotal, uint32_t dwPos, uint16_t wDataLen, size_t nCarried)
{
    Bytes d(10 + nCarried, 'L');
    memcpy(&d[0], &dwTotal, 4);
    memcpy(&d[4], &dwPos, 4);
    memcpy(&d[8], &wDataLen, 2);
    return d;
}

struct Hostile
{
    const char* name;
    Bytes packet;
};

// Every packet here must be dropped: no relay, no queued run, no report.
std::vector<Hostile> HostilePackets()
{
    std::vector<Hostile> v;
    // Lengths 0 through 9, each short of the 10-byte header.
    for (size_t n = 0; n < 10; ++n)
        v.push_back({"shorter than a header", Data(n, 0x88)});
    v.push_back({"heartbeat announcing 2 bytes", Packet(CMD_HEARTBEAT, 0, {}, 2)});
    v.push_back({"login reply with a byte too few", Packet(CMD_STOC_LOGININ, 0, Data(4), 1)});
    v.push_back({"board data without a count", Packet(CMD_STOC_WBDATA, 0, Data(1))});
    // The first two bytes form the little-endian count 0x0306, which is 774 bytes, while only 5
    // follow.
    v.push_back({"board data count beyond the packet", Packet(CMD_STOC_WBDATA, 0, With(Data(7, 3), 0, 6))});
    v.push_back(
        {"board data count 0xFFFF", Packet(CMD_STOC_WBDATA, 0, With(With(Data(2), 0, 0xFF), 1, 0xFF))});
    // The extended form skips 8 bytes before its 2-byte count, so 9 data bytes cannot hold the
    // count.
    v.push_back({"extended data shorter than its skip", Packet(CMD_STOC_WBDATA_EX, 0, Data(9))});
    // Bytes 8 and 9 give a count of 0x0313, which is 787, against the 5 bytes that remain.
    v.push_back(
        {"extended data count beyond the packet", Packet(CMD_STOC_WBDATA_EX, 0, With(Data(15, 3), 8, 19))});
    v.push_back({"upload grant without data", Packet(CMD_STOC_UPLOADREQ_RESULT, 0, {})});
    v.push_back({"upload grant cut short", Packet(CMD_STOC_UPLOADREQ_RESULT, 0, Data(22))});
    // The byte at offset 22 announces a 3-byte path, but only 2 bytes follow it.
    v.push_back({"upload grant path beyond", Packet(CMD_STOC_UPLOADREQ_RESULT, 0, With(Data(25), 22, 3))});
    v.push_back({"upload refusal without its number", Packet(CMD_STOC_UPLOADREQ_RESULT, 1, Data(1))});
    v.push_back({"rename result cut short", Packet(CMD_STOC_RENAMEFILE_RESULT, 0, Data(16))});
    // The byte at offset 16 announces a 255-byte name with only 3 bytes left.
    v.push_back(
        {"rename result name beyond", Packet(CMD_STOC_RENAMEFILE_RESULT, 0, With(Data(20), 16, 255))});
    v.push_back({"delete result cut short", Packet(CMD_STOC_DELFILE_RESULT, 0, Data(15))});
    v.push_back({"move result cut short", Packet(CMD_STOC_MOVEFILE_RESULT, 0, Data(47))});
    v.push_back({"new folder result cut short", Packet(CMD_STOC_NEWFOLDER_RESULT, 0, Data(32))});
    v.push_back({"new folder name beyond", Packet(CMD_STOC_NEWFOLDER_RESULT, 0, With(Data(34), 32, 200))});
    v.push_back({"list chunk cut short", Packet(CMD_STOC_REFRESHLIST_RESULT, 0, Data(9))});
    v.push_back({"list chunk longer than its packet",
                 Packet(CMD_STOC_REFRESHLIST_RESULT, 0, ListChunk(100, 0, 90, 10))});
    v.push_back(
        {"list chunk beyond its total", Packet(CMD_STOC_REFRESHLIST_RESULT, 0, ListChunk(4, 2, 8, 8))});
    // 0xFFFFFFF8 + 16 wraps to 8 in 32 bits, so a sum taken without an overflow check would seem
    // to end inside the 16-byte total.
    v.push_back({"list chunk position wraps",
                 Packet(CMD_STOC_REFRESHLIST_RESULT, 0, ListChunk(16, 0xFFFFFFF8u, 16, 16))});
    v.push_back({"list of 4 GiB", Packet(CMD_STOC_REFRESHLIST_RESULT, 0, ListChunk(0xFFFFFFFFu, 0, 16, 16))});
    // 0x7FFFFF00 + 16 lies inside the announced total of 0x7FFFFFFF, so only the size of the
    // buffer can refuse this chunk.
    v.push_back({"list chunk beyond the buffer",
                 Packet(CMD_STOC_REFRESHLIST_RESULT, 0, ListChunk(0x7FFFFFFFu, 0x7FFFFF00u, 16, 16))});
    v.push_back({"unknown command", Packet(0x1234, 0, Data(4))});
    // A command the client itself sends, arriving here from the server.
    v.push_back({"client command from the server", Packet(CMD_CTOS_WBDATA, 0, With(Data(7, 3), 0, 5))});
    // The header announces 16 data bytes while 17 follow; a packet is used only when its size is
    // exactly wLen + 10.
    v.push_back({"a byte beyond wLen", Packet(CMD_STOC_DELFILE_RESULT, 0, Data(17), -1)});
    return v;
}

// A copy of the packet that ends exactly at an inaccessible page: any read past it faults.
class GuardedCopy
{
public:
    explicit GuardedCopy(const Bytes& packet)
    {
        SYSTEM_INFO si;
        GetSystemInfo(&si);
        m_dwPage = si.dwPageSize;
        // Reserves and commits two pages plus 64 KiB as read-write.
        m_pBase = (BYTE*)VirtualAlloc(NULL, 2 * m_dwPage + 65536, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
        DWORD dwOld;
        // Rounds page + 65536 down to a page multiple, so the guard is the last page of the
        // allocation. With 4 KiB pages, 69,632 is already a multiple, and the guard covers bytes
        // 69,632 to 73,727.
        BYTE* pGuard = m_pBase + m_dwPage + 65536 - ((m_dwPage + 65536) % m_dwPage);
        VirtualProtect(pGuard, m_dwPage, PAGE_NOACCESS, &dwOld);
        // The packet ends on the byte before the guard, so reading even one byte past it raises an
        // access violation. An empty packet points straight at the guard.
        m_p = pGuard - packet.size();
        if (!packet.empty())
            memcpy(m_p, packet.data(), packet.size());
    }
    // MEM_RELEASE needs a size of 0 and frees the whole reservation at once.
    ~GuardedCopy() { VirtualFree(m_pBase, 0, MEM_RELEASE); }
    const BYTE* Get() const { return m_p; }

private:
    DWORD m_dwPage;
    BYTE* m_pBase;
    BYTE* m_p;
};

} // namespace

TEST(HostileServer, EveryMalformedPacketIsDroppedWithoutReadingPastIt)
{
    // One channel takes every packet in turn, so state left behind by a dropped packet would also
    // show up in the later checks.
    TestChannel ch;
    for (const Hostile& h : HostilePackets())
    {
        GuardedCopy copy(h.packet);
        ch.cmd.OnServerCommand(copy.Get(), (DWORD)h.packet.size());
        // Three outputs must stay empty: the file-store calls, the first queued record run and the
        // status events.
        EXPECT_TRUE(ch.files.Calls().empty()) << h.name;
        EXPECT_EQ(ch.cmd.GetRecordQueue()->GetFilled(0), nullptr) << h.name;
        EXPECT_TRUE(ch.sink.Events().empty()) << h.name;
    }
    // Well-formed packets still work after all that; the refusals carry no data at all.
    const struct
    {
        Bytes packet;
        const char* call;
    } good[] = {
        {Packet(CMD_STOC_RENAMEFILE_RESULT, 1, {}), "renamed NULL"},
        {Packet(CMD_STOC_DELFILE_RESULT, 3, {}), "deleted NULL"},
        {Packet(CMD_STOC_MOVEFILE_RESULT, 1, {}), "moved NULL"},
        {Packet(CMD_STOC_NEWFOLDER_RESULT, 1, {}), "added NULL"},
        {Packet(CMD_STOC_REFRESHLIST_RESULT, 1, {}), "list NULL"},
        {Packet(CMD_STOC_UPLOADREQ_RESULT, 1, {9, 0}), "refused 9"},
        {Packet(CMD_STOC_RENAMEFILE_RESULT, 0, With(With(Data(18), 16, 1), 17, 'n')), "renamed n"},
        {Packet(CMD_STOC_REFRESHLIST_RESULT, 0, ListChunk(3, 0, 3, 3)), "list 3"},
    };
    // n counts the calls expected so far. Each good packet must add exactly one call, and the
    // ASSERT stops at the first packet that does not.
    size_t n = 0;
    for (auto& g : good)
    {
        GuardedCopy copy(g.packet);
        ch.cmd.OnServerCommand(copy.Get(), (DWORD)g.packet.size());
        ASSERT_EQ(ch.files.Calls().size(), ++n);
        EXPECT_EQ(ch.files.Calls().back(), g.call);
    }
    // The data is 8 skipped zero bytes, the count 5, then the 5-byte record 03 01 00 00 00, which
    // TakeRun must return unchanged.
    Bytes run = Packet(CMD_STOC_WBDATA_EX, 0, {0, 0, 0, 0, 0, 0, 0, 0, 5, 0, 3, 1, 0, 0, 0});
    GuardedCopy copy(run);
    ch.cmd.OnServerCommand(copy.Get(), (DWORD)run.size());
    EXPECT_EQ(ch.TakeRun(0), std::string("\x03\x01\x00\x00\x00", 5));
}

// A server on a raw socket that sends every malformed packet before accepting the login.
TEST(HostileServer, ChannelSurvivesAServerSendingGarbage)
{
    WSADATA wsa;
    WSAStartup(MAKEWORD(2, 2), &wsa);
    SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in sa = {};
    sa.sin_family = AF_INET;
    // The port stays 0 in the zeroed address, so the system picks a free loopback port, which
    // getsockname reads back.
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int len = sizeof(sa);
    ASSERT_EQ(bind(listener, (sockaddr*)&sa, sizeof(sa)), 0);
    ASSERT_EQ(listen(listener, 4), 0);
    ASSERT_EQ(getsockname(listener, (sockaddr*)&sa, &len), 0);
    WORD wPort = ntohs(sa.sin_port);

    // Shared with the server thread: the reader and the drain loop check it, so the thread stops
    // reading once the test is done.
    volatile long lStop = 0;
    std::thread server([&] {
        // Blocks until the channel connects. Closing the listener at the end makes this fail if no
        // connection ever came, so join cannot hang.
        SOCKET s = accept(listener, NULL, NULL);
        if (s == INVALID_SOCKET)
            return;
        wirelatch::FrameReader reader(s, &lStop);
        std::vector<char> msg;
        if (reader.Read(msg)) // the login
        {
            // A message of fewer than 4 bytes means a lost connection to the channel; those come last.
            for (const Hostile& h : HostilePackets())
                if (h.packet.size() >= 4)
                    wirelatch::SendFrame(s, h.packet.data(), (uint32_t)h.packet.size());
            // The login is accepted only after all the garbage, so the channel must still be able
            // to honour it.
            Bytes ok = Packet(CMD_STOC_LOGININ, 0, {});
            wirelatch::SendFrame(s, ok.data(), (uint32_t)ok.size());
            // Then a packet larger than the client's receive buffer (which holds the largest packet a
            // header can announce): the client treats it as a loss.
            Bytes huge = Packet(CMD_STOC_WBDATA, 0, Data(WB_MAX_PACKET - WB_HEADER_SIZE + 1));
            wirelatch::SendFrame(s, huge.data(), (uint32_t)huge.size());
        }
        // Reads until the flag is set or the client goes away, which keeps the connection open;
        // the loss the test waits for therefore comes from the oversized packet, not from a close.
        while (!lStop && reader.Read(msg))
        {
        }
        closesocket(s);
    });

    {
        TestChannel ch;
        ASSERT_TRUE(ch.cmd.Connect("127.0.0.1", wPort));
        ch.cmd.SetLoginInfo(5, 8, 0);
        EXPECT_TRUE(ch.sink.WaitFor(WB_STATUS_LOGIN_OK, 0));
        EXPECT_TRUE(ch.sink.WaitFor(WB_STATUS_LOST, 0));
        EXPECT_TRUE(ch.files.Calls().empty());
        EXPECT_EQ(ch.TakeRun(0), "");
        // The login was accepted before the loss, and nothing else was reported in between.
        std::vector<std::pair<int, int>> events = ch.sink.Events();
        // Finds the login event and requires the very next event to be the loss, with nothing
        // reported in between.
        auto ok = std::find(events.begin(), events.end(), std::make_pair((int)WB_STATUS_LOGIN_OK, 0));
        ASSERT_NE(ok, events.end());
        ASSERT_NE(ok + 1, events.end());
        EXPECT_EQ(*(ok + 1), std::make_pair((int)WB_STATUS_LOST, 0));
        ch.cmd.Logout();
    }
    // Set only after the channel has been destroyed, so the drain loop ends; closing the listener
    // also unblocks an accept that never returned.
    InterlockedExchange(&lStop, 1);
    closesocket(listener);
    server.join();
    WSACleanup();
}
