// The file window over a recording host and a scripted file transfer library: both rows' state machines
// through the entry points, the progress threads' results, hostile offers, the receive folder and teardown.
#include <gtest/gtest.h>

#include <objbase.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include "DlgFileTransfer.h"
#include "DlgSelectReceiver.h"
#include "EnglishTexts.h"
#include "Ferrymoor.h"
#include "FileTransferFakes.h"
#include "MessagePump.h"
#include "Pixels.h"
#include "PromptDlg.h"
#include "ScopedModalHook.h"
#include "SkinConfig.h"
#include "TempDir.h"
#include "TestFiles.h"
#include "UIFont.h"

namespace
{
// Every offer and every send row in these tests carries this id, so send rows to different
// receivers belong to one offer.
const char kId[] = "6b29fc40-ca47-1067-b31d-00dd010662da";
// Multiples of 8, matching the fake host's user keys after it masks the low three bits.
const uint16_t BOB = 24, CAROL = 32, DAVE = 40;

// Joins with "|" and no leading separator: {"a","b"} gives "a|b", and an empty vector gives "",
// which the cases use for "nothing sent" or "nothing called".
std::string Joined(const std::vector<std::string>& lines)
{
    std::string s;
    for (const std::string& line : lines)
        s += (s.empty() ? "" : "|") + line;
    return s;
}

// Prompts are answered with OK; their messages are kept.
class PromptCatcher
{
public:
    // Only a CPromptDlg before it is shown is taken: its message is kept and the result set to
    // IDOK; any other window or stage returns FALSE and goes on as usual.
    PromptCatcher()
        : m_hook([this](const AFX_MODAL_REQUEST* pRequest, INT_PTR* pnResult) {
              CPromptDlg* pPrompt = dynamic_cast<CPromptDlg*>(pRequest->pWnd);
              if (pRequest->nStage != afxModalBefore || pPrompt == NULL)
                  return FALSE;
              m_messages.push_back((LPCSTR)pPrompt->m_strMessage);
              *pnResult = IDOK;
              return TRUE;
          })
    {
    }
    std::vector<std::string> m_messages;

private:
    // Declared after m_messages, so it is made after the vector and destroyed before it, and the
    // lambda never writes to a vector not yet built or already gone.
    ScopedModalHook m_hook;
};
} // namespace

class FileWindowTest : public ::testing::Test
{
protected:
    // The receive folder is only named here, not made; AnExistingFileGetsANumberedName relies on
    // being able to create it.
    void SetUp() override
    {
        UseEnglishTexts();
        CreateUIFont();
        m_host.m_strFolder = m_dir.File("received").c_str();
        NewWindow();
    }
    void TearDown() override { CloseWindow(); }

