// The presenter's layout as plain functions: which steps a received block takes and what each copies, how
// the video windows follow the presenter's list (swaps, videos stopped and asked for), where a new video
// goes, the splitter's scaling, the ids a presenter leaves out, and the band a resize repaints.
#include <gtest/gtest.h>

#include <string.h>
#include <map>
#include <string>
#include <vector>
#include "LayoutSync.h"
#include "VideoLayout.h"

using namespace LayoutSync;

namespace
{
// The target records the steps in order, with the fields of the current block each step sees.
class RecordingTarget : public ILayoutTarget
{
public:
    // m_current is a reference to the caller's current block, so each step reads the fields
    // ApplyBlock has already copied by the time it calls that step; the target must not outlive
    // that block.
    explicit RecordingTarget(const ConfLayoutBlock& current) : m_current(current) {}
    void ApplyFullScreenFlag() override
    {
        // Both mode and main display are recorded, so the "16 windows" case can show that the
        // display was copied along with the mode before this one step ran.
        m_steps.push_back("fullscreen mode=" + std::to_string(m_current.bMode) +
                          " display=" + std::to_string(m_current.bMainDisplay));
    }
    void ApplyMainDisplay() override
    {
        m_steps.push_back("display " + std::to_string(m_current.bMainDisplay) + " chat=" +
                          std::to_string(m_current.bChatHidden));
    }
    void ApplyVideos() override { m_steps.push_back("videos"); }
    void ApplySplitter() override
    {
        // The splitter and its reference height are read from the current block at call time; in
        // the mode 5 case the test expects 0 here although the received block carried 400.
        m_steps.push_back("splitter " + std::to_string(m_current.wSplitter) + " ref=" +
                          std::to_string(m_current.wRefHeight));
    }
    void ApplyFullScreenVideo(uint16_t wMediaID) override
    {
        m_steps.push_back("video-fullscreen " + std::to_string(wMediaID));
    }
    std::string Steps() const
    {
        std::string s;
        // The steps are joined with "; ", and an empty string means no step, which is what the
        // cases that are not taken, and the area-size case, expect.
        for (const std::string& step : m_steps)
            s += (s.empty() ? "" : "; ") + step;
        return s;
    }

private:
    const ConfLayoutBlock& m_current;
    std::vector<std::string> m_steps;
};

// The whole block is zeroed first because the tests compare blocks byte by byte with memcmp, so
// padding and unset fields must match. It starts in mode 2, display 2, splitter 500 at reference
// height 768, with ids 16 and 24 in slots 0 and 1.
ConfLayoutBlock StartBlock()
{
    ConfLayoutBlock b;
    memset(&b, 0, sizeof(b));
    b.bMode = 2;
    b.bMainDisplay = 2;
    b.bPanelFlags = 3;
    b.wRefHeight = 768;
    b.wSplitter = 500;
    b.wMediaIds[0] = 16;
    b.wMediaIds[1] = 24;
    b.wAreaWidth = 795;
    b.wAreaHeight = 593;
    return b;
}

// The video windows of a test: what each shows, and the current list the main window keeps beside them.
class FakeSlots : public IVideoSlots
{
public:
    // m_shown is what each window shows. pCurrent is the caller's list, which Swap and
    // Receive(off) update alongside, so ApplyPresenterVideos sees its own changes in it. Keys of
    // shown must lie in 0..SLOTS-1.
    FakeSlots(const std::map<int, uint16_t>& shown, uint16_t* pCurrent) : m_pCurrent(pCurrent)
    {
        memset(m_shown, 0, sizeof(m_shown));
        for (const auto& s : shown)
            m_shown[s.first] = s.second;
    }
    // nSlot must lie in 0..SLOTS-1; an empty window reports 0.
    uint16_t ShownId(int nSlot) override { return m_shown[nSlot]; }
    // The call is recorded, the two shown ids are exchanged, and both are copied into the current
    // list. For "two videos exchanged", 0:16 1:24 becomes 0:24 1:16, matching the presenter.
    void Swap(int a, int b) override
    {
        m_calls.push_back("swap " + std::to_string(a) + " " + std::to_string(b));
        std::swap(m_shown[a], m_shown[b]);
        m_pCurrent[a] = m_shown[a];
        m_pCurrent[b] = m_shown[b];
    }
    // Turning a video on is only recorded: it is not shown until it arrives, so "a video this
    // client lacks" ends at "0:16" even though 32 was requested. Turning one off clears every
    // window showing that id, in both the shown and the current list.
    void Receive(uint16_t wMediaID, bool bOn) override
    {
        m_calls.push_back("recv " + std::to_string(wMediaID) + " " + (bOn ? "1" : "0"));
        if (bOn)
            return; // arrives later
        for (int i = 0; i < SLOTS; i++)
            if (m_shown[i] == wMediaID)
            {
                m_shown[i] = 0;
                m_pCurrent[i] = 0;
            }
    }
    std::string Calls() const
    {
        std::string s;
        for (const std::string& c : m_calls)
            s += (s.empty() ? "" : "; ") + c;
        return s;
    }
    // Only windows with a non-zero id appear, so an emptied window drops out of the expected
    // string.
    std::map<int, uint16_t> Shown() const
    {
        std::map<int, uint16_t> m;
        for (int i = 0; i < SLOTS; i++)
            if (m_shown[i] != 0)
                m[i] = m_shown[i];
        return m;
    }

private:
    uint16_t m_shown[SLOTS];
    uint16_t* m_pCurrent;
    std::vector<std::string> m_calls;
};

// std::map keeps its keys sorted, so the pairs come out in slot order: {1:24, 0:16} gives "0:16
// 1:24".
std::string Str(const std::map<int, uint16_t>& m)
{
    std::string s;
    for (const auto& e : m)
        s += (s.empty() ? "" : " ") + std::to_string(e.first) + ":" + std::to_string(e.second);
    return s;
}

// All SLOTS entries are zeroed before the listed ones are set; 0 marks an empty slot.
void Fill(uint16_t ids[SLOTS], const std::map<int, uint16_t>& m)
{
    memset(ids, 0, SLOTS * sizeof(uint16_t));
    for (const auto& e : m)
        ids[e.first] = e.second;
}
} // namespace

