// The chat panel's rules as tables: recipient lists per role and permission, target resolution, and the text
// codec's conversions with a mapper of our own (the system's leaves the text unchanged under Wine).
#include <gtest/gtest.h>
#include <string.h>
#include <string>
#include "ChatPanelLayout.h"
#include "ChatRecipients.h"
#include "ChatTextCodec.h"

namespace
{
ConfUserInfo User(uint16_t wID, const char* pszName, uint8_t bType = 1, uint8_t bLead = 0)
{
    ConfUserInfo u;
    memset(&u, 0, sizeof(u));
    u.wUserID = wID;
    strncpy(u.szUserName, pszName, sizeof(u.szUserName));
    u.bUserType = bType;
    u.bLeadState = bLead;
    return u;
}

std::string Labels(const std::vector<ChatRecipient>& list)
{
    std::string s;
    for (const ChatRecipient& r : list)
        s += (s.empty() ? "" : ",") + r.strLabel + "=" + std::to_string(r.wTarget);
    return s;
}

// GBK bytes: 国 b9 fa, 國 87 f8 (both in code page 936); Big5: 中 a4 a4, 國 b0 ea.
std::string TableMap(const std::string& strText, UINT, BOOL bTraditional)
{
    const std::string strSimple = "\xb9\xfa", strTrad = "\x87\xf8";
    std::string s = strText;
    const std::string& from = bTraditional ? strSimple : strTrad;
    const std::string& to = bTraditional ? strTrad : strSimple;
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
    return s;
}
} // namespace

