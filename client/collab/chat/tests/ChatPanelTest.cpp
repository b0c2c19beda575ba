// The chat panel on a real window: receiving (target x sender x length), sending (the bytes on the wire),
// recipients, the recording's chat records, applause and the texts after a language change.
#include <gtest/gtest.h>
#include <richedit.h>
#include <string.h>
#include <string>
#include <vector>
#include "DataMessage.h"
#include "DlgChat.h"
#include "HostWnd.h"
#include "LangText.h"
#include "MessagePump.h"
#include "NullConfCommand.h"
#include "Pixels.h"
#include "SkinConfig.h"
#include "SkinScrollFrame.h"
#include "TickSource.h"
#include "UIFont.h"

namespace
{
// The pane's whole text.
CString PaneBytes(CRichEditCtrl& pane)
{
    // GetWindowText returns the rich edit's raw line ends, which can be "\r" or "\r\n"; Pane below
    // normalises them before any comparison.
    CString str;
    pane.GetWindowText(str);
    return str;
}

std::string BinDir()
{
    // The zeroed buffer and the size less one leave a terminator even when the path fills the
    // buffer.
    char sz[MAX_PATH] = {0};
    GetModuleFileNameA(NULL, sz, sizeof(sz) - 1);
    char* p = strrchr(sz, '\\');
    // Cutting after the last backslash keeps the separator, so callers append a relative name such
    // as "Language\\English.ini" directly; without a backslash the module name is left whole.
    if (p != NULL)
        p[1] = 0;
    return sz;
}

std::string Lang(const char* pszKey)
{
    // The string comes from the file named by g_strLangFile at the time of the call, so a test
    // that switches that file gets the new language's texts from later calls.
    return (LPCSTR)GetLangString(pszKey);
}

ConfUserInfo User(uint16_t wID, const char* pszName, uint8_t bType = 1, uint8_t bLead = 0)
{
    ConfUserInfo u;
    // Zeroing first gives every field the test does not set a value of 0, and gives the short
    // names used here their terminator.
    memset(&u, 0, sizeof(u));
    u.wUserID = wID;
    strncpy(u.szUserName, pszName, sizeof(u.szUserName));
    u.bUserType = bType;
    u.bLeadState = bLead;
    return u;
}

struct Sent
{
    // One record per SendData call: the target, the data code and a copy of the bytes sent.
    uint16_t wTarget, wCode;
    std::vector<uint8_t> data;
};

class FakeCommand : public CNullConfCommand
{
public:
    // The order here is the order in which the other users appear in the recipient list; the panel
    // leaves out user 16, the own user.
    std::vector<ConfUserInfo> users = {User(16, "me"), User(24, "bob"), User(8, "carol", 0)};
    ConfUserInfo own = User(16, "me");
    std::vector<Sent> sent;
    int SendData(uint16_t wTarget, uint16_t wCode, const void* pData, uint16_t wLen) override
    {
        const uint8_t* p = (const uint8_t*)pData;
        // A NULL data pointer is stored as no bytes, which is how the applause test sees an empty
        // payload.
        sent.push_back({wTarget, wCode, std::vector<uint8_t>(p, p + (p != NULL ? wLen : 0))});
        return 0;
    }
    int CopyUserList(ConfUserInfo** ppUsers) override
    {
        *ppUsers = new ConfUserInfo[users.size()];
        memcpy(*ppUsers, users.data(), users.size() * sizeof(ConfUserInfo));
        return (int)users.size();
    }
    int GetOwnUserInfo(ConfUserInfo* pInfo) override
    {
        *pInfo = own;
        return 1;
    }
};

class FakeHost : public IChatPanelHost
{
public:
    // One flag answers both IsPresenterOrChair and IsOperator, so a test cannot make the two
    // differ.
    bool bOperator = false, bRecording = false, bCollapsed = false;
    // Returned by GetChatMode; the recipients test sets it to 0 or 1 together with the permission
    // it passes to UpdateRecipients.
    uint8_t bChatMode = 3;
    ConfOptions options = {};
    std::vector<std::string> records;
    int nToggles = 0;
    bool IsPresenterOrChair() override { return bOperator; }
    bool IsOperator() override { return bOperator; }
    uint8_t GetChatMode() override { return bChatMode; }
    const ConfOptions* GetConfOptions() override { return &options; }
    bool IsRecording() override { return bRecording; }
    void RecordChatValues(int nKind, uint32_t dwValue) override
    {
        char sz[32];
        // The kind in decimal, then the value as six hex digits. COLORREF keeps red in the low
        // byte, so RGB(55, 55, 55) records as "1 373737" and RGB(255, 0, 0) as "2 0000ff".
        snprintf(sz, sizeof(sz), "%d %06x", nKind, (unsigned)dwValue);
        records.push_back(sz);
    }
    void RecordChatString(int nKind, const char* pszText, int nLen) override
    {
        // The text is taken by nLen rather than up to a terminator, so the record holds exactly
        // the bytes the panel passed.
        records.push_back(std::to_string(nKind) + " " + std::string(pszText, (size_t)nLen));
    }
    int nLayoutMode = 0;
    // Mode 0 gives the normal arrangement; modes 2 and 7 give the compact one (see
    // IsCompactChatLayout in the rules tests).
    int GetLayoutMode() override { return nLayoutMode; }
    bool IsChatAreaCollapsed() override { return bCollapsed; }
    void ToggleChatArea() override
    {
        nToggles++;
        // Flipping the state here lets the panel read the new state back through
        // IsChatAreaCollapsed right after asking for the toggle.
        bCollapsed = !bCollapsed;
    }
};

// Passes the text through unchanged, as Wine's own map does, but counts its calls.
int g_nMaps = 0;
std::string CountingMap(const std::string& s, UINT, BOOL)
{
    // Tests reset g_nMaps to 0 before the step they measure, so the count covers only that step.
    g_nMaps++;
    return s;
}

DWORD g_dwNow = 0;
DWORD TestTick()
{
    // Installed through BaseSetTickSource, so the applause interval is measured against g_dwNow
    // and not against real time.
    return g_dwNow;
}
std::vector<std::string> g_sounds;
void RecordSound(const char* psz)
{
    // Replaces the panel's sound function, so no sound is played and each applause shows up as one
    // recorded file name.
    g_sounds.push_back(psz);
}

class ChatPanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The language file must be set before the panel is created and before any Lang call,
        // because both read their texts from it.
        g_strLangFile = (BinDir() + "Language\\English.ini").c_str();
        ASSERT_TRUE(m_host.CreateHost(205, 320));
        m_chat.SetHost(&m_fakeHost);
        // Code page 936 with the counting map: a send makes map calls that can be counted, but the
        // text is left as typed, so the expected bytes do not depend on the system's mapping
        // tables.
        m_chat.SetCodec(CChatTextCodec(936, CountingMap));
        // The host and the codec are set before CreateShell, so anything the panel does while it
        // is being created already sees the fake host and the test codec.
        ASSERT_TRUE(m_chat.CreateShell(&m_host, TRUE, 205, 320));
        m_chat.ShowWindow(SW_SHOW);
    }
    void TearDown() override
    {
        // The panel is a child of the host, so it is destroyed first.
        m_chat.DestroyWindow();
        m_host.DestroyWindow();
    }
    std::string Pane(CRichEditCtrl& pane)
    {
        CString str = PaneBytes(pane);
        // "\r\n" is replaced before a lone "\r"; in the other order a CRLF would become two
        // newlines.
        str.Replace("\r\n", "\n");
        str.Replace("\r", "\n");
        return (LPCSTR)str;
    }
    std::string Recipients()
    {
        std::string s;
        for (int i = 0; i < m_chat.m_recipients.GetCount(); i++)
        {
            CString str;
            m_chat.m_recipients.GetLBText(i, str);
            // Builds "label=target" pairs joined by commas, such as "bob=24,carol=8", so one
            // string compare checks the labels, their order and the item data of every entry.
            s += (s.empty() ? "" : ",") + std::string((LPCSTR)str) + "=" +
                 std::to_string(m_chat.m_recipients.GetItemData(i));
        }
        return s;
    }
    std::vector<uint8_t> Payload(uint32_t cr, const wchar_t* psz, bool bZero = true)
    {
        std::vector<uint8_t> v(4);
        // The colour's four bytes in memory order, which is low byte first on Windows;
        // Payload(0xFF, L"hi") gives ff 00 00 00 68 00 69 00 00 00.
        memcpy(v.data(), &cr, 4);
        for (const wchar_t* p = psz; *p; p++)
        {
            v.push_back((uint8_t)(*p & 0xFF));
            v.push_back((uint8_t)(*p >> 8));
        }
        // bZero false leaves off the two-byte terminator, to check that the panel also accepts a
        // text without one.
        if (bZero)
            v.insert(v.end(), {0, 0});
        return v;
    }

    CHostWnd m_host;
    FakeCommand m_cmd;
    FakeHost m_fakeHost;
    // Declared after m_cmd and m_fakeHost, so the panel is built after the objects it points to
    // and destroyed before them.
    CDlgChat m_chat{&m_cmd, NULL};
};

