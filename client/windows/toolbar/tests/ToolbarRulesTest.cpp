// Tables of the toolbar's rules: layout over the width, enables over the own state and options, captions
// and latches, and the choices of the presenter, share, exit-group and maximise buttons.
#include "ToolbarRules.h"

#include <gtest/gtest.h>

#include <string>

TEST(ToolbarRulesTest, LayoutOverTheWidth)
{
    // Widths of close, maximise and minimise. Each button is placed its width plus 2 pixels
    // further left than the previous one, starting from the right edge.
    const int windowButtons[3] = {20, 24, 40};
    struct Row
    {
        // nGap and nButtonWidth are the expected values for seven buttons; nFirstLeft is the left
        // edge of the first one.
        int nWidth, nGap, nButtonWidth, nFirstLeft;
    } rows[] = {
        {1280, 10, 106, 239}, // (1280 - 742 - 60) / 2
        {1279, 0, 106, 268},  // (1279 - 742) / 2
        {1500, 10, 106, 349},
        {892, 0, 106, 150},   // 75 raised to 150
        {891, 0, 105, 150},   // (891 - 150) / 7
        {600, 0, 64, 150},
    };
    // Example: at 1280, seven 106-pixel buttons take 742 and six 10-pixel gaps take 60, which
    // centres them at 239. At 1279 the gap drops to 0. Below 892, width falls to (width - 150) /
    // 7, rounded down: 105 at 891, 64 at 600. The first left never drops below 150.
    for (const Row& r : rows)
    {
        // The second argument, 248, also sets the menu bar position: nMenuBarX is width - 248 -
        // 112.
        ToolbarLayout layout = CToolbarRules::Layout(r.nWidth, 248, windowButtons);
        EXPECT_EQ(r.nGap, layout.nGap) << r.nWidth;
        EXPECT_EQ(r.nButtonWidth, layout.nButtonWidth) << r.nWidth;
        EXPECT_EQ(r.nFirstLeft, layout.nLeft[0]) << r.nWidth;
        // Each button's left edge is the previous one plus width plus gap, so spacing stays even.
        for (int i = 1; i < 7; i++)
            EXPECT_EQ(layout.nLeft[i - 1] + r.nButtonWidth + r.nGap, layout.nLeft[i]) << r.nWidth << " " << i;
        EXPECT_EQ(r.nWidth - 248 - 112, layout.nMenuBarX) << r.nWidth;
        // Close, maximise, minimise from the right, 2 pixels apart.
        EXPECT_EQ(r.nWidth - 22, layout.nWindowButtonX[0]);
        EXPECT_EQ(r.nWidth - 22 - 26, layout.nWindowButtonX[1]);
        EXPECT_EQ(r.nWidth - 22 - 26 - 42, layout.nWindowButtonX[2]);
    }
    // A window button that does not exist takes no room.
    const int missingMaximize[3] = {20, 0, 40};
    // A maximise width of 0 removes its 26 pixels, putting minimise at 1000 - 22 - 42 = 936.
    ToolbarLayout layout = CToolbarRules::Layout(1000, 248, missingMaximize);
    EXPECT_EQ(1000 - 22 - 42, layout.nWindowButtonX[2]);
}

TEST(ToolbarRulesTest, EnablesOverTheOwnStateAndTheRoomOptions)
{
    struct Row
    {
        const char* pszCase;
        int M;
        uint8_t T, P;
        BOOL bRecordAllowed;
        uint8_t o18;
        int nWall;
        BOOL bSwitch, bChat, bFull, bRecord, bWindowLayout, bAddressBar;
    } rows[] = {
        {"attendee, free mode", 0, 1, 0, FALSE, 0x02, -1, 1, 1, 1, 0, 1, 1},
        {"chair, chair-controlled", 1, 0, 0, FALSE, 0x02, -1, 1, 1, 1, 1, 1, 0},
        {"attendee applying, chair-controlled", 1, 1, 1, TRUE, 0x02, -1, 0, 0, 0, 1, 0, 0},
        {"attendee presenting, chair-controlled", 1, 1, 2, FALSE, 0x02, -1, 1, 1, 1, 0, 1, 1},
        {"mode byte other than 0 or 1", 7, 1, 0, FALSE, 0x00, -1, 0, 0, 0, 0, 0, 0},
        {"chair without the recording option", 0, 0, 0, TRUE, 0xFD, -1, 1, 1, 1, 0, 1, 1},
        {"record allowed for attendees", 0, 1, 0, TRUE, 0x02, -1, 1, 1, 1, 1, 1, 1},
        {"wall in mode 1", 0, 0, 2, FALSE, 0x02, 1, 1, 1, 1, 1, 0, 1},
        {"wall in mode 3", 0, 0, 2, FALSE, 0x02, 3, 1, 1, 1, 1, 0, 1},
        {"wall in mode 2", 0, 0, 2, FALSE, 0x02, 2, 1, 1, 1, 1, 1, 1},
    };
    // Per the rows: mode byte 7 turns all six off, and wall values 1 and 3 turn off only the
    // window layout. The chair records only with bit 0x02 of o18, and an attendee also needs
    // bRecordAllowed. An applying attendee in mode 1 loses everything but recording.
    for (const Row& r : rows)
    {
        ToolbarEnables e = CToolbarRules::Enables(r.M, r.T, r.P, r.bRecordAllowed, r.o18, r.nWall);
        EXPECT_EQ(r.bSwitch, e.bSwitchDisplay) << r.pszCase;
        EXPECT_EQ(r.bChat, e.bChatButton) << r.pszCase;
        EXPECT_EQ(r.bFull, e.bFullLayout) << r.pszCase;
        EXPECT_EQ(r.bRecord, e.bRecord) << r.pszCase;
        EXPECT_EQ(r.bWindowLayout, e.bWindowLayout) << r.pszCase;
        EXPECT_EQ(r.bAddressBar, e.bAddressBar) << r.pszCase;
    }
}

