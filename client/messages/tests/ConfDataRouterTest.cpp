// The router: one table of cases per message type (well-formed, one byte short, a lying length, an
// unterminated text), the sender rights as a table, and a fuzz run over guarded buffers.
#include <gtest/gtest.h>
#include <windows.h>
#include <stdio.h>
#include <string.h>
#include <map>
#include <random>
#include <string>
#include <vector>
#include "ConfDataRouter.h"

namespace
{
typedef std::vector<uint8_t> Bytes;

// A read outside the message ends the program at once with a clear line (instead of the debugger's wait).
LONG CALLBACK OnAccessViolation(EXCEPTION_POINTERS* pInfo)
{
    // Only access violations are handled here; any other exception code is passed on to the next
    // handler.
    if (pInfo->ExceptionRecord->ExceptionCode != EXCEPTION_ACCESS_VIOLATION)
        return EXCEPTION_CONTINUE_SEARCH;
    // The line is flushed before the process is killed, so it still reaches the test log.
    fprintf(stderr, "Unhandled exception: a payload was read outside its message\n");
    fflush(stderr);
    // Exit code 3 marks the run as failed.
    TerminateProcess(GetCurrentProcess(), 3);
    return EXCEPTION_CONTINUE_SEARCH;
}

// The three known users have ids with the low three bits clear, as FindUser expects. Adding 1 to 7
// gives a media or camera id of the same user, as in ATTENDEE + 3 = 27. FindUser does not know
// STRANGER (200), so it passes only SENDER_ANYONE.
const uint16_t CHAIR = 8, PRESENTER = 16, ATTENDEE = 24, STRANGER = 200;

// Records each call as one line; knows three users.
class RecordingReceiver : public IConfDataReceiver
{
public:
    // Each receiver call is formatted as one line, in call order. Cases compare the first line
    // with their pszCall.
    std::vector<std::string> calls;
    // Screen grants (code 267) and stop notices from anyone but the presenter need this value to
    // match the sender. Row tables can override it.
    uint16_t wViewed = PRESENTER; // the broadcast this client views