std::string SayTo(const std::string& a, const std::string& b)
{
    char sz[512];
    // The IDS_SAYTO format takes the sender first and then the target, and gives the grey header
    // line that comes before each chat text.
    snprintf(sz, sizeof(sz), Lang("IDS_SAYTO").c_str(), a.c_str(), b.c_str());
    return sz;
}
} // namespace

TEST_F(ChatPanelTest, ReceivedMessagesShowOnlyForThisUserFromListedSenders)
{
    // As an attendee (bOperator false) with permission 3, the list holds all, the chair and every
    // other user, but not the own user 16.
    m_chat.UpdateRecipients(3); // attendee: all, chair, bob, carol
    ASSERT_EQ(Lang("IDS_ALL") + "=0," + Lang("IDS_LEADERCHAIR") + "=1,bob=24,carol=8", Recipients());
    const std::string strErr = Lang("IDS_CHATMSGERR");
    struct Case
    {
        uint16_t wTarget, wSender;
        std::vector<uint8_t> data;
        std::string strLine; // the chat pane's new text, or "" when the system pane gets the error
    } cases[] = {
        {0, 24, Payload(0xFF, L"hi all"), SayTo("bob", Lang("IDS_ALL")) + "\nhi all\n"},
        {16, 8, Payload(0xFF, L"to me"), SayTo("carol", "me") + "\nto me\n"},
        {1, 24, Payload(0xFF, L"to chair"), ""},  // not the chair nor the presenter
        {32, 24, Payload(0xFF, L"to other"), ""}, // someone else's
        {0, 40, Payload(0xFF, L"stranger"), ""},  // sender not listed
        {0, 24, Payload(0xFF, L""), SayTo("bob", Lang("IDS_ALL")) + "\n\n"},
        {0, 24, std::vector<uint8_t>(4, 0), ""}, // colour only
        {0, 24, Payload(0xFF, L"cut", false), SayTo("bob", Lang("IDS_ALL")) + "\ncut\n"}, // no terminator
    };
    for (const Case& c : cases)
    {
        const std::string strChatBefore = Pane(m_chat.m_chatPane);
        const int nErrBefore = m_chat.CountCalls(("AddSystemMessage " + strErr).c_str());
        // Only the text added since strChatBefore is compared, so each case is checked apart from
        // the lines earlier cases left in the pane.
        m_chat.OnChatMessage(c.wTarget, c.wSender, c.data.data(), (uint16_t)c.data.size());
        const std::string strNew = Pane(m_chat.m_chatPane).substr(strChatBefore.size());
        EXPECT_EQ(c.strLine, strNew) << c.wTarget << " " << c.wSender;
        // Each rejected case adds exactly one error line to the system pane; a line that is shown
        // adds none.
        EXPECT_EQ(c.strLine.empty() ? 1 : 0, m_chat.CountCalls(("AddSystemMessage " + strErr).c_str()) - nErrBefore)
            << c.wTarget << " " << c.wSender;
    }
    // An odd length never reads past it: 4 + 3 bytes carry one unit.
    const std::vector<uint8_t> odd = {0, 0, 0, 0, 'x', 0, 'y'};
    const std::string strBefore = Pane(m_chat.m_chatPane);
    // The trailing 'y' has no partner byte, so it is dropped rather than read as half of a unit.
    m_chat.OnChatMessage(0, 24, odd.data(), (uint16_t)odd.size());
    EXPECT_EQ(SayTo("bob", Lang("IDS_ALL")) + "\nx\n", Pane(m_chat.m_chatPane).substr(strBefore.size()));

    // The chair (and the presenter) shows a message to target 1 with its own name.
    m_cmd.own = User(16, "me", 0);
    const std::string strChair = Pane(m_chat.m_chatPane);
    const std::vector<uint8_t> p = Payload(0xFF, L"question");
    m_chat.OnChatMessage(1, 24, p.data(), (uint16_t)p.size());
    EXPECT_EQ(SayTo("bob", "me") + "\nquestion\n", Pane(m_chat.m_chatPane).substr(strChair.size()));
}

