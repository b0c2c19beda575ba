// The ends of a conference between clients on the stand-in conference server: the chair's switch order that
// starts the switch program, and the dismissal with and without closing the room.
#include <gtest/gtest.h>

#include <winsock2.h>

#include <string.h>
#include <string>
#include <vector>
#include "DataMessage.h"
#include "DlgChat.h"
#include "MessagePump.h"
#include "PromptDlg.h"
#include "TestFiles.h"
#include "ToolbarIds.h"
#include "TwoClientRoom.h"

namespace
{
// Counts the chat panel's recorded calls that match the text with "AddSystemMessage " put in front
// of it. The result is false while the frame has no chat panel, so a poll may begin before the
// panel exists.
bool HasStatus(VMainFrame& frame, const std::string& strText)
{
    return frame.m_pChat != nullptr && frame.m_pChat->CountCalls(("AddSystemMessage " + strText).c_str()) > 0;
}

// A switch order with the five texts at their offsets.
std::vector<uint8_t> SwitchOrder(const char* p64, const char* p320, const char* p384, const char* p448,
                                 const char* p512, size_t nLen = 768)
{
    // The buffer starts zero-filled, so a text is followed by zeros up to the next offset. Passing
    // nLen 767 makes the order one byte shorter than the default of 768.
    std::vector<uint8_t> order(nLen, 0);
    // The table pairs each offset with its parameter so the loop handles all five alike. The
    // entries follow the parameter order, not the order in which the switch program later gets
    // them.
    const struct
    {
        size_t nAt;
        const char* psz;
    } texts[] = {{64, p64}, {320, p320}, {384, p384}, {448, p448}, {512, p512}};
    // A text is copied only when all of it fits inside the buffer. For example, 256 characters at
    // offset 512 end exactly at 768, so they are copied whole with no zero after them inside the
    // buffer.
    for (const auto& t : texts)
        if (t.nAt + strlen(t.psz) <= nLen)
            memcpy(order.data() + t.nAt, t.psz, strlen(t.psz));
    return order;
}

// A frame counts as closed only when three things hold: its forced-close flag equals 1, its
// conference is gone, and its window is destroyed or hidden.
bool Closed(CTestFrame* pFrame)
{
    return pFrame->m_bForcedClose == 1 && pFrame->GetConference() == nullptr &&
           (pFrame->GetSafeHwnd() == NULL || !pFrame->IsWindowVisible());
}

// Sets an environment variable for the scope (the started programs inherit it).
class ScopedEnv
{
public:
    // The variable is set on the current process. The destructor sets it to null, which removes
    // it, so later tests and programs do not inherit the log path.
    ScopedEnv(const char* pszName, const std::string& strValue) : m_pszName(pszName)
    {
        SetEnvironmentVariableA(pszName, strValue.c_str());
    }
    ~ScopedEnv() { SetEnvironmentVariableA(m_pszName, NULL); }

private:
    // Only the pointer is kept, so the name must outlive this object; the string literal used here
    // does.
    const char* m_pszName;
};
} // namespace