    // Zero means no share is received, so a media stop notice is refused unless a row sets the
    // sharer.
    uint16_t wSharer = 0; // the media share this client receives
    uint16_t ViewedScreenSender() override { return wViewed; }
    uint16_t ReceivedMediaSharer() override { return wSharer; }
    // Only CHAIR, PRESENTER and ATTENDEE are known. For any other id the function returns false
    // before touching pUser.
    bool FindUser(uint16_t wUserID, ConfUserInfo* pUser) override
    {
        ConfUserInfo u;
        // Zeroing the whole record leaves bLeadState at 0 for everyone but the presenter, so the
        // chair and the attendee have no presenter state.
        memset(&u, 0, sizeof(u));
        u.wUserID = wUserID;
        // Type 1 is "not chair" (chair is type 0). The chair gets type 0 and the presenter gets
        // lead state 2, matching SENDER_CHAIR and SENDER_PRESENTER.
        u.bUserType = 1;
        if (wUserID == CHAIR)
            u.bUserType = 0;
        else if (wUserID == PRESENTER)
            u.bLeadState = 2;
        else if (wUserID != ATTENDEE)
            return false;
        *pUser = u;
        return true;
    }
    void Add(const char* pszFormat, ...)
    {
        // 1200 bytes leave room for the longest line a case can produce, such as "CoBrowse 0 "
        // followed by a 1023-byte address. vsnprintf cuts anything longer.
        char sz[1200];
        va_list args;
        va_start(args, pszFormat);
        vsnprintf(sz, sizeof(sz), pszFormat, args);
        va_end(args);
        calls.push_back(sz);
    }
    void OnChat(uint16_t t, uint16_t s, const uint8_t*, uint16_t n) override { Add("Chat %u %u %u", t, s, n); }
    // Only the first byte of the 96-byte block is printed, which is enough to show the block
    // arrives unshifted (for example "Layout 7").
    void OnLayout(const uint8_t* p) override { Add("Layout %u", p[0]); }
    void OnDeviceGetParam(uint16_t s) override { Add("GetParam %u", s); }
    void OnDeviceRespParam(uint16_t s, const uint8_t*, uint16_t n) override { Add("RespParam %u %u", s, n); }
    void OnDeviceSetParam(const uint8_t*, uint16_t n) override { Add("SetParam %u", n); }
    void OnPtz(const PtzCommand& c) override { Add("Ptz %u %u", c.bChannel, c.bCommand); }
    void OnScreenBroadcast(const ScreenBroadcastNotice& n) override
    {
        // The password is printed in hex: the wire bytes 04 03 02 01, read little-endian, print as
        // 1020304.
        Add("Screen %u %u %x", n.bState, n.wUserID, (unsigned)n.dwScreenPassword);
    }
    void OnMediaShare(const MediaShareNotice& n) override
    {
        Add("Media %u %u %x", n.bKind, n.wUserID, (unsigned)n.dwMediaPassword);
    }
    void OnScreenControl(uint8_t b) override { Add("ScreenControl %u", b); }
    void OnRemoteControlRequest(uint16_t s, uint8_t b) override { Add("RCRequest %u %u", s, b); }
    void OnRemoteControlAnswer(uint16_t s, const RemoteControlAnswer& a) override
    {
        Add("RCAnswer %u %u %x", s, a.bAnswer, (unsigned)a.dwScreenPassword);
    }
    void OnFileOffer(uint16_t s, const FileOffer& o) override
    {
        // szFileID is one byte wider than the 37-byte field. An id that fills the field therefore
        // prints whole and terminated, as the 37 'Z' case expects.
        Add("FileOffer %u %s %u %s", s, o.szFileID, (unsigned)o.dwFileSize, o.strName.c_str());
    }
    void OnFileNotice(uint16_t s, uint8_t k, const std::string& id) override
    {
        Add("FileNotice %u %u %s", s, k, id.c_str());
    }
    void OnFileAnswer(uint16_t s, uint8_t k, const std::string& id) override
    {
        Add("FileAnswer %u %u %s", s, k, id.c_str());
    }
    void OnSwitchConf(uint16_t s, const uint8_t*, uint16_t n) override { Add("SwitchConf %u %u", s, n); }
    void OnPrivateSpeakLeave(uint16_t u) override { Add("SpeakLeave %u", u); }
    void OnPrivateSpeakEnter() override { Add("SpeakEnter"); }
    void OnPrivateSpeakExit() override { Add("SpeakExit"); }
    void OnTVUser(uint16_t s) override { Add("TVUser %u", s); }
    void OnTVWallReport(uint16_t s, const uint8_t*, uint16_t n) override { Add("TVWallReport %u from %u", n, s); }
    void OnDismiss() override { Add("Dismiss"); }
    // bStop prints as 0 or 1. On a stop the address is expected to be empty, giving "CoBrowse 1 ".
    void OnCoBrowse(bool bStop, const std::string& a) override { Add("CoBrowse %d %s", bStop, a.c_str()); }
    void OnVoteStart(const uint8_t*, uint16_t n) override { Add("VoteStart %u", n); }
    void OnVoteCast(uint16_t s, const uint8_t*, uint16_t n) override { Add("VoteCast %u %u", s, n); }
    void OnVoteNote(bool bResult, const uint8_t*, uint16_t n, const std::string& note) override
    {
        // For a vote result the note text is empty, so the line ends with a space, as in "VoteNote
        // 1 532 ".
        Add("VoteNote %d %u %s", bResult, n, note.c_str());
    }
    void OnSkinChange(char c) override { Add("Skin %c", c); }
    void OnClap() override { Add("Clap"); }
};

// One table row: the data-message code, the claimed sender id, the exact payload bytes, the
// expected result and the single expected receiver line.
struct Case
{
    const char* pszName;
    uint16_t wCode;
    uint16_t wSender;
    Bytes data;
    ConfDataResult expected;
    // The call is checked separately from the result: a malformed chat still expects its call.
    const char* pszCall; // the one call expected, or "" for none
};

// Pad takes a copy and resizes it in both directions. Cutting a valid payload by one byte
// (Pad(screen, 7)) is how the "one short" cases are built.
Bytes Pad(Bytes b, size_t n, uint8_t fill = 0)
{
    b.resize(n, fill);
    return b;
}

// Builds n zero bytes with a 32-bit count stored at offset at, in host byte order (little-endian
// here). For example, WithU32(597, 333, 1) is a vote definition with one option: 337 + 260 bytes.
Bytes WithU32(size_t n, size_t at, uint32_t v)
{
    Bytes b(n, 0);
    memcpy(b.data() + at, &v, 4);
    return b;
}

Bytes Text(const char* psz, bool bZero)
{
    // No zero byte is added unless bZero is set, which lets cases send texts that run to the end
    // of the payload.
    Bytes b(psz, psz + strlen(psz));
    if (bZero)
        b.push_back(0);
    return b;
}

// Runs one message on a buffer holding exactly its bytes.
ConfDataResult Route(RecordingReceiver& r, const Case& c)
{
    // One extra byte is allocated so that even an empty case gets a non-null pointer. The payload
    // is copied in rather than passing the vector's own storage.
    std::unique_ptr<uint8_t[]> buf(new uint8_t[c.data.size() + 1]);
    if (!c.data.empty())
        memcpy(buf.get(), c.data.data(), c.data.size());
    // The target is always 0 here. Every case payload is under 65536 bytes, so the 16-bit cast
    // keeps the full length.
    return RouteConfData(r, 0, c.wSender, c.wCode, buf.get(), (uint16_t)c.data.size());
}

void RunCases(const std::vector<Case>& cases)
{
    for (const Case& c : cases)
    {
        // Each case gets a fresh receiver so calls never carry over from the previous case.
        RecordingReceiver r;
        EXPECT_EQ(c.expected, Route(r, c)) << c.pszName;
        if (c.pszCall[0] == 0)
            EXPECT_TRUE(r.calls.empty()) << c.pszName << ": " << (r.calls.empty() ? "" : r.calls[0]);
        else
        {
            // ASSERT ends RunCases when the count is wrong, so calls[0] is never read from an
            // empty list.
            ASSERT_EQ(1u, r.calls.size()) << c.pszName;
            EXPECT_EQ(c.pszCall, r.calls[0]) << c.pszName;
        }
    }
}

// The id "{A1}", its zero byte, then zero padding to fill the whole 37-byte id field.
const Bytes kFileID = Pad(Text("{A1}", true), 37);
} // namespace