TEST_F(ChatPanelTest, SendingPutsColourAndUtf16OnTheWireAndShowsTheLineFirst)
{
    m_fakeHost.bOperator = true;
    // As an operator the list starts with all and the chair, so entry 2 is bob (target 24).
    m_chat.UpdateRecipients(0);
    m_chat.m_recipients.SetCurSel(2); // bob
    // Goes on the wire as 01 02 03 00, because COLORREF holds red in its low byte.
    m_chat.m_crText = RGB(1, 2, 3);
    g_nMaps = 0;
    m_chat.m_input.SetWindowText("Hi \xd6\xd0");
    m_chat.OnSend();
    ASSERT_EQ(1u, m_cmd.sent.size());
    EXPECT_EQ(24, m_cmd.sent[0].wTarget);
    EXPECT_EQ(DM_CHAT, m_cmd.sent[0].wCode);
    // Four colour bytes, then one UTF-16 unit per character, each low byte first, then a two-byte
    // terminator; the two typed bytes of the Chinese character become a single unit.
    const std::vector<uint8_t> expected = {0x01, 0x02, 0x03, 0x00, 'H', 0, 'i', 0, ' ', 0, 0x2d, 0x4e, 0, 0};
    EXPECT_EQ(expected, m_cmd.sent[0].data);
    EXPECT_EQ(1, g_nMaps); // code page 936: mapped to traditional forms before the conversion
    // The line is shown with the own name as sender and the label of the chosen entry as target;
    // the counting map leaves the typed bytes unchanged.
    EXPECT_EQ(SayTo("me", "bob") + "\nHi \xd6\xd0\n", Pane(m_chat.m_chatPane));
    CString str;
    m_chat.m_input.GetWindowText(str);
    EXPECT_TRUE(str.IsEmpty());

    // Empty input or no selection: nothing sent, nothing shown.
    m_chat.OnSend();
    m_chat.m_input.SetWindowText("x");
    m_chat.m_recipients.SetCurSel(-1);
    m_chat.OnSend();
    // Neither of the two calls above sent anything.
    EXPECT_EQ(1u, m_cmd.sent.size());

    // A code page 950 client does not map.
    m_chat.SetCodec(CChatTextCodec(950, CountingMap));
    g_nMaps = 0;
    // Entry 0 is all, so the "x" goes to target 0.
    m_chat.m_recipients.SetCurSel(0);
    m_chat.OnSend();
    EXPECT_EQ(0, g_nMaps);
    ASSERT_EQ(2u, m_cmd.sent.size());
    EXPECT_EQ(0, m_cmd.sent[1].wTarget);
}