TEST(LayoutSyncTest, AReceivedBlockTakesItsStepsInOrder)
{
    // nLength is the byte count handed to ApplyBlock, bTaken its expected result and pszSteps the
    // expected record of the target's calls.
    const struct
    {
        const char* pszName;
        void (*change)(ConfLayoutBlock& b);
        size_t nLength;
        bool bTaken;
        const char* pszSteps;
    } cases[] = {
        {"95 bytes", [](ConfLayoutBlock& b) { b.bMode = 9; }, 95, false, ""},
        {"97 bytes", [](ConfLayoutBlock& b) { b.bMode = 9; }, 97, false, ""},
        {"the current block", [](ConfLayoutBlock&) {}, 96, false, ""},
        {"a mode no layout has", [](ConfLayoutBlock& b) { b.bMode = 14; }, 96, false, ""},
        {"16 windows: the mode and the main display with it",
         [](ConfLayoutBlock& b) {
             b.bMode = 9;
             b.bMainDisplay = 4;
         },
         96, true, "fullscreen mode=9 display=4"},
        {"full screen", [](ConfLayoutBlock& b) { b.dwFullScreen = 1; }, 96, true, "fullscreen mode=2 display=2"},
        {"panel flags", [](ConfLayoutBlock& b) { b.bPanelFlags = 1; }, 96, true, "fullscreen mode=2 display=2"},
        {"main display alone", [](ConfLayoutBlock& b) { b.bMainDisplay = 16; }, 96, true, "display 16 chat=0"},
        {"chat hidden alone", [](ConfLayoutBlock& b) { b.bChatHidden = 1; }, 96, true, "display 2 chat=1"},
        {"videos", [](ConfLayoutBlock& b) { std::swap(b.wMediaIds[0], b.wMediaIds[1]); }, 96, true, "videos"},
        {"splitter in mode 2", [](ConfLayoutBlock& b) { b.wSplitter = 400; b.wRefHeight = 1024; }, 96, true,
         "splitter 400 ref=1024"},
        {"splitter in mode 5 is cleared",
         [](ConfLayoutBlock& b) {
             // Mode 5 clears the splitter: the step runs after the mode step but sees 0 at the
             // unchanged reference height 768.
             b.bMode = 5;
             b.wSplitter = 400;
         },
         96, true, "fullscreen mode=5 display=2; splitter 0 ref=768"},
        {"a video full screen", [](ConfLayoutBlock& b) { b.wFullScreenMedia = 24; }, 96, true, "video-fullscreen 24"},
        {"area size alone", [](ConfLayoutBlock& b) { b.wAreaWidth = 1000; }, 96, true, ""},
        {"all at once",
         [](ConfLayoutBlock& b) {
             // This case changes everything at once and fixes the order of the steps: the
             // full-screen flag, videos, splitter, then the full-screen video.
             b.bMode = 7;
             b.bMainDisplay = 4;
             b.wMediaIds[5] = 32;
             b.wSplitter = 300;
             b.wFullScreenMedia = 32;
         },
         96, true, "fullscreen mode=7 display=4; videos; splitter 300 ref=768; video-fullscreen 32"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        // current and block both start from StartBlock, so only the case's change differs.
        // received starts zeroed, so the test can tell whether ApplyBlock wrote to it.
        ConfLayoutBlock current = StartBlock(), received, block = StartBlock();
        memset(&received, 0, sizeof(received));
        c.change(block);
        // The block is copied into a zeroed 100-byte buffer, so passing 95 or 97 bytes still
        // points at readable memory. The cases take a block only at exactly 96 bytes.
        uint8_t bytes[100];
        memset(bytes, 0, sizeof(bytes));
        memcpy(bytes, &block, sizeof(block));
        RecordingTarget target(current);
        EXPECT_EQ(c.bTaken, ApplyBlock(current, received, bytes, c.nLength, target));
        EXPECT_EQ(c.pszSteps, target.Steps());
        // The whole received block is expected to be copied only in the cases whose steps include
        // "videos"; in every other case it must stay all zero.
        const bool bVideos = std::string(c.pszSteps).find("videos") != std::string::npos;
        ConfLayoutBlock zero;
        memset(&zero, 0, sizeof(zero));
        EXPECT_EQ(0, memcmp(bVideos ? &block : &zero, &received, sizeof(received))) << "the received block";
        // A taken block leaves its mode, main display, chat flag and full-screen media in the
        // current block, even when it takes no step, as with "area size alone".
        if (c.bTaken)
        {
            EXPECT_EQ(block.bMode, current.bMode);
            EXPECT_EQ(block.bMainDisplay, current.bMainDisplay);
            EXPECT_EQ(block.bChatHidden, current.bChatHidden);
            EXPECT_EQ(block.wFullScreenMedia, current.wFullScreenMedia);
        }
    }
    // A null block is not taken.
    ConfLayoutBlock current = StartBlock(), received = StartBlock();
    RecordingTarget target(current);
    // A null buffer is refused even with the right length of 96.
    EXPECT_FALSE(ApplyBlock(current, received, nullptr, 96, target));
}

TEST(LayoutSyncTest, TheVideoWindowsFollowThePresentersList)
{
    const uint16_t A = 16, B = 24, C = 32, D = 40;
    // For "three turned round", swap 0 2 turns 0:A 1:B 2:C into 0:C 1:B 2:A, then swap 1 2 gives
    // 0:C 1:A 2:B, the presenter's order.
    const struct
    {
        const char* pszName;
        std::map<int, uint16_t> shown;
        // The last case gives a current list without window 2, so the test covers a window showing
        // an id the list does not hold; it is turned off.
        std::map<int, uint16_t> current; // empty: as shown
        std::map<int, uint16_t> presenter;
        const char* pszCalls;
        const char* pszShownAfter;
    } cases[] = {
        {"the same list", {{0, A}, {1, B}}, {}, {{0, A}, {1, B}}, "", "0:16 1:24"},
        {"two videos exchanged", {{0, A}, {1, B}}, {}, {{0, B}, {1, A}}, "swap 0 1", "0:24 1:16"},
        {"three turned round", {{0, A}, {1, B}, {2, C}}, {}, {{0, C}, {1, A}, {2, B}}, "swap 0 2; swap 1 2",
         "0:32 1:16 2:24"},
        {"a video moved to an empty cell", {{0, A}, {1, B}}, {}, {{0, A}, {5, B}}, "swap 1 5", "0:16 5:24"},
        {"a video this client lacks", {{0, A}, {1, B}}, {}, {{0, A}, {1, C}}, "recv 24 0; recv 32 1", "0:16"},
        {"a video the presenter lacks", {{0, A}, {1, B}}, {}, {{0, A}}, "recv 24 0", "0:16"},
        {"into an empty slot", {{0, A}}, {}, {{0, A}, {3, C}}, "recv 32 1", "0:16"},
        {"a window the list does not know", {{0, A}, {2, D}}, {{0, A}}, {{0, A}}, "recv 40 0", "0:16"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        uint16_t current[SLOTS], presenter[SLOTS];
        Fill(current, c.current.empty() ? c.shown : c.current);
        Fill(presenter, c.presenter);
        FakeSlots slots(c.shown, current);
        ApplyPresenterVideos(slots, current, presenter);
        EXPECT_EQ(c.pszCalls, slots.Calls());
        EXPECT_EQ(c.pszShownAfter, Str(slots.Shown()));
        // In every case the current list ends equal to the presenter's, including ids asked for
        // but not yet shown, so it follows the presenter rather than the windows.
        EXPECT_EQ(0, memcmp(presenter, current, sizeof(current))) << "the current list is the presenter's";
    }
}

TEST(LayoutSyncTest, SlotsAreFoundByWhatTheWindowsShowAndByTheReceivedList)
{
    uint16_t current[SLOTS];
    Fill(current, {});
    FakeSlots slots({{0, 16}, {3, 24}, {7, 24}}, current);
    // The search starts at the given slot: id 24 is in windows 3 and 7, so a start of 4 finds 7
    // and a start of 8 finds none.
    EXPECT_EQ(3, FindVideoSlot(slots, 0, 24));
    EXPECT_EQ(7, FindVideoSlot(slots, 4, 24));
    EXPECT_EQ(-1, FindVideoSlot(slots, 8, 24));
    EXPECT_EQ(-1, FindVideoSlot(slots, 0, 32));
    EXPECT_EQ(-1, FindVideoSlot(slots, 0, 0)) << "an empty window is no video";
    uint16_t received[SLOTS];
    Fill(received, {{2, 16}, {36, 24}});
    EXPECT_EQ(2, FindReceivedSlot(received, 16));
    // Index 36 is found, so the search of the received list reaches its last entry.
    EXPECT_EQ(36, FindReceivedSlot(received, 24));
    EXPECT_EQ(-1, FindReceivedSlot(received, 32));
    EXPECT_EQ(-1, FindReceivedSlot(received, 0));
}

// The cases give the order of choice: a window already showing the id wins (4, though the
// presenter's list says 2), then the presenter's cell if it is empty, then the first empty window
// (1, since 0 is busy). Media id 0 is never placed.
TEST(LayoutSyncTest, ANewVideoTakesThePresentersCellWhenItIsFree)
{
    const struct
    {
        const char* pszName;
        std::map<int, uint16_t> shown;
        std::map<int, uint16_t> preferred; // empty: no presenter's list
        uint16_t wMediaID;
        int nSlot;
    } cases[] = {
        {"first free without a list", {{0, 16}}, {}, 24, 1},
        {"the window that shows it", {{0, 16}, {4, 24}}, {{2, 24}}, 24, 4},
        {"the presenter's cell", {{0, 16}}, {{5, 24}}, 24, 5},
        {"the presenter's cell is taken", {{0, 16}, {5, 32}}, {{5, 24}}, 24, 1},
        {"not in the presenter's list", {{0, 16}}, {{5, 24}}, 40, 1},
        {"media id 0", {}, {}, 0, -1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        uint16_t shown[SLOTS], preferred[SLOTS];
        Fill(shown, c.shown);
        Fill(preferred, c.preferred);
        EXPECT_EQ(c.nSlot, ChooseAttachSlot(shown, c.preferred.empty() ? nullptr : preferred, c.wMediaID));
    }
    // Each slot gets a distinct non-zero id from 100 upward, so no window is empty and none shows
    // 24.
    uint16_t full[SLOTS];
    for (int i = 0; i < SLOTS; i++)
        full[i] = (uint16_t)(100 + i);
    EXPECT_EQ(-1, ChooseAttachSlot(full, nullptr, 24)) << "all 37 busy";
}

// The chat top is the splitter scaled by screen height over reference height: 500·768/1024 = 375
// and 600·1024/768 = 800. A reference height of 0 keeps the splitter as it is (500). A splitter or
// screen height of 0 moves nothing.
TEST(LayoutSyncTest, TheSplitterScalesToTheOwnScreen)
{
    const struct
    {
        int nSplitter, nRef, nScreen;
        bool bMoves;
        int nChatTop;
    } cases[] = {
        {500, 768, 768, true, 500},  {500, 1024, 768, true, 375}, {600, 768, 1024, true, 800},
        {500, 0, 768, true, 500},    {0, 768, 768, false, 0},     {500, 0, 0, false, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.nSplitter) + " " + std::to_string(c.nRef) + " " + std::to_string(c.nScreen));
        // The place is preset to -1 and checked only when ScaleSplitter reports a move; the data
        // area then ends one pixel above the chat top.
        SplitterPlace place = {-1, -1};
        ASSERT_EQ(c.bMoves, ScaleSplitter(c.nSplitter, c.nRef, c.nScreen, place));
        if (c.bMoves)
        {
            EXPECT_EQ(c.nChatTop, place.nChatTop);
            EXPECT_EQ(c.nChatTop - 1, place.nDataBottom);
        }
    }
}

TEST(LayoutSyncTest, IdsNobodyReceivesAreLeftOut)
{
    uint16_t ids[SLOTS];
    Fill(ids, {{0, 16}, {1, 24}, {4, 33}});
    // The predicate returns false only for 24, and only 24 is cleared. 33 stays at index 4, so the
    // other ids keep their places and nothing is moved up.
    ClearUnreceivedIds(ids, [](uint16_t w) { return w != 24; });
    uint16_t expected[SLOTS];
    Fill(expected, {{0, 16}, {4, 33}});
    EXPECT_EQ(0, memcmp(expected, ids, sizeof(ids)));
}

TEST(LayoutSyncTest, AResizeRepaintsTheChatAreaBelowTheDataArea)
{
    using namespace VideoLayout;
    const struct
    {
        int nMode;
        bool bChatHidden;
    } cases[] = {{MODE_1PLUS4, false}, {MODE_1PLUS4, true}, {MODE_TRAINING, false}, {MODE_TRAINING, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.nMode) + (c.bChatHidden ? " hidden" : ""));
        // The input is the client size 1000×700, margins top 81, bottom 26, audio 42, left 205 and
        // chat 210, then the mode, the chat-hidden flag and the tile count.
        LayoutInput in = {1000, 700, {81, 26, 42, 205, 210}, c.nMode, c.bChatHidden, 1};
        LayoutGeometry geo;
        ASSERT_TRUE(ComputeLayout(in, geo));
        // In 1+4 and training modes, whether the chat is hidden or not, the band spans the data
        // area's width and the chat area's height, and starts no higher than two pixels above the
        // data area's bottom.
        const RECT rc = ChatAreaBelowData(c.nMode, geo.rc[RECT_DATA], geo.rc[RECT_CHAT]);
        EXPECT_EQ(geo.rc[RECT_DATA].left, rc.left);
        EXPECT_EQ(geo.rc[RECT_DATA].right, rc.right);
        EXPECT_EQ(geo.rc[RECT_CHAT].top, rc.top);
        EXPECT_EQ(geo.rc[RECT_CHAT].bottom, rc.bottom);
        EXPECT_LE(geo.rc[RECT_DATA].bottom - 2, rc.top) << "below the data area";
    }
    // Chat in the left column (any other mode): nothing below the data area.
    LayoutInput in = {1000, 700, {81, 26, 42, 205, 210}, 9, false, 0};
    LayoutGeometry geo;
    ASSERT_TRUE(ComputeLayout(in, geo));
    const RECT rc = ChatAreaBelowData(9, geo.rc[RECT_DATA], geo.rc[RECT_CHAT]);
    EXPECT_TRUE(IsRectEmpty(&rc));
}

TEST(LayoutSyncTest, AFollowerAppliesARecordedBlockAsItAppliesTheLiveOne)
{
    // Each presenter block, once as the live message's payload and once as the head of a layout record with
    // titles (as a player replays it): the follower ends in the same layout after the same steps.
    struct Case
    {
        const char* pszName;
        void (*change)(ConfLayoutBlock&);
    } cases[] = {
        {"mode", [](ConfLayoutBlock& b) { b.bMode = 7; }},
        {"display", [](ConfLayoutBlock& b) { b.bMainDisplay = 4; }},
        {"videos", [](ConfLayoutBlock& b) { b.wMediaIds[3] = 41; }},
        {"splitter", [](ConfLayoutBlock& b) { b.wSplitter = 600; b.wRefHeight = 1000; }},
        {"full-screen video", [](ConfLayoutBlock& b) { b.wFullScreenMedia = 17; }},
    };
    for (const Case& c : cases)
    {
        ConfLayoutBlock presenter = StartBlock();
        c.change(presenter);
        const char* titles[CONF_LAYOUT_SLOTS];
        // Every slot gets the same long title, so the bytes after the record's head are full of
        // text that must not change what ApplyBlock reads.
        for (const char*& p : titles)
            p = "a title long enough to be cut at sixty-nine bytes of its seventy-byte field";
        ConfLayoutRecord record;
        BuildConfLayoutRecord(presenter, titles, record);

        // Both followers start from StartBlock for their current and received blocks, so any
        // difference can come only from the bytes they are given.
        ConfLayoutBlock liveCurrent = StartBlock(), liveReceived = StartBlock();
        RecordingTarget liveTarget(liveCurrent);
        const bool bLive = ApplyBlock(liveCurrent, liveReceived, reinterpret_cast<const uint8_t*>(&presenter),
                                      sizeof(presenter), liveTarget);
        ConfLayoutBlock recCurrent = StartBlock(), recReceived = StartBlock();
        RecordingTarget recTarget(recCurrent);
        // Only CONF_LAYOUT_BLOCK_BYTES of the record are passed, so the record's head must have
        // the same layout as a live block for the steps and the copied blocks to match.
        const bool bRecorded = ApplyBlock(recCurrent, recReceived, reinterpret_cast<const uint8_t*>(&record),
                                          CONF_LAYOUT_BLOCK_BYTES, recTarget);
        EXPECT_TRUE(bLive) << c.pszName;
        EXPECT_EQ(bLive, bRecorded) << c.pszName;
        EXPECT_EQ(liveTarget.Steps(), recTarget.Steps()) << c.pszName;
        // Both the current and the received blocks are compared byte by byte, so every copied
        // field, not only the recorded steps, must agree.
        EXPECT_EQ(0, memcmp(&liveCurrent, &recCurrent, sizeof(liveCurrent))) << c.pszName;
        EXPECT_EQ(0, memcmp(&liveReceived, &recReceived, sizeof(liveReceived))) << c.pszName;
    }
}