TEST(ConfDataRouterTest, CodesOutsideTheTableAndUnusedTypesReachNobody)
{
    // Types are code - 257, so the table covers codes 257 to 296. Codes 256 and 297 fall just
    // outside it. Codes 278 and 279 are refused as unused even with a 202-byte record.
    RunCases({
        {"code 256", 256, CHAIR, Bytes(8, 1), CDR_UNKNOWN_CODE, ""},
        {"code 297", 297, CHAIR, Bytes(8, 1), CDR_UNKNOWN_CODE, ""},
        {"type 5", 262, CHAIR, Bytes(8, 1), CDR_UNUSED_TYPE, ""},
        {"type 8", 265, CHAIR, Bytes(), CDR_UNUSED_TYPE, ""},
        {"type 16", 273, CHAIR, Bytes(), CDR_UNUSED_TYPE, ""},
        {"type 24", 281, CHAIR, Bytes(), CDR_UNUSED_TYPE, ""},
        {"type 33", 290, CHAIR, Bytes(), CDR_UNUSED_TYPE, ""},
        {"TV-wall config", 278, CHAIR, Bytes(202, 0), CDR_UNUSED_TYPE, ""},
        {"TV-wall query", 279, CHAIR, Bytes(), CDR_UNUSED_TYPE, ""},
    });
}