TEST_F(ChatPanelTest, RecipientsFollowPermissionJoinsAndLeaves)
{
    const std::string strAll = Lang("IDS_ALL"), strChair = Lang("IDS_LEADERCHAIR");
    m_fakeHost.bOperator = false;
    m_fakeHost.bChatMode = 0;
    m_chat.UpdateRecipients(0);
    // An attendee with permission 0 can write only to the chair; the applause button stays
    // disabled when the user is not an operator.
    EXPECT_EQ(strChair + "=1", Recipients());
    EXPECT_FALSE(m_chat.m_btnClap.IsWindowEnabled());
    // Without private chat a newcomer is not listed.
    const ConfUserInfo dave = User(40, "dave");
    m_chat.AddRecipient(dave);
    EXPECT_EQ(strChair + "=1", Recipients());
    m_fakeHost.bChatMode = 1;
    // Permission 1 lists the other users from CopyUserList in their order, so dave, added after
    // the rebuild, comes last.
    m_chat.UpdateRecipients(1);
    m_chat.AddRecipient(dave);
    EXPECT_EQ(strChair + "=1,bob=24,carol=8,dave=40", Recipients());
    // Removing the selected entry selects entry 0.
    m_chat.m_recipients.SetCurSel(1);
    // Bob is the entry selected at index 1, so removing him moves the selection back to entry 0.
    m_chat.RemoveRecipient(24);
    EXPECT_EQ(strChair + "=1,carol=8,dave=40", Recipients());
    EXPECT_EQ(0, m_chat.m_recipients.GetCurSel());
    // The chair gets the whole list and the applause button.
    m_fakeHost.bOperator = true;
    m_chat.UpdateRecipients(0);
    EXPECT_EQ(strAll + "=0," + strChair + "=1,bob=24,carol=8", Recipients());
    EXPECT_TRUE(m_chat.m_btnClap.IsWindowEnabled());
}

TEST_F(ChatPanelTest, LanguageChangeKeepsTargetsAndSelection)
{
    m_fakeHost.bOperator = true;
    m_chat.UpdateRecipients(3);
    m_chat.m_recipients.SetCurSel(1);
    // From here on Lang reads the new file, so the expected labels are the new language's texts.
    g_strLangFile = (BinDir() + "Language\\SimplifiedChinese.ini").c_str();
    m_chat.UpdateTexts();
    EXPECT_EQ(Lang("IDS_ALL") + "=0," + Lang("IDS_LEADERCHAIR") + "=1,bob=24,carol=8", Recipients());
    // The labels are rebuilt, but the entries keep their order, their targets and the selected
    // index.
    EXPECT_EQ(1, m_chat.m_recipients.GetCurSel());
    m_chat.m_input.SetWindowText("q");
    m_chat.OnSend();
    ASSERT_EQ(1u, m_cmd.sent.size());
    // Index 1 still carries target 1, the chair, after the rebuild.
    EXPECT_EQ(1, m_cmd.sent[0].wTarget);
}

