// Chat between two main frames in one room of the stand-in conference server: plain, coloured and Chinese
// text both ways, private chat, and the attendee's chat closed by the chair.
#include <gtest/gtest.h>

#include <winsock2.h>

#include <richedit.h>
#include "DlgChat.h"
#include "FrameFixture.h"
#include "MessagePump.h"
#include "TwoClientRoom.h"

namespace
{
// The pane's whole text.
CString PaneBytes(CRichEditCtrl& pane)
{
    CString str;
    pane.GetWindowText(str);
    return str;
}

std::string PaneText(CRichEditCtrl& pane)
{
    CString str = PaneBytes(pane);
    str.Replace("\r\n", "\n");
    str.Replace("\r", "\n");
    return (LPCSTR)str;
}

bool PaneHas(CRichEditCtrl& pane, const std::string& strText)
{
    return PaneText(pane).find(strText) != std::string::npos;
}

// The colour of the first character of the text's last occurrence in the pane (found by the pane itself).
COLORREF ColourOf(CRichEditCtrl& pane, const std::string& strText)
{
    FINDTEXTEXA find;
    memset(&find, 0, sizeof(find));
    find.chrg.cpMin = pane.GetTextLength();
    find.chrg.cpMax = 0;
    find.lpstrText = strText.c_str();
    if (pane.SendMessage(EM_FINDTEXTEX, 0, (LPARAM)&find) < 0)
        return (COLORREF)-1;
    pane.SetSel(find.chrgText.cpMin, find.chrgText.cpMin + 1);
    CHARFORMAT cf;
    memset(&cf, 0, sizeof(cf));
    cf.dwMask = CFM_COLOR;
    pane.GetSelectionCharFormat(cf);
    return cf.crTextColor;
}

int Find(CComboBox& list, uint16_t wTarget)
{
    for (int i = 0; i < list.GetCount(); i++)
        if ((uint16_t)list.GetItemData(i) == wTarget)
            return i;
    return -1;
}

void Say(CDlgChat& chat, uint16_t wTarget, const char* pszText, COLORREF cr)
{
    chat.m_recipients.SetCurSel(Find(chat.m_recipients, wTarget));
    chat.m_crText = cr;
    chat.m_input.SetWindowText(pszText);
    chat.OnSend();
}

std::string SayTo(const char* pszSender, const std::string& strTarget)
{
    char sz[256];
    snprintf(sz, sizeof(sz), Lang("IDS_SAYTO").c_str(), pszSender, strTarget.c_str());
    return sz;
}
} // namespace