TEST(ConfDataRouterTest, FixedSizePayloads)
{
    // State 1, a pad byte that is ignored, user id 0x0010 = 16 (the sender names itself) and
    // password 0x01020304.
    const Bytes screen = {0x01, 0x99, 0x10, 0x00, 0x04, 0x03, 0x02, 0x01};
    // Kind 2 (restart), the same user id 16 and password 0xAA.
    const Bytes media = {0x02, 0x99, 0x10, 0x00, 0xAA, 0x00, 0x00, 0x00};
    // The chat case is colour 0 followed by the units 'a' and 0, 8 bytes in total.
    RunCases({
        {"chat", 257, ATTENDEE, {0, 0, 0, 0, 'a', 0, 0, 0}, CDR_HANDLED, "Chat 0 24 8"},
        // Too short to show, yet handed on: the chat panel reports what it cannot show.
        {"chat colour only", 257, ATTENDEE, Bytes(4, 0), CDR_MALFORMED, "Chat 0 24 4"},
        {"chat empty", 257, ATTENDEE, Bytes(), CDR_MALFORMED, "Chat 0 24 0"},
        {"layout", 258, PRESENTER, Pad({7}, 96), CDR_HANDLED, "Layout 7"},
        {"layout one short", 258, PRESENTER, Pad({7}, 95), CDR_MALFORMED, ""},
        {"layout one long", 258, PRESENTER, Pad({7}, 97), CDR_MALFORMED, ""},
        {"get param", 259, ATTENDEE, Bytes(), CDR_HANDLED, "GetParam 24"},
        {"resp param", 260, ATTENDEE, Bytes(14065, 0), CDR_HANDLED, "RespParam 24 14065"},
        {"resp param one short", 260, ATTENDEE, Bytes(14064, 0), CDR_MALFORMED, ""},
        {"set param", 261, CHAIR, Bytes(719, 0), CDR_HANDLED, "SetParam 719"},
        {"set param one short", 261, CHAIR, Bytes(718, 0), CDR_MALFORMED, ""},
        {"ptz", 263, ATTENDEE, {2, 5}, CDR_HANDLED, "Ptz 2 5"},
        {"ptz one short", 263, ATTENDEE, {2}, CDR_MALFORMED, ""},
        {"screen", 264, PRESENTER, screen, CDR_HANDLED, "Screen 1 16 1020304"},
        {"screen one short", 264, PRESENTER, Pad(screen, 7), CDR_MALFORMED, ""},
        {"media", 266, PRESENTER, media, CDR_HANDLED, "Media 2 16 aa"},
        {"media one short", 266, PRESENTER, Pad(media, 7), CDR_MALFORMED, ""},
        {"screen control", 267, PRESENTER, {1}, CDR_HANDLED, "ScreenControl 1"},
        {"screen control empty", 267, PRESENTER, Bytes(), CDR_MALFORMED, ""},
        {"control request", 268, ATTENDEE + 2, {0}, CDR_HANDLED, "RCRequest 26 0"},
        {"control request empty", 268, ATTENDEE, Bytes(), CDR_MALFORMED, ""},
        {"control answer", 269, ATTENDEE, {1, 4, 3, 2, 1}, CDR_HANDLED, "RCAnswer 24 1 1020304"},
        {"control answer one short", 269, ATTENDEE, {1, 4, 3, 2}, CDR_MALFORMED, ""},
        {"speak leave", 274, ATTENDEE, {0x18, 0}, CDR_HANDLED, "SpeakLeave 24"},
        {"speak leave one short", 274, ATTENDEE, {0x18}, CDR_MALFORMED, ""},
        {"speak leave one long", 274, ATTENDEE, {0x18, 0, 0}, CDR_MALFORMED, ""},
        {"speak leave naming another user", 274, ATTENDEE, {0x10, 0}, CDR_NOT_ALLOWED, ""},
        {"speak leave from a camera of the user", 274, ATTENDEE + 3, {0x18, 0}, CDR_HANDLED, "SpeakLeave 24"},
        {"speak leave from the chair for another", 274, CHAIR, {0x18, 0}, CDR_NOT_ALLOWED, ""},
        {"tv user", 277, STRANGER, Bytes(), CDR_HANDLED, "TVUser 200"},
        {"clap", 296, ATTENDEE, Bytes(), CDR_HANDLED, "Clap"},
    });
}