// The colour of the first character of the text's last occurrence in the pane.
COLORREF ColourOf(CRichEditCtrl& pane, const char* pszText)
{
    FINDTEXTEXA find;
    memset(&find, 0, sizeof(find));
    // cpMin above cpMax with no FR_DOWN flag searches backward from the end, so the last
    // occurrence is found first.
    find.chrg.cpMin = pane.GetTextLength();
    find.chrg.cpMax = 0;
    find.lpstrText = pszText;
    if (pane.SendMessage(EM_FINDTEXTEX, 0, (LPARAM)&find) < 0)
        return (COLORREF)-1;
    // Only the first matched character is selected, so the colour read belongs to that one
    // character.
    pane.SetSel(find.chrgText.cpMin, find.chrgText.cpMin + 1);
    CHARFORMAT cf;
    memset(&cf, 0, sizeof(cf));
    cf.dwMask = CFM_COLOR;
    pane.GetSelectionCharFormat(cf);
    return cf.crTextColor;
}

TEST_F(ChatPanelTest, HeaderAndTextTakeTheirColoursWithChineseLinesBefore)
{
    // These earlier lines have more bytes than characters, so the colour checks below land on the
    // right text only if the later colour ranges allow for that.
    m_chat.AddChatLine("\xd5\xc5\xc8\xfd", "me", "\xd6\xd0\xce\xc4\xd6\xd0\xce\xc4 one", RGB(255, 0, 0));
    m_chat.AddChatLine("bob", "me", "two", RGB(0, 128, 0));
    // The header takes HEADER_COLOR, grey 55, 55, 55, whatever colour its text has.
    EXPECT_EQ(RGB(55, 55, 55), ColourOf(m_chat.m_chatPane, "bob"));
    EXPECT_EQ(RGB(0, 128, 0), ColourOf(m_chat.m_chatPane, "two"));
    EXPECT_EQ(RGB(255, 0, 0), ColourOf(m_chat.m_chatPane, "one"));
    m_chat.AddSystemMessage("\xcf\xb5\xcd\xb3 red");
    EXPECT_EQ(RGB(255, 0, 0), ColourOf(m_chat.m_systemPane, "red"));
}

// A system line: the prefix, the text of IDS_SYSPOR followed by a colon, on a line of its own, then the text.
TEST_F(ChatPanelTest, SystemLinesFollowThePrefixAndItsColon)
{
    const std::string strBefore = Pane(m_chat.m_systemPane);
    m_chat.AddSystemMessage("first");
    m_chat.AddSystemMessage("second");
    // Each system line is the prefix and its colon on a line of its own, then the text on the next
    // line.
    const std::string strPrefix = Lang("IDS_SYSPOR") + ":\n";
    EXPECT_EQ(strPrefix + "first\n" + strPrefix + "second\n", Pane(m_chat.m_systemPane).substr(strBefore.size()));
}

TEST_F(ChatPanelTest, RecordingGetsFourRecordsPerChatLine)
{
    // While the host is not recording, no chat line is written to it.
    m_chat.AddChatLine("bob", "me", "not recorded", RGB(255, 0, 0));
    EXPECT_TRUE(m_fakeHost.records.empty());
    m_fakeHost.bRecording = true;
    m_chat.AddChatLine("bob", "me", "hello", RGB(255, 0, 0));
    m_chat.AddSystemMessage("system lines are not recorded");
    // Header colour, text colour, header string, text: four records for one line, and nothing for
    // the system line added after it.
    const std::vector<std::string> expected = {"1 373737", "2 0000ff", "3 " + SayTo("bob", "me"), "4 hello"};
    EXPECT_EQ(expected, m_fakeHost.records);
}

TEST_F(ChatPanelTest, ApplauseAtMostOnceInEightSeconds)
{
    BaseTickFn pfnOld = BaseSetTickSource(TestTick);
    CDlgChat::PlaySoundFn pfnOldSound = CDlgChat::s_pfnPlaySound;
    CDlgChat::s_pfnPlaySound = RecordSound;
    // The last applause time is static and shared by every panel in the process, so it is reset
    // here to keep earlier tests from blocking the first applause.
    CDlgChat::s_dwLastClapSent = 0;
    g_sounds.clear();
    const struct
    {
        DWORD dwNow;
        size_t nSent;
    } steps[] = {{50000, 1}, {58000, 1}, {58001, 2}, {60000, 2}};
    for (const auto& s : steps)
    {
        g_dwNow = s.dwNow;
        m_chat.OnClap();
        EXPECT_EQ(s.nSent, m_cmd.sent.size()) << s.dwNow;
        EXPECT_EQ(s.nSent, g_sounds.size()) << s.dwNow;
    }
    EXPECT_EQ(DM_CLAP, m_cmd.sent[0].wCode);
    EXPECT_EQ(0, m_cmd.sent[0].wTarget);
    EXPECT_TRUE(m_cmd.sent[0].data.empty());
    EXPECT_NE(std::string::npos, g_sounds[0].find("clapping.wav"));
    // The sound function and tick source are process-wide, so both are restored for the tests that
    // follow.
    CDlgChat::s_pfnPlaySound = pfnOldSound;
    BaseSetTickSource(pfnOld);
}