TEST(FrameChatTest, TwoClientsChatAndTheChairClosesPrivateChat)
{
    TwoClientRoom room("framechat");
    ASSERT_TRUE(room.Started()) << room.Error();
    CTestFrame* pChair = room.Join("admin", "adminpw");
    ASSERT_TRUE(pChair->GetSafeHwnd() != NULL);
    CTestFrame* pAlice = room.Join("alice", "alicepw");
    ASSERT_TRUE(pAlice->GetSafeHwnd() != NULL);
    CDlgChat& chairChat = *pChair->m_pChat;
    CDlgChat& aliceChat = *pAlice->m_pChat;
    const uint16_t wAlice = pAlice->GetOwnUserId();
    const uint16_t wChair = pChair->GetOwnUserId();
    // The first member opened private and public chat; each list names the other.
    ASSERT_TRUE(PumpUntil([&] { return Find(chairChat.m_recipients, wAlice) >= 0; }));
    ASSERT_TRUE(PumpUntil([&] { return Find(aliceChat.m_recipients, wChair) >= 0; }));
    ASSERT_GE(Find(aliceChat.m_recipients, 0), 0);

    // The chair to everybody, plain English and Chinese (code page 936).
    Say(chairChat, 0, "Hello \xc4\xe3\xba\xc3", RGB(0, 0, 255));
    EXPECT_TRUE(PaneHas(chairChat.m_chatPane, SayTo("admin", Lang("IDS_ALL")) + "\nHello \xc4\xe3\xba\xc3"))
        << PaneText(chairChat.m_chatPane);
    ASSERT_TRUE(PumpUntil([&] { return PaneHas(aliceChat.m_chatPane, "Hello \xc4\xe3\xba\xc3"); }));
    EXPECT_TRUE(PaneHas(aliceChat.m_chatPane, SayTo("admin", Lang("IDS_ALL")) + "\nHello \xc4\xe3\xba\xc3"));
    EXPECT_EQ(RGB(0, 0, 255), ColourOf(aliceChat.m_chatPane, "Hello"));

    // Alice to the chair, in red: the chair names himself as the target.
    Say(aliceChat, 1, "red \xd6\xd0\xce\xc4", RGB(255, 0, 0));
    ASSERT_TRUE(PumpUntil([&] { return PaneHas(chairChat.m_chatPane, "red \xd6\xd0\xce\xc4"); }))
        << PaneText(chairChat.m_chatPane) << "|" << PaneText(chairChat.m_systemPane);
    EXPECT_TRUE(PaneHas(chairChat.m_chatPane, SayTo("alice", "admin") + "\nred \xd6\xd0\xce\xc4"));
    EXPECT_EQ(RGB(255, 0, 0), ColourOf(chairChat.m_chatPane, "red"));

    // Private: the chair to alice alone.
    Say(chairChat, wAlice, "just you", RGB(0, 128, 0));
    ASSERT_TRUE(PumpUntil([&] { return PaneHas(aliceChat.m_chatPane, "just you"); }));
    EXPECT_TRUE(PaneHas(aliceChat.m_chatPane, SayTo("admin", "alice") + "\njust you"));

    // The chair closes attendees' chat: alice may only address the chair, and a private line from the chair
    // is refused at her side.
    pChair->SetChatMode(0);
    ASSERT_TRUE(PumpUntil([&] { return aliceChat.m_recipients.GetCount() == 1; }));
    EXPECT_EQ(1, (int)aliceChat.m_recipients.GetItemData(0));
    const int nErrors = aliceChat.CountCalls(("AddSystemMessage " + Lang("IDS_CHATMSGERR")).c_str());
    Say(chairChat, wAlice, "not shown", RGB(0, 0, 0));
    EXPECT_TRUE(PumpUntil([&] {
        return aliceChat.CountCalls(("AddSystemMessage " + Lang("IDS_CHATMSGERR")).c_str()) == nErrors + 1;
    }));
    EXPECT_FALSE(PaneHas(aliceChat.m_chatPane, "not shown"));
    // Her line to the chair still goes.
    Say(aliceChat, 1, "still here", RGB(0, 0, 0));
    EXPECT_TRUE(PumpUntil([&] { return PaneHas(chairChat.m_chatPane, "still here"); }));

    // The panel's hide button collapses and restores the main window's chat area.
    const uint8_t bHidden = pChair->GetLayoutBlock().bChatHidden;
    chairChat.OnToggleChatArea();
    EXPECT_NE(bHidden, pChair->GetLayoutBlock().bChatHidden);
    CString strCaption;
    chairChat.m_btnHide.GetWindowText(strCaption);
    EXPECT_EQ(Lang(pChair->GetLayoutBlock().bChatHidden == 1 ? "IDS_SHOWCHAT" : "IDS_HIDECHAT"), (LPCSTR)strCaption);
    chairChat.OnToggleChatArea();
    EXPECT_EQ(bHidden, pChair->GetLayoutBlock().bChatHidden);
}

// A chat message of no more than its colour (4 bytes or fewer) cannot be shown: the system pane says so, after
// the system line's prefix with its colon.
TEST(FrameChatTest, AChatMessageWithoutTextShowsTheChatError)
{
    FrameRoom room("", kRoomScript);
    ASSERT_TRUE(room.Open());
    CDlgChat& chat = *room.m_pFrame->m_pChat;
    const std::string strError = Lang("IDS_CHATMSGERR");
    const char* const payloads[] = {"0000FF00", "000000", "-"};
    int nErrors = 0;
    for (const char* pszPayload : payloads)
    {
        room.Events(std::string("on_data 0 24 257 ") + pszPayload + "\n");
        EXPECT_EQ(++nErrors, chat.CountCalls(("AddSystemMessage " + strError).c_str())) << pszPayload;
    }
    EXPECT_TRUE(PaneHas(chat.m_systemPane, Lang("IDS_SYSPOR") + ":\n" + strError)) << PaneText(chat.m_systemPane);
    EXPECT_EQ("", PaneText(chat.m_chatPane));
}