TEST(ChatRulesTest, RecipientListsPerRoleAndPermission)
{
    const ConfUserInfo users[] = {User(16, "me"), User(24, "bob"), User(8, "carol", 0)};
    struct Case
    {
        bool bOperator;
        uint8_t bPermission;
        const char* pszList;
    } cases[] = {
        {true, 0, "All=0,Chair=1,bob=24,carol=8"},
        {true, 3, "All=0,Chair=1,bob=24,carol=8"},
        {false, 0, "Chair=1"},
        {false, 1, "Chair=1,bob=24,carol=8"},
        {false, 2, "All=0,Chair=1"},
        {false, 3, "All=0,Chair=1,bob=24,carol=8"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.pszList, Labels(BuildChatRecipients(c.bOperator, c.bPermission, users, 3, 16, "All", "Chair")))
            << c.bOperator << " " << (int)c.bPermission;
    EXPECT_EQ("Chair=1", Labels(BuildChatRecipients(false, 1, nullptr, 0, 16, "All", "Chair")));
}

TEST(ChatRulesTest, TargetResolution)
{
    const ConfUserInfo attendee = User(16, "me"), chair = User(16, "me", 0), presenter = User(16, "me", 1, 2);
    struct Case
    {
        uint16_t wTarget;
        const ConfUserInfo* pOwn;
        bool bShown;
        const char* pszLabel;
    } cases[] = {
        {0, &attendee, true, "All"},  {1, &attendee, false, ""}, {1, &chair, true, "me"},
        {1, &presenter, true, "me"},  {16, &attendee, true, "me"}, {24, &attendee, false, ""},
        {17, &attendee, false, ""},
    };
    for (const Case& c : cases)
    {
        std::string str;
        EXPECT_EQ(c.bShown, ResolveChatTarget(c.wTarget, *c.pOwn, "All", &str)) << c.wTarget;
        if (c.bShown)
        {
            EXPECT_EQ(c.pszLabel, str) << c.wTarget;
        }
    }
    // A name that fills its field is read within it.
    ConfUserInfo full = User(16, "");
    memset(full.szUserName, 'n', sizeof(full.szUserName));
    EXPECT_EQ(std::string(64, 'n'), ChatUserName(full));
}

TEST(ChatRulesTest, SimplifiedTypedTextTravelsTraditionalAndShowsInEachCodePage)
{
    const CChatTextCodec gbk(936, TableMap), big5(950, TableMap);
    // 中国 typed in code page 936 goes out as 中國.
    const std::wstring wire = gbk.Encode("\xd6\xd0\xb9\xfa");
    EXPECT_EQ(std::wstring(L"\x4e2d\x570b"), wire);
    // A code page 950 client shows it in its own (traditional) bytes, a 936 client in simplified forms.
    EXPECT_EQ("\xa4\xa4\xb0\xea", big5.Decode(wire));
    EXPECT_EQ("\xd6\xd0\xb9\xfa", gbk.Decode(wire));
    // Typed on 950: no mapping on either side of the sender.
    EXPECT_EQ(std::wstring(L"\x4e2d\x570b"), big5.Encode("\xa4\xa4\xb0\xea"));
    // Plain text is unchanged both ways.
    EXPECT_EQ(std::wstring(L"hello"), gbk.Encode("hello"));
    EXPECT_EQ("hello", gbk.Decode(L"hello"));
    EXPECT_EQ(std::wstring(), gbk.Encode(""));
}

TEST(ChatRulesTest, LongReceivedTextIsCutOnACharacterBoundary)
{
    const CChatTextCodec gbk(936, TableMap);
    // 'a' then 1100 Chinese characters: 2201 bytes, cut to 2047 without half a character.
    std::wstring str = L"a" + std::wstring(1100, (wchar_t)0x4e2d);
    const std::string out = gbk.Decode(str);
    EXPECT_EQ(2047u, out.size());
    EXPECT_EQ("\xd6\xd0", out.substr(out.size() - 2));
    str = std::wstring(1100, (wchar_t)0x4e2d);
    EXPECT_EQ(2046u, gbk.Decode(str).size());
}

// The system's map keeps every character of a mixed text, and a round trip through the wire form is exact.
TEST(ChatRulesTest, SystemMapKeepsEveryCharacter)
{
    const std::string strText = "red \xd6\xd0\xce\xc4 \xc4\xe3\xba\xc3!";
    for (BOOL bTraditional : {TRUE, FALSE})
    {
        const std::string out = CChatTextCodec::SystemMap(strText, 936, bTraditional);
        EXPECT_EQ(strText.size(), out.size()) << bTraditional;
        EXPECT_EQ("red ", out.substr(0, 4));
        EXPECT_EQ('!', out.back());
    }
    const CChatTextCodec codec(936);
    EXPECT_EQ(strText, codec.Decode(codec.Encode(strText)));
}

// Both arrangements over a range of panel sizes: every control inside the panel, none over another, the
// panes above the bottom controls and under the tabs, the input line between its neighbours.
TEST(ChatPanelLayoutTest, ControlsStayInsideAndApartInBothArrangements)
{
    const SIZE sizeButton = {55, 22};
    const struct
    {
        int cx, cy;
        bool bCompact;
    } cases[] = {
        {205, 320, false}, {205, 320, true}, {400, 200, false}, {300, 150, true}, {205, 150, false},
    };
    for (const auto& c : cases)
    {
        const ChatPanelLayout l = LayOutChatPanel(c.cx, c.cy, c.bCompact, sizeButton, sizeButton);
        const std::string strCase = std::to_string(c.cx) + "x" + std::to_string(c.cy) + (c.bCompact ? " compact" : "");
        RECT rcList = l.rcRecipients;
        rcList.bottom = rcList.top + 22; // the list's closed height
        const struct
        {
            const char* pszName;
            RECT rc;
        } controls[] = {
            {"chat tab", l.rcTabChat}, {"system tab", l.rcTabSystem}, {"hide", l.rcHide}, {"pane", l.rcPane},
            {"list", rcList},          {"colour", l.rcColor},         {"clap", l.rcClap}, {"input", l.rcInput},
            {"send", l.rcSend},
        };
        const int m = c.bCompact ? 2 : 4;
        for (const auto& a : controls)
        {
            EXPECT_GE(a.rc.left, m) << strCase << " " << a.pszName;
            EXPECT_GE(a.rc.top, m) << strCase << " " << a.pszName;
            EXPECT_LE(a.rc.right, c.cx - m) << strCase << " " << a.pszName;
            EXPECT_LE(a.rc.bottom, c.cy - m) << strCase << " " << a.pszName;
            EXPECT_GT(a.rc.right - a.rc.left, 0) << strCase << " " << a.pszName;
            for (const auto& b : controls)
            {
                RECT rcBoth;
                if (&a == &b)
                    continue;
                EXPECT_FALSE(IntersectRect(&rcBoth, &a.rc, &b.rc)) << strCase << " " << a.pszName << " / " << b.pszName;
            }
        }
        // The panes begin under the line below the tabs and fill the width less the margins.
        EXPECT_EQ(c.bCompact ? 27 : 29, l.rcPane.top) << strCase;
        EXPECT_EQ(m, l.rcPane.left) << strCase;
        EXPECT_EQ(c.cx - m, l.rcPane.right) << strCase;
        EXPECT_EQ(c.cy - (c.bCompact ? CHAT_COMPACT_BOTTOM : CHAT_NORMAL_BOTTOM) - 2, l.rcPane.bottom) << strCase;
        // The fixed sizes.
        EXPECT_EQ(CHAT_TAB_WIDTH, l.rcTabChat.right - l.rcTabChat.left) << strCase;
        EXPECT_EQ(CHAT_INPUT_HEIGHT, l.rcInput.bottom - l.rcInput.top) << strCase;
        EXPECT_EQ(CHAT_LIST_WIDTH, l.rcRecipients.right - l.rcRecipients.left) << strCase;
        EXPECT_EQ(c.cx - m, l.rcHide.right) << strCase;
        EXPECT_EQ(c.cx - m, l.rcSend.right) << strCase;
        if (c.bCompact)
        {
            // One row: list, colour, input, applause, send.
            EXPECT_LT(l.rcColor.right, l.rcInput.left) << strCase;
            EXPECT_LT(l.rcInput.right, l.rcClap.left) << strCase;
            EXPECT_LT(l.rcClap.right, l.rcSend.left) << strCase;
        }
        else
        {
            // The input line runs from the left edge to the send button, under the list's row.
            EXPECT_EQ(m, l.rcInput.left) << strCase;
            EXPECT_LT(l.rcInput.right, l.rcSend.left) << strCase;
            EXPECT_GT(l.rcInput.top, l.rcColor.bottom - 1) << strCase;
            EXPECT_LT(l.rcRecipients.right, l.rcColor.left) << strCase;
            EXPECT_LT(l.rcColor.right, l.rcClap.left) << strCase;
        }
    }
    EXPECT_TRUE(IsCompactChatLayout(2));
    EXPECT_TRUE(IsCompactChatLayout(7));
    for (int nMode : {0, 1, 3, 4, 5, 6, 8, 13})
        EXPECT_FALSE(IsCompactChatLayout(nMode)) << nMode;
}