TEST(ConfDataRouterTest, FileMessages)
{
    // The offer is built as kind 0, the 37-byte id, the size, the name length 5, then "a.txt" and
    // its zero: 1 + 37 + 4 + 1 + 6 = 49 bytes.
    Bytes offer = {0};
    offer.insert(offer.end(), kFileID.begin(), kFileID.end());
    // 0x2710 little-endian is 10000.
    const Bytes size = {0x10, 0x27, 0, 0}; // 10000
    offer.insert(offer.end(), size.begin(), size.end());
    offer.push_back(5);
    const Bytes name = Text("a.txt", true);
    offer.insert(offer.end(), name.begin(), name.end());
    ASSERT_EQ(49u, offer.size());

    Bytes lying = offer;
    // Byte 42 is bNameLen (dwFileSize starts at 38 and is 4 bytes). A name of 200 bytes cannot fit
    // in the 6 bytes that follow.
    lying[42] = 200; // a name length beyond the message

    Bytes unterminatedID = offer;
    // This overwrites all 37 id bytes, including the zero. The reader cuts the id at its field and
    // terminates it.
    memset(unterminatedID.data() + 1, 'Z', 37);

    // Kind 2 (file ready) plus the id: 38 bytes, the FileNotice size.
    Bytes notice = {2};
    notice.insert(notice.end(), kFileID.begin(), kFileID.end());
    Bytes answer = notice;
    answer[0] = 1;
    Bytes badKind = notice;
    // Kind 7 is neither a file notice kind (1, 2) nor a file answer kind (0 to 2).
    badKind[0] = 7;

    // 48 bytes drop only the closing zero and are accepted. 47 drop a name byte. 42 end before the
    // name-length byte.
    RunCases({
        {"offer", 270, ATTENDEE, offer, CDR_HANDLED, "FileOffer 24 {A1} 10000 a.txt"},
        {"offer without the closing zero", 270, ATTENDEE, Pad(offer, 48), CDR_HANDLED,
         "FileOffer 24 {A1} 10000 a.txt"},
        {"offer one name byte short", 270, ATTENDEE, Pad(offer, 47), CDR_MALFORMED, ""},
        {"offer head only", 270, ATTENDEE, Pad(offer, 42), CDR_MALFORMED, ""},
        {"offer lying name length", 270, ATTENDEE, lying, CDR_MALFORMED, ""},
        {"offer unterminated id", 270, ATTENDEE, unterminatedID, CDR_HANDLED,
         "FileOffer 24 ZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZ 10000 a.txt"},
        {"file ready", 270, ATTENDEE, notice, CDR_HANDLED, "FileNotice 24 2 {A1}"},
        {"file ready one short", 270, ATTENDEE, Pad(notice, 37), CDR_MALFORMED, ""},
        {"file notice of unknown kind", 270, ATTENDEE, badKind, CDR_MALFORMED, ""},
        {"file accepted", 271, ATTENDEE, answer, CDR_HANDLED, "FileAnswer 24 1 {A1}"},
        {"file answer one short", 271, ATTENDEE, Pad(answer, 37), CDR_MALFORMED, ""},
        {"file answer of unknown kind", 271, ATTENDEE, badKind, CDR_MALFORMED, ""},
        {"empty file message", 270, ATTENDEE, Bytes(), CDR_MALFORMED, ""},
    });
}

TEST(ConfDataRouterTest, ComputedLengthsAndTexts)
{
    // One count byte of 2, then two 202-byte records: 1 + 404 = 405. The "lying count" row sends 3
    // with the same 405 bytes, where 607 would be needed.
    Bytes report = Pad({2}, 1 + 202 * 2);
    // A count of 1 at offset 256 with exactly 268 + 264 = 532 bytes makes a vote result.
    Bytes result = WithU32(268 + 264, 256, 1);
    // Each wrapping count would match the length if the product wrapped. For example, 0x40000000 ×
    // 260 is 0 modulo 2^32, and 0x10003 cut to 16 bits is 3. Such counts are refused first. For
    // the note, 0x20000001 × 264 wraps to 264, so the payload is not a result and is read as an
    // empty note text.
    RunCases({
        {"switch", 272, CHAIR, Bytes(768, 0), CDR_HANDLED, "SwitchConf 8 768"},
        {"switch one short", 272, CHAIR, Bytes(767, 0), CDR_MALFORMED, ""},
        {"tv-wall report", 280, STRANGER, report, CDR_HANDLED, "TVWallReport 405 from 200"},
        {"tv-wall report one short", 280, STRANGER, Pad(report, 404), CDR_MALFORMED, ""},
        {"tv-wall report lying count", 280, STRANGER, Pad({3}, 405), CDR_MALFORMED, ""},
        {"vote start", 292, CHAIR, WithU32(337 + 260, 333, 1), CDR_HANDLED, "VoteStart 597"},
        {"vote start one short", 292, CHAIR, WithU32(337 + 259, 333, 1), CDR_MALFORMED, ""},
        {"vote start wrapping count", 292, CHAIR, WithU32(337, 333, 0x40000000), CDR_MALFORMED, ""},
        {"vote cast", 293, ATTENDEE, WithU32(203, 196, 3), CDR_HANDLED, "VoteCast 24 203"},
        {"vote cast one short", 293, ATTENDEE, WithU32(202, 196, 3), CDR_MALFORMED, ""},
        {"vote cast wrapping count", 293, ATTENDEE, WithU32(203, 196, 0x10003), CDR_MALFORMED, ""},
        {"vote result", 295, CHAIR, result, CDR_HANDLED, "VoteNote 1 532 "},
        {"vote note text", 295, CHAIR, Text("done", false), CDR_HANDLED, "VoteNote 0 4 done"},
        {"vote result wrapping count", 295, CHAIR, WithU32(268 + 264, 256, 0x20000001), CDR_HANDLED,
         "VoteNote 0 532 "},
        {"vote note empty", 295, CHAIR, Bytes(), CDR_MALFORMED, ""},
        {"skin", 294, CHAIR, {'3'}, CDR_HANDLED, "Skin 3"},
        {"skin letter", 294, CHAIR, {'a'}, CDR_MALFORMED, ""},
        {"skin empty", 294, CHAIR, Bytes(), CDR_MALFORMED, ""},
        {"co-browse", 291, PRESENTER, Pad(Text("http://x/", true), 1024), CDR_HANDLED, "CoBrowse 0 http://x/"},
        {"co-browse unterminated", 291, PRESENTER, Text("https://y/abc", false), CDR_HANDLED,
         "CoBrowse 0 https://y/abc"},
        {"co-browse stop", 291, PRESENTER, Pad(Text("stop", true), 1024), CDR_HANDLED, "CoBrowse 1 "},
        {"co-browse file scheme", 291, PRESENTER, Pad(Text("file:///c:/", true), 1024), CDR_NOT_ALLOWED, ""},
        {"co-browse script", 291, PRESENTER, Text("javascript:x", true), CDR_NOT_ALLOWED, ""},
        {"co-browse empty", 291, PRESENTER, Bytes(), CDR_MALFORMED, ""},
    });
}