TEST(ToolbarRulesTest, SpeakAndPresenterCaptionsAndLatches)
{
    struct Row
    {
        uint8_t s;
        BOOL bChange;
        const char* pszSpeak;
        const char* pszLead;
        int nCheck;
    } rows[] = {
        {0, TRUE, "IDS_TOOLTIP_SPEAKER", "IDS_TOOLTIP_PRE", 0},
        {1, TRUE, "IDS_TOOLTIP_UNAPPLY", "IDS_TOOLTIP_UNAPPLY", -1},
        {2, TRUE, "IDS_TOOLTIP_UNSPEAKER", "IDS_TOOLTIP_UNPRE", 1},
        {3, FALSE, NULL, NULL, -1},
        {255, FALSE, NULL, NULL, -1},
    };
    // States 3 and 255 give no change, no key and a check of -1. State 1 gives the same unapply
    // key for both buttons.
    for (const Row& r : rows)
    {
        ToolbarCaption speak = CToolbarRules::SpeakCaption(r.s), lead = CToolbarRules::LeadCaption(r.s);
        EXPECT_EQ(r.bChange, speak.bChange) << (int)r.s;
        EXPECT_EQ(r.bChange, lead.bChange) << (int)r.s;
        // Null keys are mapped to empty strings, so rows where both sides are null compare equal.
        EXPECT_EQ(std::string(r.pszSpeak ? r.pszSpeak : ""), std::string(speak.pszKey ? speak.pszKey : ""));
        EXPECT_EQ(std::string(r.pszLead ? r.pszLead : ""), std::string(lead.pszKey ? lead.pszKey : ""));
        EXPECT_EQ(r.nCheck, speak.nCheck) << (int)r.s;
        EXPECT_EQ(r.nCheck, lead.nCheck) << (int)r.s;
    }
}

TEST(ToolbarRulesTest, ButtonChoices)
{
    // Presenter button: obtain only from state 0; applying or presenting gives the role up.
    EXPECT_TRUE(CToolbarRules::ShouldObtainLeading(0));
    EXPECT_FALSE(CToolbarRules::ShouldObtainLeading(1));
    EXPECT_FALSE(CToolbarRules::ShouldObtainLeading(2));

    struct Share
    {
        uint8_t bMode, bLead;
        BOOL bWhiteboard;
    } shares[] = {{0, 0, TRUE}, {0, 1, TRUE}, {1, 0, FALSE}, {1, 1, FALSE}, {1, 2, TRUE}, {2, 0, TRUE}};
    // Mode 0 allows the whiteboard for any lead value, mode 1 only for lead 2, and mode 2 allows
    // it with lead 0.
    for (const Share& s : shares)
        EXPECT_EQ(s.bWhiteboard, CToolbarRules::WhiteboardAllowed(s.bMode, s.bLead)) << (int)s.bMode << (int)s.bLead;

    // Of the values 1, 2 and 3, only 2 asks before leaving the group.
    EXPECT_TRUE(CToolbarRules::AskBeforeLeavingGroup(2));
    EXPECT_FALSE(CToolbarRules::AskBeforeLeavingGroup(3));
    EXPECT_FALSE(CToolbarRules::AskBeforeLeavingGroup(1));

    // Maximise: first 920x690, then the first maximise, then by the zoomed state.
    EXPECT_EQ(TB_MAX_FIT_920, CToolbarRules::MaximizeStep(TRUE, TRUE, FALSE));
    EXPECT_EQ(TB_MAX_FIT_920, CToolbarRules::MaximizeStep(TRUE, FALSE, TRUE));
    EXPECT_EQ(TB_MAX_FIRST, CToolbarRules::MaximizeStep(FALSE, TRUE, FALSE));
    EXPECT_EQ(TB_MAX_RESTORE, CToolbarRules::MaximizeStep(FALSE, FALSE, TRUE));
    EXPECT_EQ(TB_MAX_MAXIMIZE, CToolbarRules::MaximizeStep(FALSE, FALSE, FALSE));
}