TEST(FrameConfEndTest, OnlyAChairsWellFormedSwitchOrderStartsTheSwitchProgram)
{
    TwoClientRoom room("confswitch");
    ASSERT_TRUE(room.Started()) << room.Error();
    TempDir logDir("hoplog");
    const std::string strLog = logDir.File("hopmeet.log");
    // The log path travels through the environment so that a started switch program, which
    // inherits it, writes its command line there. An empty log afterwards means no program ran.
    ScopedEnv env("HOPMEET_LOG", strLog);
    CTestFrame* pChair = room.Join("admin", "adminpw");
    CTestFrame* pAlice = room.Join("alice", "alicepw");
    const uint16_t wChair = pChair->GetOwnUserId(), wAlice = pAlice->GetOwnUserId();
    // Waits until each client lists the other, so the data messages sent next have a known
    // receiver.
    ASSERT_TRUE(PumpUntil([&] { return Node(*pChair, wAlice) != nullptr && Node(*pAlice, wChair) != nullptr; }));
    const std::string strFailed = "调用切换会议程序失败";

    const struct
    {
        const char* pszName;
        bool bFromChair;
        std::vector<uint8_t> order;
        const char* pszProgram; // null: the one beside the client
        // True where the receiver must show the failure text; in the other cases the refusal is
        // silent.
        bool bFailureText;
    } refused[] = {
        {"one byte short", true, SwitchOrder("srv", "9", "u", "p", "room", 767), nullptr, false},
        {"from an attendee", false, SwitchOrder("srv", "9", "u", "p", "room"), nullptr, false},
        {"a quote in a text", true, SwitchOrder("srv", "9\" \"x", "u", "p", "room"), nullptr, true},
        {"a line break in a text", true, SwitchOrder("srv", "9", "u\n", "p", "room"), nullptr, true},
        {"a text ending in a backslash", true, SwitchOrder("srv", "9", "u", "p", "room\\"), nullptr, true},
        {"no switch program", true, SwitchOrder("srv", "9", "u", "p", "room"), "C:\\nowhere\\Hopmeet.exe", true},
    };
    for (const auto& c : refused)
    {
        // The static program path is shared by both frames. It is therefore set before each send
        // and reset to empty after the loop, before the valid order is sent.
        VMainFrame::s_strSwitchProgram = c.pszProgram != nullptr ? c.pszProgram : "";
        CTestFrame* pSender = c.bFromChair ? pChair : pAlice;
        CTestFrame* pReceiver = c.bFromChair ? pAlice : pChair;
        pSender->SendData(pReceiver->GetOwnUserId(), DM_SWITCH_CONF, c.order.data(), (uint16_t)c.order.size());
        if (c.bFailureText)
            EXPECT_TRUE(PumpUntil([&] { return HasStatus(*pReceiver, strFailed); })) << c.pszName;
        else
            PumpFor(500);
        EXPECT_NE(nullptr, pReceiver->GetConference()) << c.pszName << ": the client stays";
        EXPECT_EQ(0, pReceiver->m_bForcedClose) << c.pszName;
        // An empty log shows that this case started no switch program.
        EXPECT_EQ("", ReadWholeFile(strLog)) << c.pszName;
        // Both chat panels are cleared so that a failure text from one case cannot satisfy the
        // wait in the next case.
        pChair->m_pChat->ClearCalls();
        pAlice->m_pChat->ClearCalls();
    }
    VMainFrame::s_strSwitchProgram = "";

    // A chair's order: the program beside the client gets the client's process id and the five texts in
    // their order, each quoted; the client closes.
    const std::vector<uint8_t> order =
        SwitchOrder("10.0.0.5:9000", "42", "alice", "secret", std::string(256, 'r').c_str());
    pChair->SendData(wAlice, DM_SWITCH_CONF, order.data(), (uint16_t)order.size());
    // Content in the log shows the program was started. The client's close is awaited separately,
    // because it may come later.
    ASSERT_TRUE(PumpUntil([&] { return !ReadWholeFile(strLog).empty(); }));
    EXPECT_TRUE(PumpUntil([&] { return Closed(pAlice); }));
    const std::string strLine = ReadWholeFile(strLog);
    // The buffer texts appear in the offset order 64, 320, 512, 384, 448, each quoted, after the
    // quoted program path and the process id. The line ends with a space and CRLF. The
    // 256-character text from offset 512 arrives whole.
    const std::string strExpected = "\"" + ProgramDir() + "Hopmeet.exe\" \"" + std::to_string(GetCurrentProcessId()) +
                                    "\" \"10.0.0.5:9000\" \"42\" \"" + std::string(256, 'r') +
                                    "\" \"alice\" \"secret\" \r\n";
    // The comparison starts after the first space of the logged line, so whatever the program
    // writes before that space is not checked.
    const size_t nSpace = strLine.find(' ');
    ASSERT_NE(std::string::npos, nSpace) << strLine;
    EXPECT_EQ(strExpected, strLine.substr(nSpace + 1));
    // A switch order ends only the receiver's client; the sender keeps its conference.
    EXPECT_NE(nullptr, pChair->GetConference()) << "the chair stays";
}

