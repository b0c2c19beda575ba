// The main frame's conference recording over the scripted room: the file's name and folder, the producers that
// get the sink and give it back, the screen recorder's rectangle, the records written, the size limit's second
// file, and the refusals.
#include <gtest/gtest.h>

#include <string.h>

#include <mutex>

#include "ConfLayoutRecord.h"
#include "DataMessage.h"
#include "DlgChat.h"
#include "DlgConfInfoBar.h"
#include "FakeGlasscastScreen.h"
#include "FakeSonoveilMedia.h"
#include "FrameFixture.h"
#include "MessagePump.h"
#include "RecordFilePath.h"
#include "RecordingFile.h"
#include "TapeforgeApi.h"
#include "TestFiles.h"
#include "TickSource.h"
#include "Vdlgbase.h"
#include "VideoLayout.h"

namespace
{
// Collects, in logged order, the media log entries that contain "SetRecorder"; a copy is returned,
// so a later MediaCalls().clear() leaves it intact.
std::vector<std::string> RecorderCalls()
{
    std::vector<std::string> calls;
    for (const std::string& s : MediaCalls())
        if (s.find("SetRecorder") != std::string::npos)
            calls.push_back(s);
    return calls;
}

// Keeps the screen log entries that begin with the nine characters "recorder "; compare(0, 9, ...)
// also treats a shorter entry as unequal, so it is skipped.
std::vector<std::string> ScreenRecorderCalls()
{
    std::vector<std::string> calls;
    for (const std::string& s : ScreenCalls())
        if (s.compare(0, 9, "recorder ") == 0)
            calls.push_back(s);
    return calls;
}

// Lists the names of plain files directly inside the folder, without recursion and in the order
// FindFirstFileA/FindNextFileA return them; a missing folder gives an empty list, so callers
// cannot tell "absent" from "empty".
std::vector<std::string> FilesIn(const std::string& strFolder)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA fd;
    // The "\\*" pattern matches every entry; "." and ".." carry the directory attribute and are
    // dropped with the subfolders.
    HANDLE h = FindFirstFileA((strFolder + "\\*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE)
        return names;
    do
        if ((fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
            names.push_back(fd.cFileName);
    while (FindNextFileA(h, &fd));
    // Reached only with a valid handle, because the INVALID_HANDLE_VALUE case returned above.
    FindClose(h);
    return names;
}

// The clock the frame reads while a test moves it.
DWORD g_dwNow = 0;
// Installed by NotedRecording through BaseSetTickSource, so every BaseGetTickCount the frame or
// NotingWriteData makes returns whatever g_dwNow the test last set.
DWORD TestTick()
{
    return g_dwNow;
}

// What the sink handed the writer: stream, flags, payload and the frame's clock at that moment.
struct WrittenRecord
{
    uint16_t wStream;
    uint32_t dwFlags;
    std::string strPayload;
    DWORD dwClock;
};
std::mutex g_writtenLock;
std::vector<WrittenRecord> g_written;

// Replaces pfnWriteData in g_notingApi: it notes the record under g_writtenLock, then forwards the
// same arguments to the real writer and returns its result. A NULL payload is noted as an empty
// string; dwClock is the test clock at the moment of the write.
int WINAPI NotingWriteData(void* hWriter, WORD wStreamID, DWORD dwFlags, const void* pData, WORD wLength)
{
    {
        std::lock_guard<std::mutex> lock(g_writtenLock);
        const std::string strPayload =
            pData != NULL ? std::string(static_cast<const char*>(pData), wLength) : std::string();
        g_written.push_back({wStreamID, dwFlags, strPayload, BaseGetTickCount()});
    }
    // The lock is released before forwarding, so the real write never runs while g_writtenLock is
    // held.
    return LoadTapeforgeApi()->pfnWriteData(hWriter, wStreamID, dwFlags, pData, wLength);
}

// Returns a copy of the noted records for one stream, in write order; the tests read stream 6, the
// layout records, and compare sizes before and after an action.
std::vector<WrittenRecord> WrittenTo(uint16_t wStream)
{
    std::lock_guard<std::mutex> lock(g_writtenLock);
    std::vector<WrittenRecord> out;
    for (const WrittenRecord& r : g_written)
        if (r.wStream == wStream)
            out.push_back(r);
    return out;
}

// A writer that never creates a file.
void* WINAPI RefuseCreate(const char*)
{
    // A NULL writer handle is how creation fails; the last test relies on this to make
    // StartRecordConf return FALSE.
    return NULL;
}
// Only the create entry is set; the other four are NULL. The last test expects the start to stop
// at the failed create, before any of them would be reached.
const TapeforgeApi kRefusingWriter = {RefuseCreate, NULL, NULL, NULL, NULL};

// The real writer's table with each record noted; it outlives every sink made on it.
TapeforgeApi g_notingApi = {};

// For one test: the frame reads the test's clock, and every new sink writes through the real writer with each
// record noted; both undone when the test ends.
class NotedRecording
{
public:
    // Sets the clock to dwStart and saves the previous tick source and writer table for the
    // destructor. If LoadTapeforgeApi yields NULL, the writer table is left as it was and Ready()
    // reports false. The noted records are cleared so each test sees only its own writes.
    explicit NotedRecording(DWORD dwStart)
    {
        g_dwNow = dwStart;
        m_pfnOldTick = BaseSetTickSource(TestTick);
        m_pOldApi = VMainFrame::s_pRecordWriterApi;
        if (const TapeforgeApi* pReal = LoadTapeforgeApi())
        {
            // Copying the whole table keeps every real entry except the write, which is then
            // pointed at NotingWriteData.
            g_notingApi = *pReal;
            g_notingApi.pfnWriteData = NotingWriteData;
            VMainFrame::s_pRecordWriterApi = &g_notingApi;
        }
        std::lock_guard<std::mutex> lock(g_writtenLock);
        g_written.clear();
    }
    // Restores the writer table and the tick source, but leaves g_notingApi and g_written as they
    // are, so a sink still holding the table keeps a valid pointer.
    ~NotedRecording()
    {
        VMainFrame::s_pRecordWriterApi = m_pOldApi;
        BaseSetTickSource(m_pfnOldTick);
    }
    // True only when the constructor installed the noting table; the tests assert this before
    // starting, because otherwise nothing would be noted.
    bool Ready() const { return VMainFrame::s_pRecordWriterApi == &g_notingApi; }

private:
    // The writer table in force before the constructor ran; the destructor puts it back.
    const TapeforgeApi* m_pOldApi;
    // The tick source in force before the constructor ran; the destructor puts it back.
    BaseTickFn m_pfnOldTick;
};
} // namespace

// The name is the cleaned conference name, then "_tq", then yyyymmddhhmmss, then ".vrf". For
// example, 2012-03-05 09:07:02 gives "20120305090702". The cases show that each '.', '\\' and ':'
// becomes '_' ("..\\x" gives "___x"), that "con" gets a leading '_', and that the empty name
// becomes "_".
TEST(FrameRecordTest, TheFileNameCarriesTheSafeConferenceNameAndTheTimeAndStaysInTheFolder)
{
    TempDir dir("record name");
    const std::string strFolder = dir.File("rec");
    ASSERT_TRUE(CreateDirectoryA(strFolder.c_str(), NULL));
    SYSTEMTIME st = {};
    st.wYear = 2012;
    st.wMonth = 3;
    st.wDay = 5;
    st.wHour = 9;
    st.wMinute = 7;
    st.wSecond = 2;
    const struct
    {
        const char* pszConf;
        const char* pszName;
    } cases[] = {
        {"Board", "Board_tq20120305090702.vrf"},
        {"..\\x", "___x_tq20120305090702.vrf"},
        {"a:b", "a_b_tq20120305090702.vrf"},
        {"con", "_con_tq20120305090702.vrf"},
        {"", "__tq20120305090702.vrf"},
    };
    // Each case checks both the bare name and the full path, which is the folder, a backslash and
    // the name.
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.pszName, std::string(MakeRecordFileName(c.pszConf, st))) << c.pszConf;
        CString strPath;
        ASSERT_TRUE(MakeRecordFilePath(strFolder.c_str(), MakeRecordFileName(c.pszConf, st), &strPath));
        EXPECT_EQ(strFolder + "\\" + c.pszName, std::string(strPath)) << c.pszConf;
    }
    // A relative folder is made absolute against the current directory, which is not changed.
    char szCurrent[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, szCurrent);
    CString strPath;
    // "sRec" has no drive or leading backslash, so it is resolved against the directory read just
    // before.
    ASSERT_TRUE(MakeRecordFilePath("sRec", "a.vrf", &strPath));
    EXPECT_EQ(std::string(szCurrent) + "\\sRec\\a.vrf", std::string(strPath));
    char szAfter[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, szAfter);
    EXPECT_STREQ(szCurrent, szAfter);
    // An existing recording is never overwritten: the next free number comes before the extension.
    ASSERT_TRUE(WriteWholeFile(strFolder + "\\Board_tq20120305090702.vrf", "x"));
    ASSERT_TRUE(WriteWholeFile(strFolder + "\\Board_tq20120305090702_2.vrf", "x"));
    ASSERT_TRUE(MakeRecordFilePath(strFolder.c_str(), MakeRecordFileName("Board", st), &strPath));
    EXPECT_EQ(strFolder + "\\Board_tq20120305090702_3.vrf", std::string(strPath));
    // A path over 259 characters is refused.
    EXPECT_FALSE(MakeRecordFilePath(strFolder.c_str(), CString('n', 250) + ".vrf", &strPath));
}

// The conference name is taken from the 64-byte szConfName field, with no trailing zero to rely
// on. Only the 64 'R's may reach the name, and never the 'M' or 'L' written into the fields the
// test fills after it.
TEST(FrameRecordTest, AConferenceNameThatFillsItsFieldNamesTheFileWithNothingThatFollowsIt)
{
    FrameRoom room("", kRoomScript);
    ASSERT_TRUE(room.Open());
    VMainFrame& frame = *room.m_pFrame;
    const std::string strFolder = room.m_dir.File("rec");
    frame.m_strRecordPath = strFolder.c_str();
    ConfLoginInfo* pInfo = frame.GetLoginInfo();
    ASSERT_NE(nullptr, pInfo);
    // A copy of the login info, so the test can restore it.
    const ConfLoginInfo kept = *pInfo;
    // The server's 64 bytes carry no terminating zero, and the bytes after them are not zero either.
    memset(pInfo->szConfName, 'R', sizeof(pInfo->szConfName));
    // Non-zero values in the following fields, so a read past the 64 bytes would show up as an 'M'
    // or 'L' in the name.
    pInfo->bConfMode = 'M';
    pInfo->bLocked = 'L';
    // Only the date is set, so the time part becomes "000000".
    SYSTEMTIME st = {};
    st.wYear = 2012;
    st.wMonth = 3;
    st.wDay = 5;
    char szPath[MAX_PATH];
    const BOOL bBuilt = frame.BuildRecordFilePathAt(st, szPath);
    *pInfo = kept;
    ASSERT_TRUE(bBuilt);
    EXPECT_EQ(strFolder + "\\" + std::string(64, 'R') + "_tq20120305000000.vrf", std::string(szPath));
}

// Each case varies the video device count at the start, the count the engine reports at the stop,
// and the main display. The recording sink goes to each non-null media object among the first
// eight, and later the same objects, in the same order, get NULL back. The screen recorder is
// started on the main display's rectangle and is then stopped and released.
TEST(FrameRecordTest, StartHandsTheSinkToTheOwnMediaObjectsAndStopTakesItBackFromExactlyThose)
{
    const struct
    {
        int nDevices;     // video devices at the start
        int nAtStop;      // the device count the engine reports at the stop
        // Case 1 uses video (2), case 2 documents (4) and case 3 media (8); bEmptyRect is true for
        // exactly the video and media cases.
        int nMainDisplay; // 2 video, 4 documents, 8 media
        bool bEmptyRect;
    } cases[] = {
        {1, 1, 2, true},
        {3, 1, 4, false},
        {10, 10, 8, true},
    };
    for (const auto& c : cases)
    {
        FrameRoom room("", kRoomScript, c.nDevices);
        const std::string strFolder = room.m_dir.File("rec");
        ASSERT_TRUE(room.Open());
        VMainFrame& frame = *room.m_pFrame;
        frame.m_strRecordPath = strFolder.c_str();
        frame.m_layout.bMainDisplay = (uint8_t)c.nMainDisplay;
        MediaCalls().clear();
        ScreenCalls().clear();
        ASSERT_TRUE(frame.StartRecordConf()) << c.nDevices;
        EXPECT_TRUE(frame.IsRecording());
        const std::vector<std::string> attached = RecorderCalls();
        int nExpected = 0;
        // At most eight slots are counted, so ten devices still expect at most eight attach calls.
        for (int i = 0; i < (c.nDevices < 8 ? c.nDevices : 8); i++)
            nExpected += frame.m_pMedia[i] != NULL;
        EXPECT_EQ((size_t)nExpected, attached.size()) << c.nDevices;
        for (const std::string& s : attached)
            EXPECT_NE(std::string::npos, s.find("SetRecorder 1 sink")) << s;
        const std::vector<std::string> screen = ScreenRecorderCalls();
        // Exactly two screen recorder entries after the start; the second is the Start with the
        // rectangle and the sink.
        ASSERT_EQ(2u, screen.size());
        if (c.bEmptyRect)
        {
            // An empty rectangle is one whose two corners are both the client origin mapped to
            // screen coordinates, so it prints the same x,y pair twice.
            POINT pt = {0, 0};
            ::ClientToScreen(frame.m_hWnd, &pt);
            EXPECT_EQ("recorder Start " + std::to_string(pt.x) + "," + std::to_string(pt.y) + "," +
                          std::to_string(pt.x) + "," + std::to_string(pt.y) + " sink",
                      screen[1]) << "main display " << c.nMainDisplay;
        }
        else
            EXPECT_EQ(std::string::npos, screen[1].find(" 0,0,0,0 ")) << screen[1];

        // The count reported at the stop is changed before stopping. In case {3, 1} the engine
        // then reports one device, yet all three objects that got the sink must give it back, so
        // the stop cannot recount the devices.
        FakeMediaEngine::s_nVideoDevices = c.nAtStop;
        MediaCalls().clear();
        frame.StopRecordConf();
        EXPECT_FALSE(frame.IsRecording());
        const std::vector<std::string> detached = RecorderCalls();
        ASSERT_EQ(attached.size(), detached.size()) << "exactly the objects that got the sink give it back";
        for (size_t i = 0; i < attached.size(); i++)
        {
            // The first word of each entry names the object, so the pairs must match one to one
            // and in order.
            EXPECT_EQ(attached[i].substr(0, attached[i].find(' ')), detached[i].substr(0, detached[i].find(' ')));
            EXPECT_NE(std::string::npos, detached[i].find("SetRecorder 0 null")) << detached[i];
        }
        const std::vector<std::string> screenAfter = ScreenRecorderCalls();
        // ScreenCalls was not cleared before the stop, so the start's entries come first; only the
        // last two are checked.
        EXPECT_EQ("recorder Stop", screenAfter[screenAfter.size() - 2]);
        EXPECT_EQ("recorder Released", screenAfter.back());
        const std::string strTrace = room.TraceText();
        // Each marker is searched from where the previous one was found, so the four trace lines
        // must appear in this order. After one miss, nAt is npos and every later search fails too.
        size_t nAt = 0;
        for (const char* psz : {"VMainFrame::StopRecordConf 1", "VMainFrame::StopRecordConf 2",
                                "VMainFrame::StopRecordConf 3", "VMainFrame::StopRecordConf 4"})
        {
            nAt = strTrace.find(psz, nAt);
            EXPECT_NE(std::string::npos, nAt) << psz;
        }
    }
}

// A recording's layout records, chat records and file header, traced through the real writer with
// every record noted. The test clock starts at 100000, so elapsed times below are offsets from it.
TEST(FrameRecordTest, ARecordingHoldsTheDescriptionTheStreamsTheLayoutsAndAChatLine)
{
    FrameRoom room("", kRoomScript);
    ASSERT_TRUE(room.Open());
    VMainFrame& frame = *room.m_pFrame;
    const std::string strFolder = room.m_dir.File("rec");
    frame.m_strRecordPath = strFolder.c_str();
    NotedRecording noted(100000);
    ASSERT_TRUE(noted.Ready());
    ASSERT_TRUE(frame.StartRecordConf());
    EXPECT_EQ(1, frame.m_pInfoBar->CountCalls("SetRecording 1"));
    // The timer's layout records: one when a second has passed since the last, counted from that one (a late
    // timer moves the following ones), however often the timer runs in between.
    const struct
    {
        DWORD dwElapsed; // since the start
        bool bRecord;
    } ticks[] = {
        {1, false},    {999, false},  {1000, true},  {1500, false}, {1999, false},
        {3100, true},  {4000, false}, {4099, false}, {4100, true},  {4100, false},
    };
    size_t nLayouts = WrittenTo(6).size();
    ASSERT_EQ(1u, nLayouts) << "the start writes the first layout record";
    for (const auto& t : ticks)
    {
        g_dwNow = 100000 + t.dwElapsed;
        frame.DoOnTime();
        const std::vector<WrittenRecord> layouts = WrittenTo(6);
        EXPECT_EQ(nLayouts + (t.bRecord ? 1 : 0), layouts.size()) << "at " << t.dwElapsed << " ms";
        nLayouts = layouts.size();
    }
    const std::vector<WrittenRecord> layoutWrites = WrittenTo(6);
    std::vector<DWORD> clocks;
    for (const WrittenRecord& r : layoutWrites)
    {
        // Clocks are stored relative to the start, giving {0, 1000, 3100, 4100} from the trace
        // above.
        clocks.push_back(r.dwClock - 100000);
        // Every layout record is written with flags 1 and the full CONF_LAYOUT_RECORD_BYTES
        // payload.
        EXPECT_EQ(1u, r.dwFlags);
        EXPECT_EQ((size_t)CONF_LAYOUT_RECORD_BYTES, r.strPayload.size());
    }
    EXPECT_EQ(std::vector<DWORD>({0, 1000, 3100, 4100}), clocks);
    // Recipient 0, a colour and the text; the send writes four stream-8 records checked after the
    // file is read back.
    CDlgChat& chat = *frame.m_pChat;
    chat.m_recipients.SetCurSel(0);
    chat.m_crText = RGB(10, 20, 30);
    chat.m_input.SetWindowText("hello there");
    chat.OnSend();
    CString strMark;
    // The info bar's mark shows up only as messages are handled, so messages are pumped until the
    // status text is non-empty.
    EXPECT_TRUE(PumpUntil([&] {
        frame.m_pInfoBar->GetDlgItemText(CDlgConfInfoBar::IDC_RECORD_STATUS, strMark);
        return !strMark.IsEmpty();
    })) << "the info bar's recording mark runs";
    frame.StopRecordConf();
    EXPECT_EQ(1, frame.m_pInfoBar->CountCalls("SetRecording 0"));
    frame.m_pInfoBar->GetDlgItemText(CDlgConfInfoBar::IDC_RECORD_STATUS, strMark);
    EXPECT_TRUE(strMark.IsEmpty()) << (LPCSTR)strMark;

    // Exactly one file for one start and stop.
    const std::vector<std::string> files = FilesIn(strFolder);
    ASSERT_EQ(1u, files.size());
    const RecordingFile file = ReadRecordingFile(strFolder + "\\" + files[0]);
    ASSERT_TRUE(file.bRead) << file.strError;
    // The header's values are checked against 6, 7 and "Board room".
    EXPECT_EQ(6u, file.dwLayoutVersion);
    EXPECT_EQ(7u, file.dwConfID);
    EXPECT_EQ("Board room", file.strConfName);
    EXPECT_EQ(std::string(256, '\0'), file.strHeader.substr(12, 256)) << "the four texts are empty";
    // The descriptions are compared byte for byte with the stored strings, in stream order.
    const char* const descs[] = {"\xd2\xf4\xc6\xb5\xc1\xf7", "\xca\xd3\xc6\xb5\xc1\xf7", "\xca\xfd\xbe\xdd\xc1\xf7",
                                 "\xc3\xfc\xc1\xee\xc1\xf7", "\xc3\xbd\xcc\xe5\xc1\xf7", "\xc1\xc4\xcc\xec\xc1\xf7"};
    // The streams come in the order 2, 3, 5, 6, 7, 8; there is no stream 4.
    const uint16_t ids[] = {2, 3, 5, 6, 7, 8};
    ASSERT_EQ(6u, file.streams.size());
    for (size_t i = 0; i < 6; i++)
    {
        EXPECT_EQ(ids[i], file.streams[i].wID);
        EXPECT_EQ(descs[i], file.streams[i].strDesc) << "stream " << ids[i];
    }
    ASSERT_FALSE(file.records.empty());
    // The header is followed by a layout record before anything else, which is what the later test
    // on producers depends on.
    EXPECT_EQ(6, file.records[0].wStreamID) << "the first data record is a layout record";
    EXPECT_EQ(1u, file.records[0].dwFlags);
    EXPECT_EQ((size_t)CONF_LAYOUT_RECORD_BYTES, file.records[0].strPayload.size());
    ConfLayoutRecord first;
    memcpy(&first, file.records[0].strPayload.data(), sizeof(first));
    EXPECT_EQ(frame.GetLayoutBlock().bMode, first.block.bMode);
    // Counts match the noted writes, so no layout record the sink accepted was lost on the way to
    // the file.
    EXPECT_EQ(layoutWrites.size(), file.Of(6).size()) << "every layout record the sink took is in the file";

    // The chat line becomes four records with flags 1 to 4. The second holds the colour's
    // components 10, 20 and 30 (0x0a, 0x14, 0x1e) and a zero byte; the fourth holds the text
    // alone.
    const std::vector<RecordingFile::Record> chat8 = file.Of(8);
    ASSERT_EQ(4u, chat8.size());
    for (uint32_t k = 0; k < 4; k++)
        EXPECT_EQ(k + 1, chat8[k].dwFlags);
    EXPECT_EQ(std::string("\x37\x37\x37\x00", 4), chat8[0].strPayload);
    EXPECT_EQ(std::string("\x0a\x14\x1e\x00", 4), chat8[1].strPayload);
    EXPECT_NE(std::string::npos, chat8[2].strPayload.find("me"));
    EXPECT_EQ("hello there", chat8[3].strPayload);
}

// The layout record starts with the layout block and is followed by a fixed slot for each window's
// title. Slot i begins at byte 96 + 70 * i and holds at most 69 characters plus a zero.
TEST(FrameRecordTest, TheLayoutRecordCarriesTheBlockAndEachVideoWindowsTitle)
{
    FrameRoom room("", kRoomScript);
    ASSERT_TRUE(room.Open());
    VMainFrame& frame = *room.m_pFrame;
    frame.Layout9(TRUE);
    // A 100-character title on window 3, longer than a slot can hold.
    frame.GetVideoWindow(3)->OnRecVideoDataMsg(std::string(100, 'x').c_str());
    // Exactly 69 characters on window 36, the most a slot takes.
    frame.GetVideoWindow(36)->OnRecVideoDataMsg(std::string(69, 'y').c_str());
    char record[CONF_LAYOUT_RECORD_BYTES];
    // Pre-filling with '?' makes any byte BuildLayoutRecord leaves unwritten show up in the
    // comparisons.
    memset(record, '?', sizeof(record));
    frame.BuildLayoutRecord(record);
    EXPECT_EQ(0, memcmp(&frame.GetLayoutBlock(), record, CONF_LAYOUT_BLOCK_BYTES));
    EXPECT_EQ(8, record[0]) << "the nine windows' mode";
    for (int i = 0; i < CONF_LAYOUT_SLOTS; i++)
        EXPECT_STREQ(frame.GetVideoWindow(i)->GetTitle().Left(69), record + 96 + 70 * i) << "window " << i;
    EXPECT_EQ(std::string(69, 'x'), std::string(record + 96 + 70 * 3)) << "a long title is cut";
    // 96 + 70 * 36 = 2616, window 36's slot; its zero lies at 2616 + 69 = 2685.
    EXPECT_EQ(std::string(69, 'y'), std::string(record + 2616));
    EXPECT_EQ(0, record[2616 + 69]);
}

// Each step either changes the layout locally or delivers a layout block as if from a member, then
// checks the records and the screen recorder calls that follow. The presenter's block is recorded
// as it stands once applied, while an attendee's block or a short block leaves nothing.
TEST(FrameRecordTest, ALayoutChangeAndAnAppliedPresenterBlockAreRecorded)
{
    // Chair-controlled; dave (40) presents, bob (24) attends.
    std::string strScript = kRoomScript;
    // 12 is the length of "login mode 0", so only the digit changes.
    strScript.replace(strScript.find("login mode 0"), 12, "login mode 1");
    strScript += "member 40 dave type=1 lead=2\n";
    FrameRoom room("", strScript);
    ASSERT_TRUE(room.Open());
    VMainFrame& frame = *room.m_pFrame;
    frame.ShowWindow(SW_SHOW);
    frame.m_bAVSLogin = TRUE;
    frame.Layout4(TRUE);
    frame.m_strRecordPath = room.m_dir.File("rec").c_str();
    NotedRecording noted(100000);
    ASSERT_TRUE(noted.Ready());
    ASSERT_TRUE(frame.StartRecordConf());

    // Sends the current block with one change applied, as DM_LAYOUT data from wSender; wLength can
    // be shorter than the block, which the last step uses.
    auto receive = [&frame](uint16_t wSender, void (*change)(ConfLayoutBlock&), uint16_t wLength) {
        ConfLayoutBlock block = frame.GetLayoutBlock();
        change(block);
        frame.OnConfData(0, wSender, DM_LAYOUT, reinterpret_cast<const uint8_t*>(&block), wLength);
    };
    const struct
    {
        const char* pszWhat;
        std::function<void()> act;
        bool bLayoutRecord; // layout records (2688 bytes) follow the new layout, the screen recorder moves
        bool bBlockRecord;  // the applied block (96 bytes) is the last record
    } steps[] = {
        {"the documents in the main display", [&] { frame.ShowMainDocuments(); }, true, false},
        {"the video in the main display", [&] { frame.ShowMainVideo(); }, true, false},
        {"nine windows", [&] { frame.Layout9(TRUE); }, true, false},
        {"the presenter's splitter",
         [&] { receive(40, [](ConfLayoutBlock& b) { b.wSplitter += 37; }, 96); }, false, true},
        {"the presenter's mode",
         [&] { receive(40, [](ConfLayoutBlock& b) { b.bMode = 1; }, 96); }, true, true},
        {"an attendee's mode",
         [&] { receive(24, [](ConfLayoutBlock& b) { b.bMode = 13; }, 96); }, false, false},
        {"a presenter's block one byte short",
         [&] { receive(40, [](ConfLayoutBlock& b) { b.bMode = 13; }, 95); }, false, false},
    };
    for (const auto& step : steps)
    {
        // The count before the step lets only this step's records be examined.
        const size_t nBefore = WrittenTo(6).size();
        ScreenCalls().clear();
        step.act();
        const std::vector<WrittenRecord> all = WrittenTo(6);
        const std::vector<WrittenRecord> written(all.begin() + nBefore, all.end());
        size_t nLayoutRecords = 0;
        for (size_t i = 0; i < written.size(); i++)
        {
            EXPECT_EQ(1u, written[i].dwFlags) << step.pszWhat;
            // When a block record is expected it is the last one written, after any layout
            // records.
            if (step.bBlockRecord && i + 1 == written.size())
            {
                ASSERT_EQ((size_t)CONF_LAYOUT_BLOCK_BYTES, written[i].strPayload.size()) << step.pszWhat;
                const ConfLayoutBlock& block = frame.GetLayoutBlock();
                EXPECT_EQ(0, memcmp(&block, written[i].strPayload.data(), sizeof(block)))
                    << step.pszWhat << ": the block as it stands after it was applied";
            }
            else
            {
                EXPECT_EQ((size_t)CONF_LAYOUT_RECORD_BYTES, written[i].strPayload.size()) << step.pszWhat;
                nLayoutRecords++;
            }
        }
        EXPECT_EQ(step.bLayoutRecord, nLayoutRecords > 0) << step.pszWhat;
        // Comparing the last layout record with one built now shows it reflects the layout after
        // the change. This is skipped when the block record comes last.
        if (nLayoutRecords > 0 && !step.bBlockRecord)
        {
            char record[CONF_LAYOUT_RECORD_BYTES];
            frame.BuildLayoutRecord(record);
            EXPECT_TRUE(std::string(record, sizeof(record)) == written.back().strPayload)
                << step.pszWhat << ": the window's layout record as it stands";
        }
        EXPECT_EQ(nLayoutRecords + (step.bBlockRecord ? 1 : 0), written.size()) << step.pszWhat;
        // The screen recorder is started again on the new main display's rectangle: the data area, or an
        // empty rectangle at the client origin while the main display shows video or media.
        const std::vector<std::string> moves = ScreenRecorderCalls();
        // The screen recorder is restarted once for each layout record written, and never when
        // none was.
        EXPECT_EQ(nLayoutRecords, moves.size()) << step.pszWhat;
        if (moves.empty())
            continue;
        RECT rc = {0, 0, 0, 0};
        const int nDisplay = frame.GetMainDisplay();
        // The data area is used for any other display; for video or media the rectangle stays
        // empty at the client origin.
        if (nDisplay != VideoLayout::DISPLAY_VIDEO && nDisplay != VideoLayout::DISPLAY_MEDIA)
            rc = frame.GetLayoutRect(VideoLayout::RECT_DATA);
        ::MapWindowPoints(frame.m_hWnd, NULL, reinterpret_cast<POINT*>(&rc), 2);
        EXPECT_EQ("recorder Start " + std::to_string(rc.left) + "," + std::to_string(rc.top) + "," +
                      std::to_string(rc.right) + "," + std::to_string(rc.bottom) + " sink",
                  moves.back())
            << step.pszWhat;
    }
    frame.StopRecordConf();
}

// Each case makes the own media object, the screen recorder or both write the moment they get the
// sink. Both files, before and after the message that starts a new file, must still open with the
// layout record.
TEST(FrameRecordTest, TheLayoutRecordLeadsEveryFileWhenASourceWritesTheMomentItGetsTheSink)
{
    // The player reads the layout from a file's first record: it must come before any producer's record, in
    // the first file and in the one the size limit starts.
    const struct
    {
        bool bMedia;  // the own media object writes a video record (stream 3) when it gets the sink
        bool bScreen; // the screen recorder writes a data record (stream 5) when it is started on the sink
    } cases[] = {{true, false}, {false, true}, {true, true}};
    for (const auto& c : cases)
    {
        const std::string strCase = std::string(c.bMedia ? "media" : "") + (c.bScreen ? " screen" : "");
        FrameRoom room("", kRoomScript);
        ASSERT_TRUE(room.Open());
        VMainFrame& frame = *room.m_pFrame;
        frame.m_strRecordPath = room.m_dir.File("rec").c_str();
        NotedRecording noted(100000);
        ASSERT_TRUE(noted.Ready());
        FakeSonoveilMedia::s_bWriteOnRecorder = c.bMedia;
        FakeGlasscastRecorder::s_bWriteAtStart = c.bScreen;
        // Only the result is kept here; the asserts wait until the flags are reset, so a failure
        // cannot leave them set for the next case.
        const bool bStarted = frame.StartRecordConf() != FALSE;
        const std::string strFirst = (LPCSTR)frame.m_strRecordFile;
        // After this message the frame records into a new file; strFirst and strSecond are
        // compared below to confirm it.
        frame.SendMessage(2029, 0, 0);
        const std::string strSecond = (LPCSTR)frame.m_strRecordFile;
        frame.StopRecordConf();
        FakeSonoveilMedia::s_bWriteOnRecorder = false;
        FakeGlasscastRecorder::s_bWriteAtStart = false;
        ASSERT_TRUE(bStarted) << strCase;
        ASSERT_NE(strFirst, strSecond) << strCase;
        for (const std::string& strPath : {strFirst, strSecond})
        {
            const RecordingFile file = ReadRecordingFile(strPath);
            ASSERT_TRUE(file.bRead) << strCase << ": " << file.strError;
            ASSERT_FALSE(file.records.empty()) << strCase;
            EXPECT_EQ(6, file.records[0].wStreamID) << strCase << ": " << strPath;
            EXPECT_EQ((size_t)CONF_LAYOUT_RECORD_BYTES, file.records[0].strPayload.size()) << strCase;
            // Each producer's records appear in both files, so each one is handed the new sink
            // again and writes at once into the second file.
            EXPECT_EQ(c.bMedia, !file.Of(3).empty()) << strCase << ": the source wrote into " << strPath;
            EXPECT_EQ(c.bScreen, !file.Of(5).empty()) << strCase << ": the source wrote into " << strPath;
        }
    }
}

// Every record is compared three ways: the writes noted at the sink, the file as parsed directly,
// and the file as played back through the reader library.
TEST(FrameRecordTest, TheReaderLibraryPlaysTheRecordingBackAsTheFrameWroteIt)
{
    FrameRoom room("", kRoomScript);
    ASSERT_TRUE(room.Open());
    VMainFrame& frame = *room.m_pFrame;
    frame.ShowWindow(SW_SHOW);
    frame.m_strRecordPath = room.m_dir.File("rec").c_str();
    NotedRecording noted(100000);
    ASSERT_TRUE(noted.Ready());
    ASSERT_TRUE(frame.StartRecordConf());
    frame.Layout9(TRUE);
    CDlgChat& chat = *frame.m_pChat;
    chat.m_recipients.SetCurSel(0);
    chat.m_crText = RGB(10, 20, 30);
    chat.m_input.SetWindowText("hello there");
    chat.OnSend();
    // Moving the clock one second ahead makes DoOnTime's one-second rule write a timed layout
    // record.
    g_dwNow += 1000;
    frame.DoOnTime();
    frame.StopRecordConf();

    const RecordingFile raw = ReadRecordingFile((LPCSTR)frame.m_strRecordFile);
    ASSERT_TRUE(raw.bRead) << raw.strError;
    const RecordingFile read = ReadRecordingWithReader((LPCSTR)frame.m_strRecordFile);
    ASSERT_TRUE(read.bRead) << read.strError;
    EXPECT_EQ(6u, read.dwLayoutVersion);
    EXPECT_EQ(7u, read.dwConfID);
    EXPECT_EQ("Board room", read.strConfName);
    ASSERT_EQ(raw.streams.size(), read.streams.size());
    for (size_t i = 0; i < read.streams.size(); i++)
    {
        EXPECT_EQ(raw.streams[i].wID, read.streams[i].wID) << "stream " << i;
        EXPECT_EQ(raw.streams[i].strDesc, read.streams[i].strDesc) << "stream " << i;
    }
    // Every record the sink handed the writer comes back, in the same order, with its flags and bytes.
    std::vector<WrittenRecord> written;
    {
        std::lock_guard<std::mutex> lock(g_writtenLock);
        written = g_written;
    }
    // Equal counts mean each noted write reached the file and nothing else was added.
    ASSERT_EQ(written.size(), read.records.size());
    ASSERT_EQ(raw.records.size(), read.records.size());
    for (size_t i = 0; i < read.records.size(); i++)
    {
        const RecordingFile::Record& r = read.records[i];
        EXPECT_EQ(written[i].wStream, r.wStreamID) << "record " << i;
        EXPECT_EQ(written[i].dwFlags, r.dwFlags) << "record " << i;
        EXPECT_TRUE(written[i].strPayload == r.strPayload) << "record " << i;
        // Times are compared with the direct parse, because the noted writes hold the frame's
        // clock and not the stored time.
        EXPECT_EQ(raw.records[i].dwTime, r.dwTime) << "record " << i;
    }
    // The first layout record, the new layout's, the chat line's four records, the timed layout record.
    std::vector<uint16_t> streams;
    // Consecutive records on the same stream collapse into one entry, so the start's record and
    // Layout9's record make the first 6, the chat line's four make the 8, and the timed record
    // makes the last 6.
    for (const RecordingFile::Record& r : read.records)
        if (streams.empty() || streams.back() != r.wStreamID)
            streams.push_back(r.wStreamID);
    EXPECT_EQ(std::vector<uint16_t>({6, 8, 6}), streams);
    const std::vector<RecordingFile::Record> chat8 = read.Of(8);
    ASSERT_EQ(4u, chat8.size());
    for (uint32_t k = 0; k < 4; k++)
        EXPECT_EQ(k + 1, chat8[k].dwFlags);
    EXPECT_EQ("hello there", chat8[3].strPayload);
    const std::vector<RecordingFile::Record> layouts = read.Of(6);
    ASSERT_GE(layouts.size(), 3u);
    ConfLayoutRecord last;
    ASSERT_EQ(sizeof(last), layouts.back().strPayload.size());
    memcpy(&last, layouts.back().strPayload.data(), sizeof(last));
    EXPECT_EQ(8, last.block.bMode) << "the nine windows' layout";
}

// A start while already recording returns TRUE and keeps the running file. The message then
// switches to a second file while recording continues. A stop with nothing recording still clears
// the info bar.
TEST(FrameRecordTest, TheSizeLimitStartsASecondCompleteFileWithoutTouchingTheButton)
{
    FrameRoom room("", kRoomScript);
    ASSERT_TRUE(room.Open());
    VMainFrame& frame = *room.m_pFrame;
    const std::string strFolder = room.m_dir.File("rec");
    frame.m_strRecordPath = strFolder.c_str();
    const size_t nTipsBefore = room.Tips().size();
    ASSERT_TRUE(frame.StartRecordConf());
    const std::string strFirst = (LPCSTR)frame.m_strRecordFile;
    // A second start while recording keeps the running file.
    EXPECT_TRUE(frame.StartRecordConf());
    EXPECT_EQ(strFirst, std::string(frame.m_strRecordFile));
    // Still a single file, so the second start created nothing.
    EXPECT_EQ(1u, FilesIn(strFolder).size());
    frame.SendMessage(2029, 0, 0);
    ASSERT_TRUE(frame.IsRecording());
    const std::string strSecond = (LPCSTR)frame.m_strRecordFile;
    EXPECT_NE(strFirst, strSecond);
    frame.StopRecordConf();
    EXPECT_EQ(2u, FilesIn(strFolder).size());
    for (const std::string& strPath : {strFirst, strSecond})
    {
        const RecordingFile file = ReadRecordingFile(strPath);
        ASSERT_TRUE(file.bRead) << strPath << ": " << file.strError;
        // The second file is complete by itself: six streams, and a layout record first.
        EXPECT_EQ(6u, file.streams.size()) << strPath;
        ASSERT_FALSE(file.records.empty()) << strPath;
        EXPECT_EQ(6, file.records[0].wStreamID) << strPath;
    }
    // Each start and each stop of a recording tells the user (the second start, while recording, does not).
    std::vector<std::string> tips = room.Tips();
    // The switch to the second file shows a stop tip and then a start tip, which makes four tips
    // in all.
    const std::vector<std::string> expected = {Lang("IDS_TOOLTIP_RECORD"), Lang("IDS_TOOLTIP_UNRECORD"),
                                               Lang("IDS_TOOLTIP_RECORD"), Lang("IDS_TOOLTIP_UNRECORD")};
    // Guards against empty strings, which would make the tip comparisons pass trivially.
    ASSERT_FALSE(expected[0].empty());
    ASSERT_EQ(nTipsBefore + expected.size(), tips.size());
    for (size_t i = 0; i < expected.size(); i++)
        EXPECT_EQ(expected[i], tips[nTipsBefore + i]) << "tip " << i;
    // A stop with nothing recorded still clears the info bar and shows no tip.
    const int nCleared = frame.m_pInfoBar->CountCalls("SetRecording 0");
    frame.StopRecordConf();
    EXPECT_EQ(nCleared + 1, frame.m_pInfoBar->CountCalls("SetRecording 0"));
    EXPECT_EQ(nTipsBefore + expected.size(), room.Tips().size());
}

// Three ways the start is refused: a folder that cannot be made, a path too long for the name, and
// a writer that creates no file. Each returns FALSE, leaves the frame not recording and adds
// exactly one prompt.
TEST(FrameRecordTest, AFolderThatCannotBeMadeOrAFileThatCannotBeCreatedIsShownAndNothingIsRecorded)
{
    FrameRoom room("", kRoomScript);
    ASSERT_TRUE(room.Open());
    VMainFrame& frame = *room.m_pFrame;
    // A folder inside a file cannot be made.
    const std::string strFile = room.m_dir.File("plain.txt");
    ASSERT_TRUE(WriteWholeFile(strFile, "x"));
    frame.m_strRecordPath = (strFile + "\\rec").c_str();
    EXPECT_FALSE(frame.StartRecordConf());
    EXPECT_FALSE(frame.IsRecording());
    ASSERT_EQ(1u, room.Prompts().size());
    EXPECT_EQ(Lang("IDS_MES47"), room.Prompts()[0]);
    // A folder whose path leaves no room for the name.
    const std::string strDeep = room.m_dir.File(std::string(200, 'd'));
    ASSERT_TRUE(CreateDirectoryA(strDeep.c_str(), NULL));
    frame.m_strRecordPath = strDeep.c_str();
    EXPECT_FALSE(frame.StartRecordConf());
    ASSERT_EQ(2u, room.Prompts().size());
    EXPECT_EQ(Lang("IDS_RECORDFILEFAILED"), room.Prompts()[1]);
    EXPECT_FALSE(frame.IsRecording());
    // A writer that cannot create the file: the same prompt, and no producer gets the sink.
    const TapeforgeApi* pOldApi = VMainFrame::s_pRecordWriterApi;
    VMainFrame::s_pRecordWriterApi = &kRefusingWriter;
    const std::string strFolder = room.m_dir.File("rec");
    frame.m_strRecordPath = strFolder.c_str();
    MediaCalls().clear();
    ScreenCalls().clear();
    const int nMarks = frame.m_pInfoBar->CountCalls("SetRecording 1");
    const size_t nTips = room.Tips().size();
    EXPECT_FALSE(frame.StartRecordConf());
    // Restored straight after the call, before any ASSERT could return and leave the refusing
    // table in place.
    VMainFrame::s_pRecordWriterApi = pOldApi;
    EXPECT_FALSE(frame.IsRecording());
    ASSERT_EQ(3u, room.Prompts().size());
    EXPECT_EQ(Lang("IDS_RECORDFILEFAILED"), room.Prompts()[2]);
    // Neither the media objects nor the screen recorder were called, so no producer was given the
    // sink.
    EXPECT_TRUE(RecorderCalls().empty());
    EXPECT_TRUE(ScreenRecorderCalls().empty());
    EXPECT_EQ(nMarks, frame.m_pInfoBar->CountCalls("SetRecording 1"));
    EXPECT_EQ(nTips, room.Tips().size());
    // FilesIn is also empty for a missing folder, so this holds whether or not "rec" was created.
    EXPECT_TRUE(FilesIn(strFolder).empty());
}