// Orders reserved to the chair or the presenter, against each sender role.
TEST(ConfDataRouterTest, SenderRightsTable)
{
    // Payloads that are well formed for each row's type, so only the sender decides the result.
    const Bytes layout(96, 0), sw(768, 0), skin = {'2'};
    const Bytes addr = Pad(Text("http://x/", true), 1024), stop = Pad(Text("stop", true), 1024);
    // A vote definition with a count of 0 is exactly its 337-byte head. The note is the one-letter
    // text "n".
    const Bytes vote = WithU32(337, 333, 0), note = Text("n", false);
    struct Row
    {
        const char* pszName;
        uint16_t wCode;
        Bytes data;
        bool bChair, bPresenter, bAttendee, bStranger;
    } rows[] = {
        {"layout", 258, layout, false, true, false, false},
        {"switch conference", 272, sw, true, false, false, false},
        {"private speak enter", 275, Bytes(), true, false, false, false},
        {"private speak exit", 276, Bytes(), true, false, false, false},
        {"dismiss", 288, Bytes(), true, false, false, false},
        {"co-browse address", 291, addr, false, true, false, false},
        {"co-browse stop", 291, stop, true, true, false, false},
        {"vote start", 292, vote, true, false, false, false},
        {"vote note", 295, note, true, false, false, false},
        {"skin", 294, skin, true, true, false, false},
        {"clap", 296, Bytes(), true, true, true, true},
        {"device settings change", 261, Bytes(719, 0), true, false, false, false},
        {"device settings request", 259, Bytes(), true, true, true, true},
        {"chat", 257, Bytes(6, 0), true, true, true, true},
    };
    const uint16_t senders[] = {CHAIR, PRESENTER, ATTENDEE, STRANGER};
    for (const Row& row : rows)
    {
        // Whether each role in the senders order may send this row's type.
        const bool allowed[] = {row.bChair, row.bPresenter, row.bAttendee, row.bStranger};
        for (int i = 0; i < 4; i++)
        {
            // A media id of the user (camera 3) stands for the user.
            for (uint16_t wSender : {senders[i], (uint16_t)(senders[i] + 3)})
            {
                RecordingReceiver r;
                // This test calls Route directly, so the case's expected result and call fields
                // are not used; the next two lines do the checking.
                const Case c = {row.pszName, row.wCode, wSender, row.data, CDR_HANDLED, ""};
                const ConfDataResult res = Route(r, c);
                EXPECT_EQ(allowed[i] ? CDR_HANDLED : CDR_NOT_ALLOWED, res) << row.pszName << " from " << wSender;
                // An allowed order reaches the receiver exactly once, and a refused one never.
                EXPECT_EQ(allowed[i] ? 1u : 0u, r.calls.size()) << row.pszName << " from " << wSender;
            }
        }
    }
}