// Each pass uses a fresh room and runs the chair's dismiss command, once with the close-room box
// clear and once with it checked. Both clients end, and the attendee is told.
TEST(FrameConfEndTest, TheChairsDismissalClosesEveryClient)
{
    struct Case
    {
        const char* pszName;
        bool bCloseRoom;
    } cases[] = {{"dismiss", false}, {"dismiss and close the room", true}};
    for (const Case& c : cases)
    {
        TwoClientRoom room("confdismiss");
        ASSERT_TRUE(room.Started()) << room.Error();
        CTestFrame* pChair = room.Join("admin", "adminpw");
        CTestFrame* pAlice = room.Join("alice", "alicepw");
        const uint16_t wChair = pChair->GetOwnUserId(), wAlice = pAlice->GetOwnUserId();
        ASSERT_TRUE(PumpUntil([&] { return Node(*pChair, wAlice) != nullptr && Node(*pAlice, wChair) != nullptr; }));
        // The hook runs whenever a dialog goes modal. It answers only the dismissal question, by
        // setting its check box, and leaves every other dialog alone.
        room.m_onModal = [&](CWnd* pDialog) {
            CPromptDlg* pPrompt = dynamic_cast<CPromptDlg*>(pDialog);
            if (pPrompt != nullptr && std::string((LPCSTR)pPrompt->m_strMessage) == Lang("IDS_CLOSECONF"))
            {
                EXPECT_EQ(Lang("IDS_DISMISS_CLOSEROOM"), std::string(pPrompt->m_strCheck)) << "the box is offered";
                pPrompt->m_bChecked = c.bCloseRoom;
            }
        };
        // SendMessage runs the command synchronously, so the question is already recorded in
        // m_prompts when it returns.
        pChair->SendMessage(WM_COMMAND, MAKEWPARAM(ID_TB_DISMISS, 0), 0);
        ASSERT_FALSE(room.m_prompts.empty()) << c.pszName;
        EXPECT_EQ(Lang("IDS_CLOSECONF"), room.m_prompts[0]) << "the question shows its text";
        EXPECT_TRUE(PumpUntil([&] { return Closed(pAlice); })) << c.pszName;
        // The chair's own client is forced to close as well, not only the attendee's.
        EXPECT_EQ(1, pChair->m_bForcedClose) << c.pszName;
        EXPECT_TRUE(PumpUntil([&] { return pChair->GetSafeHwnd() == NULL || !pChair->IsWindowVisible(); }));
        // The scan covers every recorded prompt, so the checks do not depend on which order the
        // notices came in.
        bool bNotice = false, bClosedRoom = false;
        for (const std::string& s : room.m_prompts)
        {
            bNotice = bNotice || s == Lang("IDS_DISMISSCONF");
            bClosedRoom = bClosedRoom || s == "会议室已经解散";
        }
        EXPECT_TRUE(bNotice) << c.pszName << ": the attendee is told";
        // The second fixed text must appear exactly when the box was checked, so this check covers
        // both passes.
        EXPECT_EQ(c.bCloseRoom, bClosedRoom) << c.pszName;
    }
}

// An attendee's request to dismiss and close the room is refused. One failure prompt appears,
// neither client is forced to close, and the chair keeps the conference.
TEST(FrameConfEndTest, ARefusedRoomCloseIsToldAndNobodyLeaves)
{
    TwoClientRoom room("confrefuse");
    ASSERT_TRUE(room.Started()) << room.Error();
    CTestFrame* pChair = room.Join("admin", "adminpw");
    CTestFrame* pAlice = room.Join("alice", "alicepw");
    const uint16_t wChair = pChair->GetOwnUserId(), wAlice = pAlice->GetOwnUserId();
    ASSERT_TRUE(PumpUntil([&] { return Node(*pChair, wAlice) != nullptr && Node(*pAlice, wChair) != nullptr; }));
    // An attendee's dismissal: the server keeps the room, the chair's client ignores the notice.
    pAlice->DismissAndCloseRoom();
    // The refusal prompt is recorded before DismissAndCloseRoom returns, without any pumping.
    ASSERT_EQ(1u, room.m_prompts.size());
    EXPECT_EQ(Lang("IDS_DISMISS_FAILED"), room.m_prompts[0]);
    // Pumps for half a second so that any late notice would be handled before the checks below.
    PumpFor(500);
    EXPECT_EQ(0, pAlice->m_bForcedClose);
    EXPECT_EQ(0, pChair->m_bForcedClose);
    EXPECT_NE(nullptr, pChair->GetConference());
    // The count is still one, which shows that no further prompt reached either client.
    EXPECT_EQ(1u, room.m_prompts.size());
}