    // A window over an empty receive folder: a name an earlier window's download took is free again.
    void NewWindow()
    {
        // The old window goes first: it holds a pointer to the old library, which the reset below
        // deletes.
        CloseWindow();
        // Only files are deleted, so an earlier download's reserved name is free again.
        EmptyFolder(Folder());
        m_host.m_sent.clear();
        m_host.m_bOffline = false;
        // A fresh library per window makes task ids restart at 100 and Calls() start empty, which
        // the expected "StopRec 100" and "SendFile ..." lines rely on.
        m_pLib.reset(new CScriptedLibrary);
        m_pDlg.reset(new CDlgFileTransfer(&m_host, m_pLib.get()));
        // A short poll interval lets PumpUntil see the progress threads' results quickly.
        m_pDlg->m_dwPollMs = 5;
        // An ASSERT in a void helper returns from NewWindow only; the calling test then goes on
        // with the unshown window.
        ASSERT_TRUE(m_pDlg->CreateHidden(NULL));
    }
    void CloseWindow()
    {
        // DestroyWindow only if the window was made; the object is released either way.
        if (m_pDlg && m_pDlg->GetSafeHwnd() != NULL)
            m_pDlg->DestroyWindow();
        m_pDlg.reset();
    }
    void Select(CListCtrl& list, int n)
    {
        // The same bits are used as mask and value, so only the selected and focused bits change.
        list.SetItemState(n, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
    // Column 3 holds the status text that the tests compare with Lang strings and texts such as
    // "Receiving 40%".
    std::string ReceiveText(int n) { return (LPCSTR)m_pDlg->m_listReceive.GetItemText(n, 3); }
    std::string SendText(int n) { return (LPCSTR)m_pDlg->m_listSend.GetItemText(n, 3); }
    int ReceiveState(int n) { return m_pDlg->GetReceiveEntry(n).bState; }
    int SendState(int n) { return m_pDlg->GetSendEntry(n).bState; }
    bool Enabled(UINT nID) { return m_pDlg->GetDlgItem(nID)->IsWindowEnabled() != FALSE; }
    // Each row gets kId and 1234 bytes, so rows to different receivers share one offer, which is
    // what lets one upload serve them.
    void AddSendRow(uint16_t wReceiver, const char* pszName, const char* pszPath)
    {
        FileTransferEntry e = {};
        lstrcpynA(e.szFileId, kId, sizeof(e.szFileId));
        lstrcpynA(e.szPeerName, pszName, sizeof(e.szPeerName));
        lstrcpynA(e.szFile, pszPath, sizeof(e.szFile));
        e.dwSize = 1234;
        e.wPeerId = wReceiver;
        m_pDlg->AddSendEntry(e);
    }
    std::string Folder() { return (LPCSTR)m_host.m_strFolder; }
    // A missing folder returns quietly; subfolders are left in place.
    static void EmptyFolder(const std::string& strFolder)
    {
        WIN32_FIND_DATAA fd;
        HANDLE h = FindFirstFileA((strFolder + "\\*").c_str(), &fd);
        if (h == INVALID_HANDLE_VALUE)
            return;
        // do-while because FindFirstFileA has already filled fd with the first entry.
        do
            if ((fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
                DeleteFileA((strFolder + "\\" + fd.cFileName).c_str());
        while (FindNextFileA(h, &fd));
        FindClose(h);
    }

    // Members are destroyed in reverse order: the window before the library it points to, and the
    // temporary folder last.
    TempDir m_dir;
    CFakeFileHost m_host;
    std::unique_ptr<CScriptedLibrary> m_pLib;
    std::unique_ptr<CDlgFileTransfer> m_pDlg;
};

TEST_F(FileWindowTest, AnOfferBecomesARowWaitingForTheUser)
{
    // 5000 bytes is shown as "5 k" in column 2.
    m_pDlg->OnFileOffer(kId, 5000, "plan.txt", BOB);
    ASSERT_EQ(1, m_pDlg->GetReceiveCount());
    EXPECT_EQ("plan.txt", std::string((LPCSTR)m_pDlg->m_listReceive.GetItemText(0, 0)));
    EXPECT_EQ("bob", std::string((LPCSTR)m_pDlg->m_listReceive.GetItemText(0, 1)));
    EXPECT_EQ("5 k", std::string((LPCSTR)m_pDlg->m_listReceive.GetItemText(0, 2)));
    EXPECT_EQ(Lang("IDS_MES65"), ReceiveText(0));
    EXPECT_EQ(RECV_OFFERED, ReceiveState(0));
    EXPECT_TRUE(Enabled(CDlgFileTransfer::IDC_ACCEPT));
    EXPECT_TRUE(Enabled(CDlgFileTransfer::IDC_REFUSE));
    EXPECT_FALSE(Enabled(CDlgFileTransfer::IDC_STOP_RECEIVE));
    // The same offer again, or one from somebody not in the conference, adds nothing.
    m_pDlg->OnFileOffer(kId, 5000, "plan.txt", BOB);
    // 48 is no key of the fake host, so the peer name cannot be found.
    m_pDlg->OnFileOffer("other", 5000, "plan.txt", 48);
    EXPECT_EQ(1, m_pDlg->GetReceiveCount());
}

// The title's white text stands on the window's title strip: the label paints only its text, so the window
// must paint the strip under it as well. Read off the screen, most of the label shows the strip's colour of its
// row as it is beside the label.
TEST_F(FileWindowTest, TheTitleStandsOnTheTitleStrip)
{
    // The shipped blue skin gives the window its strip; the library is let go again after the test.
    struct ShippedSkin
    {
        ShippedSkin() { g_strSkinModule = GetAppDir() + "Skins\\SkinBlue.dll"; }
        ~ShippedSkin()
        {
            FreeSkinModule();
            g_strSkinModule.Empty();
        }
    } skin;
    FreeSkinModule();
    ASSERT_NE(nullptr, GetSkinModule());
    // Made again so the window is built while the shipped skin is set.
    NewWindow();
    m_pDlg->ShowCentred(NULL);
    CWnd* pTitle = m_pDlg->GetDlgItem(CDlgFileTransfer::IDC_TITLE);
    ASSERT_NE(nullptr, pTitle);
    CRect rcTitle;
    pTitle->GetWindowRect(&rcTitle);
    m_pDlg->ScreenToClient(&rcTitle);
    // 100 pixels right of the label, a point of the strip that the label does not cover.
    const int xBeside = rcTitle.right + 100;
    // The share of the label's pixels that show the strip's colour of their row.
    auto stripShare = [&]() {
        CClientDC dcWindow(m_pDlg.get()), dcTitle(pTitle);
        int nStrip = 0;
        for (int y = 0; y < rcTitle.Height(); y++)
        {
            const COLORREF crStrip = dcWindow.GetPixel(xBeside, rcTitle.top + y);
            for (int x = 0; x < rcTitle.Width(); x++)
                nStrip += dcTitle.GetPixel(x, y) == crStrip;
        }
        return nStrip * 100 / (rcTitle.Width() * rcTitle.Height());
    };
    // The pump waits for the paint; the EXPECT below measures again so a timeout still reports.
    PumpUntil([&] { return stripShare() > 50; });
    EXPECT_GT(stripShare(), 50) << "the label's background is the title strip; its last pixel: " << std::hex
                                << ScreenPixel(pTitle->m_hWnd, rcTitle.Width() - 1, rcTitle.Height() - 1);
    // A black pixel beside the label would mean the strip was never painted.
    EXPECT_NE(RGB(0, 0, 0), ScreenPixel(m_pDlg->m_hWnd, xBeside, rcTitle.top + 2)) << "the strip is painted";
}

TEST_F(FileWindowTest, ReceiveRowsFollowTheUserAndTheSender)
{
    // Each case starts from bob's offer. A accept, R refuse, S stop, W bob withdraws, Y bob says ready, L bob
    // leaves (or this side lost its connection), w, y and l the same from carol.
    const std::string strRec = "RecFile " + Folder() + "\\plan.txt 127.0.0.1:9000 extra=24 access=set";
    // Answer kinds as the cases use them: 1 accepts, 0 refuses, 2 stops.
    const std::string strAccepted = std::string("answer 24 ") + kId + " 1";
    const std::string strRefused = std::string("answer 24 ") + kId + " 0";
    const std::string strStopped = std::string("answer 24 ") + kId + " 2";
    const struct
    {
        const char* pszCase;
        const char* pszSteps;
        int nState;
        std::string strSent;
        std::string strCalls;
    } cases[] = {
        {"accept", "A", RECV_OFFERED, strAccepted, ""},
        {"refuse", "R", RECV_REFUSED, strRefused, ""},
        {"ready after the acceptance downloads", "AY", RECV_DOWNLOADING, strAccepted, strRec},
        {"ready twice downloads once", "AYY", RECV_DOWNLOADING, strAccepted, strRec},
        {"ready without an acceptance", "Y", RECV_OFFERED, "", ""},
        {"ready after a refusal", "RY", RECV_REFUSED, strRefused, ""},
        {"ready after a stop", "ASY", RECV_STOPPED, strAccepted + "|" + strStopped, ""},
        {"ready after the withdrawal", "AWY", RECV_WITHDRAWN, strAccepted, ""},
        {"withdrawn while downloading", "AYW", RECV_WITHDRAWN, strAccepted, strRec + "|StopRec 100"},
        {"withdrawn before an answer", "W", RECV_WITHDRAWN, "", ""},
        {"stopped while downloading", "AYS", RECV_STOPPED, strAccepted + "|" + strStopped,
         strRec + "|StopRec 100"},
        {"refuse after the acceptance", "AR", RECV_OFFERED, strAccepted, ""},
        {"another user's ready", "Ay", RECV_OFFERED, strAccepted, ""},
        {"another user's withdrawal", "Aw", RECV_OFFERED, strAccepted, ""},
        {"the sender left before an answer", "L", RECV_WITHDRAWN, "", ""},
        {"accept after the sender left", "LA", RECV_WITHDRAWN, "", ""},
        {"the sender left after the acceptance", "AL", RECV_WITHDRAWN, strAccepted, ""},
        {"ready after the sender left", "ALY", RECV_WITHDRAWN, strAccepted, ""},
        {"the sender left while downloading: the file server has the file", "AYL", RECV_DOWNLOADING,
         strAccepted, strRec},
        {"another user left", "Al", RECV_OFFERED, strAccepted, ""},
    };
    // Each case gets a fresh window and library, so the first download is always task 100 and
    // "StopRec 100" names it.
    for (const auto& c : cases)
    {
        NewWindow();
        m_pDlg->OnFileOffer(kId, 5000, "plan.txt", BOB);
        Select(m_pDlg->m_listReceive, 0);
        // Steps run in the order written: "AYS" accepts, takes bob's ready notice, then stops.
        for (const char* p = c.pszSteps; *p != '\0'; p++)
            switch (*p)
            {
            case 'A':
                m_pDlg->OnAccept();
                break;
            case 'R':
                m_pDlg->OnRefuse();
                break;
            case 'S':
                m_pDlg->OnStopReceive();
                break;
            case 'W':
                m_pDlg->OnOfferCancelled(kId, BOB);
                break;
            case 'Y':
                m_pDlg->OnFileReady(kId, BOB);
                break;
            case 'w':
                m_pDlg->OnOfferCancelled(kId, CAROL);
                break;
            case 'y':
                m_pDlg->OnFileReady(kId, CAROL);
                break;
            case 'L':
                m_pDlg->OnUserLeft(BOB);
                break;
            case 'l':
                m_pDlg->OnUserLeft(CAROL);
                break;
            }
        EXPECT_EQ(c.nState, ReceiveState(0)) << c.pszCase;
        // Withdrawn rows also show the withdrawn text, with Accept and Stop disabled.
        if (c.nState == RECV_WITHDRAWN)
        {
            EXPECT_EQ(Lang("IDS_MES66"), ReceiveText(0)) << c.pszCase;
            EXPECT_FALSE(Enabled(CDlgFileTransfer::IDC_ACCEPT) || Enabled(CDlgFileTransfer::IDC_STOP_RECEIVE))
                << c.pszCase;
        }
        EXPECT_EQ(c.strSent, Joined(m_host.m_sent)) << c.pszCase;
        EXPECT_EQ(c.strCalls, Joined(m_pLib->Calls())) << c.pszCase;
    }
}

TEST_F(FileWindowTest, TheDownloadThreadShowsProgressAndTheEnd)
{
    const struct
    {
        const char* pszCase;
        DWORD dwStatus;
        int nPercent;
        int nState;
        std::string strText;
    } cases[] = {
        {"percent 1 is shown as 0", FILE_TASK_RUNNING, 1, RECV_DOWNLOADING, "Receiving 0%"},
        {"percent", FILE_TASK_RUNNING, 40, RECV_DOWNLOADING, "Receiving 40%"},
        {"done", 1, 100, RECV_ENDED, Lang("IDS_MES75")},
        {"no connection", FILE_TASK_CONNECT_FAILED, 0, RECV_ENDED, Lang("IDS_MES80")},
        {"task gone", 0, 0, RECV_ENDED, Lang("IDS_MES81")},
    };
    for (const auto& c : cases)
    {
        NewWindow();
        m_pDlg->OnFileOffer(kId, 5000, "plan.txt", BOB);
        Select(m_pDlg->m_listReceive, 0);
        m_pDlg->OnAccept();
        m_pDlg->OnFileReady(kId, BOB);
        // Task 100 is the download that OnFileReady just started in this fresh window.
        m_pLib->Script(100, c.dwStatus, c.nPercent);
        // State and text are awaited together, since the progress thread may update one before the
        // other.
        EXPECT_TRUE(PumpUntil([&] { return ReceiveText(0) == c.strText && ReceiveState(0) == c.nState; }))
            << c.pszCase << ": " << ReceiveText(0);
        if (c.nState == RECV_ENDED)
        {
            EXPECT_EQ("StopRec 100", m_pLib->Calls().back()) << c.pszCase;
            // An ended row lets go of its task id, leaving 0.
            EXPECT_EQ(0, m_pDlg->GetReceiveEntry(0).nTaskId) << c.pszCase;
            EXPECT_FALSE(Enabled(CDlgFileTransfer::IDC_STOP_RECEIVE)) << c.pszCase;
        }
    }
}

TEST_F(FileWindowTest, HostileNamesNeverLeaveTheReceiveFolder)
{
    const struct
    {
        const char* pszOffered;
        const char* pszKept; // NULL: no row
    } cases[] = {
        {"..\\..\\evil.txt", "evil.txt"},
        {"C:\\Windows\\x.dll", "x.dll"},
        {"../up/a.txt", "a.txt"},
        {"CON", NULL},
        {"con.txt", NULL},
        {"LPT1", NULL},
        {"..", NULL},
        {".", NULL},
        {"", NULL},
        {"dir\\", NULL},
        {"a\x01"
         "b.txt",
         NULL},
        {"x:y.txt", NULL},
        {"C:x.txt", NULL},
        {"a?b", NULL},
        {"console.txt", "console.txt"},
    };
    for (const auto& c : cases)
    {
        NewWindow();
        m_pDlg->OnFileOffer(kId, 10, c.pszOffered, BOB);
        // NULL means the offer is dropped with no row at all.
        if (c.pszKept == NULL)
        {
            EXPECT_EQ(0, m_pDlg->GetReceiveCount()) << c.pszOffered;
            continue;
        }
        // An ASSERT inside the loop ends the whole test at the first failing case.
        ASSERT_EQ(1, m_pDlg->GetReceiveCount()) << c.pszOffered;
        EXPECT_STREQ(c.pszKept, m_pDlg->GetReceiveEntry(0).szFile);
        Select(m_pDlg->m_listReceive, 0);
        m_pDlg->OnAccept();
        m_pDlg->OnFileReady(kId, BOB);
        ASSERT_FALSE(m_pLib->Calls().empty()) << c.pszOffered;
        // The kept name is joined to the receive folder, whatever path the offer named.
        EXPECT_EQ("RecFile " + Folder() + "\\" + c.pszKept + " 127.0.0.1:9000 extra=24 access=set",
                  m_pLib->Calls()[0]);
    }
}

TEST_F(FileWindowTest, AnExistingFileGetsANumberedName)
{
    // The folder does not exist yet; plan.txt and plan (1).txt are taken, so the download must get
    // plan (2).txt.
    ASSERT_TRUE(CreateDirectoryA(Folder().c_str(), NULL));
    ASSERT_TRUE(WriteWholeFile(Folder() + "\\plan.txt", "mine"));
    ASSERT_TRUE(WriteWholeFile(Folder() + "\\plan (1).txt", "mine too"));
    m_pDlg->OnFileOffer(kId, 5000, "plan.txt", BOB);
    Select(m_pDlg->m_listReceive, 0);
    m_pDlg->OnAccept();
    m_pDlg->OnFileReady(kId, BOB);
    EXPECT_EQ("RecFile " + Folder() + "\\plan (2).txt 127.0.0.1:9000 extra=24 access=set",
              m_pLib->Calls().at(0));
}

// Two accepted offers of one name whose ready notices come before either download made its file: each gets a
// file of its own, the name taken when it is chosen; a download the library refuses leaves no file behind.
TEST_F(FileWindowTest, TwoDownloadsOfOneNameGetTwoFiles)
{
    // A second id, so the window keeps two rows of the same file name.
    const char kOtherId[] = "6b29fc40-ca47-1067-b31d-00dd010662db";
    m_pDlg->OnFileOffer(kId, 5000, "plan.txt", BOB);
    m_pDlg->OnFileOffer(kOtherId, 7000, "plan.txt", CAROL);
    ASSERT_EQ(2, m_pDlg->GetReceiveCount());
    for (int i = 0; i < 2; i++)
    {
        Select(m_pDlg->m_listReceive, i);
        m_pDlg->OnAccept();
    }
    m_pDlg->OnFileReady(kId, BOB);
    m_pDlg->OnFileReady(kOtherId, CAROL);
    // The second download gets plan (1).txt because the first has already reserved plan.txt before
    // any data arrived.
    EXPECT_EQ("RecFile " + Folder() + "\\plan.txt 127.0.0.1:9000 extra=24 access=set|RecFile " + Folder() +
                  "\\plan (1).txt 127.0.0.1:9000 extra=32 access=set",
              Joined(m_pLib->Calls()));

    NewWindow();
    // RecFile now returns 0, so the download never starts and its reserved name must be removed.
    m_pLib->m_bRefuse = true;
    m_pDlg->OnFileOffer(kId, 5000, "plan.txt", BOB);
    Select(m_pDlg->m_listReceive, 0);
    m_pDlg->OnAccept();
    m_pDlg->OnFileReady(kId, BOB);
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA((Folder() + "\\plan.txt").c_str()));
}

// The empty file that takes a download's name goes when the row ends without the file: the next download of
// that name gets the name itself, not "name (1)". A file that arrived, empty or not, or a part that arrived
// before a failure, stays; so does one the library reports arrived when the row is stopped, withdrawn or
// closed before the window handled that poll.
TEST_F(FileWindowTest, ADownloadThatEndsWithoutItsFileLeavesNoEmptyFile)
{
    // How a case ends: a polled status, the user's stop, the sender's withdrawal or the window
    // closing.
    enum End
    {
        PROGRESS, // the task reports the status
        USER_STOPS,
        SENDER_WITHDRAWS,
        WINDOW_CLOSES,
    };
    const struct
    {
        const char* pszCase;
        End end;
        DWORD dwStatus; // what the task reports: polled (PROGRESS), or at the end, unpolled (0: running)
        const char* pszArrived; // what the download wrote before its end
        bool bKept;
    } cases[] = {
        {"no connection", PROGRESS, FILE_TASK_CONNECT_FAILED, "", false},
        {"task gone", PROGRESS, 0, "", false},
        {"stopped by the user", USER_STOPS, 0, "", false},
        {"withdrawn by the sender", SENDER_WITHDRAWS, 0, "", false},
        {"the window closes", WINDOW_CLOSES, 0, "", false},
        {"an empty file received", PROGRESS, 1, "", true},
        {"a file received", PROGRESS, 1, "data", true},
        {"part of it, then no connection", PROGRESS, FILE_TASK_CONNECT_FAILED, "da", true},
        {"part of it, then stopped", USER_STOPS, 0, "da", true},
        {"an empty file arrived, not yet polled, then stopped", USER_STOPS, 1, "", true},
        {"an empty file arrived, not yet polled, then withdrawn", SENDER_WITHDRAWS, 1, "", true},
        {"an empty file arrived, not yet polled, then the window closes", WINDOW_CLOSES, 1, "", true},
    };
    const std::string strFile = Folder() + "\\plan.txt";
    for (const auto& c : cases)
    {
        NewWindow();
        m_pDlg->OnFileOffer(kId, 4, "plan.txt", BOB);
        Select(m_pDlg->m_listReceive, 0);
        m_pDlg->OnAccept();
        m_pDlg->OnFileReady(kId, BOB);
        // The name is reserved as soon as the download starts, before any data comes.
        ASSERT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(strFile.c_str())) << c.pszCase << ": reserved";
        if (*c.pszArrived != '\0')
            ASSERT_TRUE(WriteWholeFile(strFile, c.pszArrived)) << c.pszCase;
        // Nothing is pumped before the end: the window has not handled a poll that saw the task's status.
        if (c.end != PROGRESS && c.dwStatus != 0)
            m_pLib->Script(100, c.dwStatus, 0);
        switch (c.end)
        {
        case PROGRESS:
            m_pLib->Script(100, c.dwStatus, 0);
            EXPECT_TRUE(PumpUntil([&] { return ReceiveState(0) == RECV_ENDED; })) << c.pszCase;
            break;
        case USER_STOPS:
            m_pDlg->OnStopReceive();
            break;
        case SENDER_WITHDRAWS:
            m_pDlg->OnOfferCancelled(kId, BOB);
            break;
        case WINDOW_CLOSES:
            CloseWindow();
            break;
        }
        // Kept means the file still exists afterwards; then its content must be what arrived.
        EXPECT_EQ(c.bKept, GetFileAttributesA(strFile.c_str()) != INVALID_FILE_ATTRIBUTES) << c.pszCase;
        if (c.bKept)
            EXPECT_EQ(c.pszArrived, ReadWholeFile(strFile)) << c.pszCase;
    }
}

TEST_F(FileWindowTest, AFolderThatCannotBeMadeRefusesTheOffer)
{
    // blocker is a file, so no folder can be made under it.
    ASSERT_TRUE(WriteWholeFile(m_dir.File("blocker"), "a file"));
    m_host.m_strFolder = m_dir.File("blocker\\sub").c_str();
    m_pDlg->OnFileOffer(kId, 5000, "plan.txt", BOB);
    Select(m_pDlg->m_listReceive, 0);
    // Installed just before OnAccept, so only the prompt about the folder is caught and answered
    // OK.
    PromptCatcher prompts;
    m_pDlg->OnAccept();
    EXPECT_EQ(std::string("answer 24 ") + kId + " 0", Joined(m_host.m_sent)) << "refused, never accepted";
    EXPECT_EQ(RECV_REFUSED, ReceiveState(0));
    EXPECT_EQ(Lang("IDS_MES47"), Joined(prompts.m_messages));
    // A ready notice after the refusal must start no download.
    m_pDlg->OnFileReady(kId, BOB);
    EXPECT_TRUE(m_pLib->Calls().empty());
}

// The text of a folder that cannot be made serves the received files as well as the local recordings: in no
// language does it speak of recordings only.
TEST_F(FileWindowTest, TheFolderPromptFitsTheReceivedFiles)
{
    const struct
    {
        const char* pszFile;
        UINT nCodePage;
        const wchar_t* pszRecordings;
    } languages[] = {
        {"English.ini", 936, L"recording"},
        {"SimplifiedChinese.ini", 936, L"\u5f55\u50cf"},
        {"TraditionalChinese.ini", 950, L"\u9304\u5f71"},
    };
    for (const auto& l : languages)
    {
        // Each language file is read in turn; UseEnglishTexts restores the test texts at the end.
        g_strLangFile = (ProgramDir() + "Language\\" + l.pszFile).c_str();
        const std::string strText = Lang("IDS_MES47");
        ASSERT_NE("Not found", strText) << l.pszFile;
        wchar_t szWide[512] = {0};
        // Decoded with the language's code page; 511 leaves room for the final zero.
        ASSERT_LT(0, MultiByteToWideChar(l.nCodePage, 0, strText.c_str(), -1, szWide, 511)) << l.pszFile;
        EXPECT_EQ(nullptr, wcsstr(szWide, l.pszRecordings)) << l.pszFile;
    }
    UseEnglishTexts();
}

TEST_F(FileWindowTest, OneUploadServesEveryReceiverOfAnOffer)
{
    AddSendRow(BOB, "bob", "C:\\data\\report.txt");
    AddSendRow(CAROL, "carol", "C:\\data\\report.txt");
    EXPECT_EQ("report.txt", std::string((LPCSTR)m_pDlg->m_listSend.GetItemText(0, 0)));
    EXPECT_EQ(Lang("IDS_MES82"), SendText(0));
    m_pDlg->OnOfferAccepted(kId, BOB);
    m_pDlg->OnOfferAccepted(kId, CAROL);
    // Carol's acceptance reuses the running upload instead of starting a second task.
    EXPECT_EQ("SendFile C:\\data\\report.txt 127.0.0.1:9000 access=set", Joined(m_pLib->Calls()))
        << "one upload";
    EXPECT_EQ(100, m_pDlg->GetSendEntry(0).nTaskId);
    EXPECT_EQ(100, m_pDlg->GetSendEntry(1).nTaskId);
    // Bob stops: his row lets go of the upload, which goes on for carol.
    m_pDlg->OnReceiverStopped(kId, BOB);
    EXPECT_EQ(SEND_STOPPED, SendState(0));
    EXPECT_EQ(0, m_pDlg->GetSendEntry(0).nTaskId);
    EXPECT_EQ(SEND_UPLOADING, SendState(1));
    EXPECT_EQ(1u, m_pLib->Calls().size()) << "not stopped";
    // Past 1 percent carol hears the file is ready; at the end her row is uploaded and the task stopped.
    m_pLib->Script(100, FILE_TASK_RUNNING, 30);
    const std::string strReady = std::string("offer 32 ") + kId + " 2";
    EXPECT_TRUE(PumpUntil([&] { return SendText(1) == "Uploading 30%"; })) << SendText(1);
    EXPECT_EQ(strReady, Joined(m_host.m_sent));
    // Status 1 at 100 percent ends the upload; the task is stopped once the last row using it is
    // done.
    m_pLib->Script(100, 1, 100);
    EXPECT_TRUE(PumpUntil([&] { return SendState(1) == SEND_ENDED; }));
    EXPECT_EQ(Lang("IDS_MES77"), SendText(1));
    EXPECT_EQ(strReady, Joined(m_host.m_sent)) << "ready is said once";
    EXPECT_EQ("StopSend 100", m_pLib->Calls().back());
}

TEST_F(FileWindowTest, RowsSharingAFinishedUploadEndAsUploaded)
{
    AddSendRow(BOB, "bob", "C:\\data\\report.txt");
    AddSendRow(CAROL, "carol", "C:\\data\\report.txt");
    m_pDlg->OnOfferAccepted(kId, BOB);
    m_pDlg->OnOfferAccepted(kId, CAROL);
    // A zero-length file reports percent 1 until it is done: the end itself says ready to both.
    m_pLib->Script(100, 1, 1);
    EXPECT_TRUE(PumpUntil([&] { return SendState(0) == SEND_ENDED && SendState(1) == SEND_ENDED; }));
    EXPECT_EQ(Lang("IDS_MES77"), SendText(0));
    EXPECT_EQ(Lang("IDS_MES77"), SendText(1));
    std::vector<std::string> sent = m_host.m_sent;
    // Sorted because the order depends on which row's thread reports first.
    std::sort(sent.begin(), sent.end()); // whichever row's thread reported first
    EXPECT_EQ(std::string("offer 24 ") + kId + " 2|offer 32 " + kId + " 2", Joined(sent));
}

TEST_F(FileWindowTest, SendRowsFollowTheReceiverAndTheUser)
{
    // a bob accepts, r refuses, s stops; l bob leaves; c the user cancels; C carol accepts.
    const std::string strUpload = "SendFile C:\\f.bin 127.0.0.1:9000 access=set";
    const struct
    {
        const char* pszCase;
        const char* pszSteps;
        int nState;
        const char* pszKey;
        std::string strCalls;
        std::string strSent;
    } cases[] = {
        {"refused", "r", SEND_REFUSED, "IDS_MES67", "", ""},
        {"refused after the acceptance", "ar", SEND_UPLOADING, "IDS_MES69", strUpload, ""},
        {"accepted twice", "aa", SEND_UPLOADING, "IDS_MES69", strUpload, ""},
        {"stopped before accepting", "s", SEND_OFFERED, "IDS_MES82", "", ""},
        {"stopped while uploading", "as", SEND_STOPPED, "IDS_MES68", strUpload + "|StopSend 100", ""},
        {"left while offered", "l", SEND_ENDED, "IDS_MES79", "", ""},
        {"left while uploading", "al", SEND_ENDED, "IDS_MES79", strUpload + "|StopSend 100", ""},
        {"cancelled by the user", "c", SEND_CANCELLED, "IDS_MES70", "",
         std::string("offer 24 ") + kId + " 1"},
        {"cancelled while uploading", "ac", SEND_CANCELLED, "IDS_MES70", strUpload + "|StopSend 100",
         std::string("offer 24 ") + kId + " 1"},
        {"another user's acceptance", "C", SEND_OFFERED, "IDS_MES82", "", ""},
    };
    // A fresh window each time, so the upload is always task 100.
    for (const auto& c : cases)
    {
        NewWindow();
        AddSendRow(BOB, "bob", "C:\\f.bin");
        Select(m_pDlg->m_listSend, 0);
        // Steps run in order: "ac" accepts, then the user cancels the upload.
        for (const char* p = c.pszSteps; *p != '\0'; p++)
            switch (*p)
            {
            case 'a':
                m_pDlg->OnOfferAccepted(kId, BOB);
                break;
            case 'r':
                m_pDlg->OnOfferRefused(kId, BOB);
                break;
            case 's':
                m_pDlg->OnReceiverStopped(kId, BOB);
                break;
            case 'l':
                m_pDlg->OnUserLeft(BOB);
                break;
            case 'c':
                m_pDlg->OnStopSend();
                break;
            case 'C':
                m_pDlg->OnOfferAccepted(kId, CAROL);
                break;
            }
        EXPECT_EQ(c.nState, SendState(0)) << c.pszCase;
        EXPECT_EQ(Lang(c.pszKey), SendText(0)) << c.pszCase;
        EXPECT_EQ(c.strCalls, Joined(m_pLib->Calls())) << c.pszCase;
        EXPECT_EQ(c.strSent, Joined(m_host.m_sent)) << c.pszCase;
    }
}

TEST_F(FileWindowTest, AnUploadThatFailsSaysSo)
{
    const struct
    {
        const char* pszCase;
        bool bRefuse;
        DWORD dwStatus;
        const char* pszKey;
    } cases[] = {
        {"not started", true, 0, "IDS_MES81"},
        {"no connection", false, FILE_TASK_CONNECT_FAILED, "IDS_MES80"},
        {"task gone", false, 0, "IDS_MES81"},
    };
    for (const auto& c : cases)
    {
        NewWindow();
        AddSendRow(BOB, "bob", "C:\\f.bin");
        // With m_bRefuse the SendFile call returns 0 and the row ends without any polling.
        m_pLib->m_bRefuse = c.bRefuse;
        m_pDlg->OnOfferAccepted(kId, BOB);
        if (!c.bRefuse)
            m_pLib->Script(100, c.dwStatus, 0);
        // Every failure withdraws the offer (kind 1) and sends no ready notice.
        EXPECT_TRUE(PumpUntil([&] { return SendState(0) == SEND_ENDED; })) << c.pszCase;
        EXPECT_EQ(Lang(c.pszKey), SendText(0)) << c.pszCase;
        EXPECT_EQ(std::string("offer 24 ") + kId + " 1", Joined(m_host.m_sent))
            << c.pszCase << ": no ready for a failed upload, the offer is withdrawn";
    }
}

// A ready notice or a withdrawal that does not go out (the connection is lost) leaves the receiver without
// word: the row ends as the receiver's leave ends it, never as uploaded, and the upload stops.
TEST_F(FileWindowTest, ANoticeThatDoesNotGoOutEndsTheRowAsTheReceiversLeave)
{
    const struct
    {
        const char* pszCase;
        DWORD dwStatus;
        int nPercent;
    } cases[] = {
        {"ready past 1 percent", FILE_TASK_RUNNING, 30},
        {"ready at the end", 1, 100},
        {"the withdrawal of a failed upload", 0, 0},
        {"the withdrawal of an upload without the file server", FILE_TASK_CONNECT_FAILED, 0},
    };
    for (const auto& c : cases)
    {
        NewWindow();
        AddSendRow(BOB, "bob", "C:\\f.bin");
        Select(m_pDlg->m_listSend, 0);
        m_pDlg->OnOfferAccepted(kId, BOB);
        // Set after the acceptance, so the upload starts and only the later notice fails to go
        // out.
        m_host.m_bOffline = true;
        m_pLib->Script(100, c.dwStatus, c.nPercent);
        EXPECT_TRUE(PumpUntil([&] { return SendState(0) == SEND_ENDED; }))
            << c.pszCase << ": " << SendText(0);
        EXPECT_EQ(Lang("IDS_MES79"), SendText(0)) << c.pszCase;
        // The upload stops, and the row lets go of task 100 and disables Stop.
        EXPECT_EQ("StopSend 100", m_pLib->Calls().back()) << c.pszCase;
        EXPECT_EQ(0, m_pDlg->GetSendEntry(0).nTaskId) << c.pszCase;
        EXPECT_FALSE(Enabled(CDlgFileTransfer::IDC_STOP_SEND)) << c.pszCase;
    }
}

TEST_F(FileWindowTest, TeardownEndsTheThreadsAndTheTasks)
{
    m_pDlg->OnFileOffer(kId, 5000, "plan.txt", BOB);
    Select(m_pDlg->m_listReceive, 0);
    // The download takes task 100, so the shared upload started next is 101.
    m_pDlg->OnAccept();
    m_pDlg->OnFileReady(kId, BOB);
    // One upload shared by two receivers: stopped once.
    AddSendRow(CAROL, "carol", "C:\\f.bin");
    AddSendRow(DAVE, "dave", "C:\\f.bin");
    m_pDlg->OnOfferAccepted(kId, CAROL);
    m_pDlg->OnOfferAccepted(kId, DAVE);
    // Gives the progress threads time to start before teardown.
    PumpFor(50);
    m_pDlg->DestroyWindow();
    const std::vector<std::string> calls = m_pLib->Calls();
    // Each task is stopped exactly once, even with two rows sharing the upload.
    EXPECT_EQ(1, std::count(calls.begin(), calls.end(), "StopSend 101")) << Joined(calls);
    EXPECT_EQ(1, std::count(calls.begin(), calls.end(), "StopRec 100")) << Joined(calls);
    // The C++ object still exists after DestroyWindow, and its rows have let go of their tasks.
    EXPECT_EQ(0, m_pDlg->GetSendEntry(0).nTaskId);
}

// The same GUID always gives the same number, and two fresh GUIDs give different ones.
TEST(FileAccessNumber, EachOfferHasItsOwn)
{
    GUID a = {}, b = {};
    ASSERT_EQ(S_OK, CoCreateGuid(&a));
    ASSERT_EQ(S_OK, CoCreateGuid(&b));
    EXPECT_EQ(FileAccessNumber(a), FileAccessNumber(a));
    EXPECT_NE(FileAccessNumber(a), FileAccessNumber(b));
    EXPECT_NE(0u, FileAccessNumber(GUID()));
}