// Random lengths and bytes for every code, each message at the very end of a readable page followed by a
// page that cannot be read: any read past the message faults and ends the test program.
TEST(ConfDataRouterTest, FuzzNeverReadsOutsideTheMessage)
{
    SYSTEM_INFO si;
    GetSystemInfo(&si);
    const size_t nPage = si.dwPageSize;
    // With 4096-byte pages this is 81920 bytes, more than the longest 16-bit length of 65535.
    const size_t nData = 20 * nPage; // room for the largest payload (14065 bytes and more)
    uint8_t* pBase = (uint8_t*)VirtualAlloc(NULL, nData + nPage, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    ASSERT_TRUE(pBase != NULL);
    DWORD dwOld;
    // The page just after the data region is made unreadable, so a read at pEnd or beyond faults.
    ASSERT_TRUE(VirtualProtect(pBase + nData, nPage, PAGE_NOACCESS, &dwOld));
    uint8_t* pEnd = pBase + nData;
    // First in the handler order, so it runs before any other handler.
    PVOID pHandler = AddVectoredExceptionHandler(1, OnAccessViolation);

    // A fixed seed gives the same messages on every run, so a failure can be repeated.
    std::mt19937 rng(20261214);
    // The presenter appears only through a camera id (PRESENTER + 1).
    const uint16_t senders[] = {CHAIR, PRESENTER + 1, ATTENDEE, STRANGER};
    std::map<int, int> handled;
    // Codes 255 to 298 include the whole table (257 to 296) and two codes past each end.
    for (int nCode = 255; nCode <= 298; nCode++)
    {
        for (int i = 0; i < 400; i++)
        {
            // Mostly short messages, sometimes near the sizes the types need.
            size_t nLen;
            // Lengths 14060 to 14069 straddle the 14065-byte device parameter reply. The last kind
            // reaches the largest lengths the buffer allows.
            const int nPick = (int)(rng() % 4);
            if (nPick == 0)
                nLen = rng() % 16;
            else if (nPick == 1)
                nLen = rng() % 1100;
            else if (nPick == 2)
                nLen = 14060 + rng() % 10;
            else
                nLen = rng() % (nData < 65535 ? nData : 65535);
            // The message ends exactly at the guard page, so its last byte is the last readable
            // one.
            uint8_t* p = pEnd - nLen;
            for (size_t k = 0; k < nLen; k++)
                p[k] = (uint8_t)rng();
            // Some messages get plausible counts and texts.
            if (nLen > 0 && rng() % 3 == 0)
                p[0] = (uint8_t)(rng() % 3);
            RecordingReceiver r;
            // An empty message is passed as a null pointer with length 0.
            const ConfDataResult res = RouteConfData(r, (uint16_t)(rng() % 40), senders[rng() % 4], (uint16_t)nCode,
                                                     nLen ? p : NULL, (uint16_t)nLen);
            if (res == CDR_HANDLED)
                handled[nCode]++;
        }
    }
    // A null buffer with a length is treated as empty.
    RecordingReceiver r;
    // A null buffer with a length of 8, the exact size of a screen broadcast notice, is refused as
    // malformed instead of being read.
    EXPECT_EQ(CDR_MALFORMED, RouteConfData(r, 0, CHAIR, 264, NULL, 8));
    // The handler is removed and the pages freed only after the last message.
    RemoveVectoredExceptionHandler(pHandler);
    VirtualFree(pBase, 0, MEM_RELEASE);
    // The run reached the receivers, not only the checks.
    EXPECT_GT(handled[296], 0);
    EXPECT_GT(handled[277], 0);
}

TEST(ConfDataRouterTest, MediaShareNoticesComeOnlyFromTheSharer)
{
    struct Row
    {
        const char* pszCase;
        uint16_t wSender, wSharer; // wSharer: the share this client receives
        Bytes data;
        ConfDataResult expected;
    } rows[] = {
        {"start from the presenter naming itself", PRESENTER, 0, {1, 0, 16, 0, 9, 0, 0, 0}, CDR_HANDLED},
        {"restart from the presenter's camera id", PRESENTER + 2, 0, {2, 0, 16, 0, 9, 0, 0, 0}, CDR_HANDLED},
        {"start from the presenter naming another user", PRESENTER, 0, {1, 0, 24, 0, 9, 0, 0, 0}, CDR_NOT_ALLOWED},
        {"start from an attendee naming itself", ATTENDEE, 0, {1, 0, 24, 0, 9, 0, 0, 0}, CDR_NOT_ALLOWED},
        {"restart from an attendee naming the presenter", ATTENDEE, 0, {2, 0, 16, 0, 9, 0, 0, 0}, CDR_NOT_ALLOWED},
        {"start from the chair", CHAIR, 0, {1, 0, 8, 0, 9, 0, 0, 0}, CDR_NOT_ALLOWED},
        {"start from a stranger", STRANGER, 0, {1, 0, 200, 0, 9, 0, 0, 0}, CDR_NOT_ALLOWED},
        {"stop from the received sharer", PRESENTER, PRESENTER, Bytes(8, 0), CDR_HANDLED},
        {"stop from a sharer who lost the role", ATTENDEE, ATTENDEE, Bytes(8, 0), CDR_HANDLED},
        {"stop from another user", CHAIR, PRESENTER, Bytes(8, 0), CDR_NOT_ALLOWED},
        {"stop while nothing is received", PRESENTER, 0, Bytes(8, 0), CDR_NOT_ALLOWED},
        {"stop from a stranger claiming id 0", 0, 0, Bytes(8, 0), CDR_NOT_ALLOWED},
        {"an unknown kind from an attendee", ATTENDEE, 0, {7, 0, 24, 0, 9, 0, 0, 0}, CDR_NOT_ALLOWED},
    };
    for (const Row& row : rows)
    {
        RecordingReceiver r;
        // Sets the share this client receives for the row.
        r.wSharer = row.wSharer;
        const ConfDataResult res = RouteConfData(r, 0, row.wSender, 266, row.data.data(), (uint16_t)row.data.size());
        EXPECT_EQ(row.expected, res) << row.pszCase;
        EXPECT_EQ(row.expected == CDR_HANDLED ? 1u : 0u, r.calls.size()) << row.pszCase;
    }
}

TEST(ConfDataRouterTest, ScreenNoticesAndGrantsComeOnlyFromTheirSender)
{
    // The client views PRESENTER's broadcast unless a row says otherwise (wViewed).
    struct Row
    {
        const char* pszCase;
        uint16_t wCode, wSender, wViewed;
        Bytes data;
        ConfDataResult expected;
    } rows[] = {
        {"start from the presenter naming itself", 264, PRESENTER, 0, {1, 0, 16, 0, 9, 0, 0, 0}, CDR_HANDLED},
        {"start from the presenter's second camera id", 264, PRESENTER + 1, 0, {1, 0, 16, 0, 9, 0, 0, 0},
         CDR_HANDLED},
        {"start from the presenter naming another user", 264, PRESENTER, 0, {1, 0, 24, 0, 9, 0, 0, 0},
         CDR_NOT_ALLOWED},
        {"start from an attendee naming itself", 264, ATTENDEE, 0, {1, 0, 24, 0, 9, 0, 0, 0}, CDR_NOT_ALLOWED},
        {"start from the chair", 264, CHAIR, 0, {1, 0, 8, 0, 9, 0, 0, 0}, CDR_NOT_ALLOWED},
        {"start from a stranger", 264, STRANGER, 0, {1, 0, 200, 0, 9, 0, 0, 0}, CDR_NOT_ALLOWED},
        {"stop from the presenter", 264, PRESENTER, 0, Bytes(8, 0), CDR_HANDLED},
        {"stop from the viewed former presenter", 264, ATTENDEE, ATTENDEE, Bytes(8, 0), CDR_HANDLED},
        {"stop from an attendee not viewed", 264, ATTENDEE, PRESENTER, Bytes(8, 0), CDR_NOT_ALLOWED},
        {"stop from an attendee while nothing is viewed", 264, ATTENDEE, 0, Bytes(8, 0), CDR_NOT_ALLOWED},
        {"grant from the viewed user", 267, PRESENTER, PRESENTER, {1}, CDR_HANDLED},
        {"grant from another user", 267, CHAIR, PRESENTER, {1}, CDR_NOT_ALLOWED},
        {"grant while nothing is viewed", 267, PRESENTER, 0, {1}, CDR_NOT_ALLOWED},
        {"grant from a stranger claiming id 0", 267, 0, 0, {1}, CDR_NOT_ALLOWED},
    };
    for (const Row& row : rows)
    {
        RecordingReceiver r;
        // Sets the broadcast this client views for the row.
        r.wViewed = row.wViewed;
        const ConfDataResult res =
            RouteConfData(r, 0, row.wSender, row.wCode, row.data.data(), (uint16_t)row.data.size());
        EXPECT_EQ(row.expected, res) << row.pszCase;
        EXPECT_EQ(row.expected == CDR_HANDLED ? 1u : 0u, r.calls.size()) << row.pszCase;
    }
}