TEST_F(ChatPanelTest, TabsHideButtonAndEscape)
{
    m_chat.AddSystemMessage("line");
    EXPECT_NE(std::string::npos, Pane(m_chat.m_systemPane).find("line"));
    EXPECT_EQ(CDlgChat::TAB_CHAT, m_chat.m_nTab);
    m_chat.OnShowSystemTab();
    EXPECT_EQ(CDlgChat::TAB_SYSTEM, m_chat.m_nTab);
    EXPECT_TRUE(m_chat.m_systemPane.IsWindowVisible());
    EXPECT_FALSE(m_chat.m_chatPane.IsWindowVisible());
    // Sending switches back to the chat pane.
    m_chat.m_input.SetWindowText("x");
    // Sending from the system tab brings the chat tab back to the front.
    m_chat.OnSend();
    EXPECT_EQ(CDlgChat::TAB_CHAT, m_chat.m_nTab);
    m_chat.OnToggleChatArea();
    EXPECT_EQ(1, m_fakeHost.nToggles);
    CString str;
    m_chat.m_btnHide.GetWindowText(str);
    // After the toggle the chat area is collapsed, so the hide button offers to show it again.
    EXPECT_EQ(Lang("IDS_SHOWCHAT"), (LPCSTR)str);
    // Escape does not close the panel.
    m_chat.SendMessage(WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(m_chat.GetSafeHwnd() != NULL && m_chat.IsWindowVisible());
}

// The panel with the program's skin loaded (before the panel loads its pictures).
class ChatPanelSkinTest : public ChatPanelTest
{
protected:
    static void SetUpTestSuite()
    {
        // Run once for the whole suite: the font, then the program's paths, then the skin that the
        // panel's pictures are loaded from.
        CreateUIFont();
        InitAppPaths();
        LoadSkin();
    }
    static void TearDownTestSuite() { FreeSkinModule(); }

    // The rectangle of a window in the panel's client coordinates.
    CRect InPanel(HWND hWnd)
    {
        CRect rc;
        ::GetWindowRect(hWnd, &rc);
        m_chat.ScreenToClient(&rc);
        return rc;
    }
    // The skin scroll frame that holds a pane, NULL without one.
    HWND FrameOf(CRichEditCtrl& pane)
    {
        // The pane's GWLP_USERDATA holds a pointer to its skin scroll frame, or NULL when none is
        // attached.
        CSkinScrollFrame* p = (CSkinScrollFrame*)::GetWindowLongPtr(pane.GetSafeHwnd(), GWLP_USERDATA);
        return p != NULL ? p->GetSafeHwnd() : NULL;
    }
};

TEST_F(ChatPanelSkinTest, ButtonsInputAndSwatchTakeTheirSkinParts)
{
    const struct
    {
        const char* pszName;
        CSkinButton& button;
        // Bitmap ids for normal, pressed, hover and disabled; 0 means there is no picture, as for
        // the colour button's disabled state.
        int anIds[4];
    } buttons[] = {
        {"send", m_chat.m_btnSend, {119, 116, 118, 117}},
        {"hide", m_chat.m_btnHide, {119, 116, 118, 117}},
        {"colour", m_chat.m_btnColor, {254, 256, 255, 0}},
    };
    for (const auto& b : buttons)
    {
        for (int i = 0; i < 4; i++)
            EXPECT_EQ(b.anIds[i], b.button.m_nBitmapIds[i]) << b.pszName << " " << i;
        // The skin holds every picture named.
        for (int i = 0; i < 4; i++)
            if (b.anIds[i] != 0)
            {
                HBITMAP h = LoadSkinBitmap(b.anIds[i]);
                EXPECT_NE(nullptr, h) << b.pszName << " " << b.anIds[i];
                if (h != NULL)
                    DeleteObject(h);
            }
        EXPECT_TRUE((b.button.GetStyle() & BS_TYPEMASK) == BS_OWNERDRAW) << b.pszName;
    }
    // The tab pictures (down and up for each tab), the two background strips and the scroll bars.
    for (int nID : {250, 251, 252, 253, 341, 342, 133})
    {
        HBITMAP h = LoadSkinBitmap(nID);
        EXPECT_NE(nullptr, h) << nID;
        if (h != NULL)
            DeleteObject(h);
    }
    EXPECT_TRUE(m_chat.m_btnSend.m_bShowCaption);
    EXPECT_EQ(DT_CENTER, m_chat.m_btnSend.m_byAlign);
    // INPUT_LIMIT.
    EXPECT_EQ(1000u, m_chat.m_input.GetLimitText());

    // The swatch stays hidden; one second after creation it takes the text colour once.
    ASSERT_TRUE(m_chat.m_swatch.GetSafeHwnd() != NULL);
    EXPECT_EQ(CDlgChat::IDC_SWATCH, m_chat.m_swatch.GetDlgCtrlID());
    EXPECT_FALSE(m_chat.m_swatch.IsWindowVisible());
    m_chat.m_crText = RGB(1, 2, 3);
    // TIMER_SWATCH fires once, after 1000 ms; up to 3000 ms of pumping allows for a slow start.
    EXPECT_TRUE(PumpUntil([&] { return m_chat.m_swatch.GetColor() == RGB(1, 2, 3); }, 3000));
    m_chat.m_crText = RGB(9, 9, 9);
    PumpFor(1200);
    // The timer does not fire again, so a later change of the text colour is not copied into the
    // swatch.
    EXPECT_EQ(RGB(1, 2, 3), m_chat.m_swatch.GetColor());
    EXPECT_FALSE(m_chat.m_swatch.IsWindowVisible());
    // A colour picked in the swatch becomes the text colour.
    m_chat.SendMessage(WM_COLOR_PICKED, RGB(0, 128, 0), 0);
    EXPECT_EQ(RGB(0, 128, 0), m_chat.m_crText);
}

TEST_F(ChatPanelSkinTest, TabsSwapThePanesAndTheirScrollFrames)
{
    HWND hChatFrame = FrameOf(m_chat.m_chatPane);
    HWND hSystemFrame = FrameOf(m_chat.m_systemPane);
    ASSERT_NE(nullptr, hChatFrame);
    ASSERT_NE(nullptr, hSystemFrame);
    EXPECT_TRUE(m_chat.m_btnTabChat.IsDown());
    EXPECT_FALSE(m_chat.m_btnTabSystem.IsDown());
    EXPECT_TRUE(::IsWindowVisible(hChatFrame));
    EXPECT_FALSE(::IsWindowVisible(hSystemFrame));
    const CRect rcFrame = InPanel(hChatFrame);
    // The normal arrangement at 205 x 320: a margin of 4 on each side, a top of 29 and a bottom 57
    // above the panel's edge, which gives (4, 29, 201, 263).
    EXPECT_EQ(CRect(4, 29, 205 - 4, 320 - 57), rcFrame);
    EXPECT_EQ(rcFrame, InPanel(hSystemFrame));

    m_chat.OnShowSystemTab();
    EXPECT_FALSE(m_chat.m_btnTabChat.IsDown());
    EXPECT_TRUE(m_chat.m_btnTabSystem.IsDown());
    EXPECT_FALSE(::IsWindowVisible(hChatFrame));
    EXPECT_TRUE(::IsWindowVisible(hSystemFrame));
    EXPECT_TRUE(m_chat.m_systemPane.IsWindowVisible());
    // The nudge that repaints the frame leaves it where it was.
    EXPECT_EQ(rcFrame, InPanel(hSystemFrame));
    // The chat frame is hidden and the system frame is shown; both keep the same rectangle.
    m_chat.OnShowSystemTab(); // already current: nothing changes
    EXPECT_TRUE(m_chat.m_btnTabSystem.IsDown());
    m_chat.OnShowChatTab();
    EXPECT_TRUE(m_chat.m_btnTabChat.IsDown());
    EXPECT_TRUE(::IsWindowVisible(hChatFrame));
    EXPECT_FALSE(::IsWindowVisible(hSystemFrame));
    EXPECT_EQ(rcFrame, InPanel(hChatFrame));
}

TEST_F(ChatPanelSkinTest, SizingGrowsTheFramesAndFollowsArrangementAndChatArea)
{
    HWND hChatFrame = FrameOf(m_chat.m_chatPane);
    ASSERT_NE(nullptr, hChatFrame);
    const CRect rcBefore = InPanel(hChatFrame);
    // Larger: both frames grow by the change.
    m_chat.MoveWindow(0, 0, 260, 400);
    CRect rc = InPanel(hChatFrame);
    // 205 to 260 adds 55 to the width, and 320 to 400 adds 80 to the height.
    EXPECT_EQ(rcBefore.Width() + 55, rc.Width());
    EXPECT_EQ(rcBefore.Height() + 80, rc.Height());
    EXPECT_EQ(rc, InPanel(FrameOf(m_chat.m_systemPane)));
    // The compact arrangement (five windows): frames at (2, 27), the bottom row in one line.
    m_fakeHost.nLayoutMode = 2;
    m_chat.MoveWindow(0, 0, 240, 300);
    rc = InPanel(hChatFrame);
    // The compact arrangement has a margin of 2, a top of 27 and a bottom 28 above the panel's
    // edge: (2, 27, 238, 272) at 240 x 300.
    EXPECT_EQ(CRect(2, 27, 238, 300 - 28), rc);
    // Dividing the centres by 4 treats controls whose centres are close as being on the same row,
    // despite their different heights.
    EXPECT_EQ(InPanel(m_chat.m_input.GetSafeHwnd()).CenterPoint().y / 4,
              InPanel(m_chat.m_btnSend.GetSafeHwnd()).CenterPoint().y / 4);
    // Back to normal.
    m_fakeHost.nLayoutMode = 0;
    m_chat.MoveWindow(0, 0, 205, 320);
    EXPECT_EQ(rcBefore, InPanel(hChatFrame));
    const CRect rcNormalInput = InPanel(m_chat.m_input.GetSafeHwnd());

    // A mode change that keeps the panel's size (the main window places it where it already is): the
    // repaint that follows the placing puts the controls in the mode's arrangement.
    for (int nMode : {2, 0})
    {
        m_fakeHost.nLayoutMode = nMode;
        // The size does not change here, so it is the Repaint call that must put the controls into
        // the new mode's arrangement.
        m_chat.MoveWindow(0, 0, 205, 320);
        m_chat.Repaint();
        const CRect rcInput = InPanel(m_chat.m_input.GetSafeHwnd());
        const CRect rcSend = InPanel(m_chat.m_btnSend.GetSafeHwnd());
        // One row means the input line is level with the send button and lies to the right of the
        // colour button, as only the compact arrangement places it.
        const bool bOneRow = rcInput.CenterPoint().y / 4 == rcSend.CenterPoint().y / 4 &&
                             rcInput.left > InPanel(m_chat.m_btnColor.GetSafeHwnd()).left;
        EXPECT_EQ(nMode == 2, bOneRow) << nMode;
        if (nMode == 0)
        {
            EXPECT_EQ(rcNormalInput, rcInput) << "the input line takes its whole row again";
            EXPECT_LE(InPanel(m_chat.m_recipients.GetSafeHwnd()).bottom, rcInput.top)
                << "the closed recipient list stays above the input line";
        }
    }

    // A collapsed chat area hides the bottom controls; the swatch stays hidden either way.
    CWnd* apBottom[] = {&m_chat.m_btnSend, &m_chat.m_input, &m_chat.m_recipients, &m_chat.m_btnClap,
                        &m_chat.m_btnColor};
    m_fakeHost.bCollapsed = true;
    // One pixel of height more than the current size makes this a real size change, so the panel
    // lays itself out again and sees the collapsed state.
    m_chat.MoveWindow(0, 0, 205, 321);
    for (CWnd* p : apBottom)
        EXPECT_FALSE(p->IsWindowVisible()) << p->GetDlgCtrlID();
    EXPECT_FALSE(m_chat.m_swatch.IsWindowVisible());
    m_fakeHost.bCollapsed = false;
    m_chat.MoveWindow(0, 0, 205, 320);
    for (CWnd* p : apBottom)
        EXPECT_TRUE(p->IsWindowVisible()) << p->GetDlgCtrlID();
    EXPECT_FALSE(m_chat.m_swatch.IsWindowVisible());
}

TEST_F(ChatPanelSkinTest, BackgroundLinesFollowTheArrangement)
{
    const struct
    {
        int nMode;
        int yLine; // a line across the panel below the tabs
        int yAbove; // and one above the bottom area
    } cases[] = {
        {0, 27, 320 - 55},
        {7, 25, 320 - 26},
    };
    for (const auto& c : cases)
    {
        m_fakeHost.nLayoutMode = c.nMode;
        // Moving to 321 and then back to 320 makes the final move a real size change under the new
        // mode.
        m_chat.MoveWindow(0, 0, 205, 321);
        m_chat.MoveWindow(0, 0, 205, 320);
        // Erases and repaints the panel and all its children at once; the pump then lets the
        // painting finish before the pixels are read.
        m_chat.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        PumpFor(100);
        // Right of the tabs and left of the hide button nothing covers the background.
        EXPECT_EQ(g_crLineCol, ScreenPixel(m_chat.GetSafeHwnd(), 120, c.yLine)) << c.nMode;
        EXPECT_EQ(g_crAudioCol, ScreenPixel(m_chat.GetSafeHwnd(), 120, c.yLine + 1)) << c.nMode;
        // The line above the bottom area lies 55 pixels above the panel's edge in mode 0 and 26 in
        // mode 7.
        EXPECT_EQ(g_crLineCol, ScreenPixel(m_chat.GetSafeHwnd(), 180, c.yAbove)) << c.nMode;
    }
}
