// The roll call against the real conference server (everyone who entered the room, present or gone), over a
// scripted conference object (odd roles, a failing query), and its export: the bytes of the file in code
// page 936 with a fixed clock, and a target that cannot be written.
#include <gtest/gtest.h>

#include <winsock2.h>

#include <afxdlgs.h>
#include <memory>
#include <string>
#include <vector>
#include "AttendanceText.h"
#include "DlgRollCall.h"
#include "EnglishTexts.h"
#include "MessagePump.h"
#include "PromptDlg.h"
#include "QuietSession.h"
#include "ScopedModalHook.h"
#include "ScriptedMoothub.h"
#include "TempDir.h"
#include "TestConfServer.h"
#include "TestFiles.h"

namespace
{
// Three accounts, admin with the chair flag and alice and bob without it, and room 1, which admits
// guests; every session in these tests joins that room.
const char* kServerIni = "[Conference]\nPort=0\n"
                         "[Users]\nadmin=adminpw,chair,group=1\nalice=alicepw,group=2\nbob=bobpw,group=2\n"
                         "[Room1]\nID=1\nName=Main room\nMaxUsers=8\nMode=free\nGuests=1\n";

void FixedNow(SYSTEMTIME* pTime)
{
    *pTime = SYSTEMTIME{};
    // The whole struct was zeroed first, so fields not set here, such as the weekday and
    // milliseconds, are 0.
    pTime->wYear = 2026, pTime->wMonth = 3, pTime->wDay = 9;
    pTime->wHour = 8, pTime->wMinute = 5, pTime->wSecond = 7;
}

// One row of the list as the user sees it: the name and the icon.
struct Row
{
    std::string strName;
    int nIcon;
    // Equality and the stream operator let gtest compare vectors of rows and print them when a
    // check fails.
    bool operator==(const Row& o) const { return strName == o.strName && nIcon == o.nIcon; }
};
std::ostream& operator<<(std::ostream& os, const Row& r)
{
    return os << r.strName << "/" << r.nIcon;
}

std::vector<Row> Rows(CDlgRollCall& dlg)
{
    std::vector<Row> rows;
    for (int i = 0; i < dlg.m_list.GetItemCount(); i++)
    {
        LVITEMA item = {};
        // Only the image index is requested; the name is read with GetItemText.
        item.mask = LVIF_IMAGE;
        item.iItem = i;
        dlg.m_list.GetItem(&item);
        rows.push_back({(LPCSTR)dlg.m_list.GetItemText(i, 0), item.iImage});
    }
    return rows;
}

// Records the prompts' texts and the file dialogs; a save dialog is answered with the path given.
class ModalRecorder
{
public:
    ModalRecorder()
        : m_hook([this](const AFX_MODAL_REQUEST* pRequest, INT_PTR* pnResult) {
              // Only the stage before a modal window runs is handled; every other stage returns
              // FALSE and is left alone.
              if (pRequest->nStage != afxModalBefore)
                  return FALSE;
              // A prompt is recorded and answered IDOK without being shown.
              if (CPromptDlg* pPrompt = dynamic_cast<CPromptDlg*>(pRequest->pWnd))
                  m_prompts.push_back((LPCSTR)pPrompt->m_strMessage);
              else if (CFileDialog* pFile = dynamic_cast<CFileDialog*>(pRequest->pWnd))
              {
                  // The entry is the offered file name and the title joined by '|', with an empty
                  // title when none is set.
                  m_fileDialogs.push_back(std::string(pFile->m_ofn.lpstrFile) + "|" +
                                          (pFile->m_ofn.lpstrTitle ? pFile->m_ofn.lpstrTitle : ""));
                  // With no path set, the save dialog is answered as cancelled.
                  if (m_strSaveAs.empty())
                  {
                      *pnResult = IDCANCEL;
                      return TRUE;
                  }
                  // lstrcpynA copies at most nMaxFile characters including the terminator, so the
                  // chosen path is cut to the dialog's buffer rather than overrunning it.
                  lstrcpynA(pFile->m_ofn.lpstrFile, m_strSaveAs.c_str(), (int)pFile->m_ofn.nMaxFile);
              }
              *pnResult = IDOK;
              // Any other modal window reaching this point is answered IDOK without being shown as
              // well.
              return TRUE;
          })
    {
    }
    std::vector<std::string> m_prompts;
    std::vector<std::string> m_fileDialogs; // the offered name and the title of each
    std::string m_strSaveAs;

private:
    // Declared after the vectors the hook fills, so they are built before it and destroyed after
    // it.
    ScopedModalHook m_hook;
};

class RollCallTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseEnglishTexts();
        // Each session is given this ini path; it holds only an [appinfo] header.
        ASSERT_TRUE(WriteWholeFile(m_dir.File("Quenlori.ini"), "[appinfo]\r\n"));
        // The dialog reads the clock through this pointer, so every test sees the same date line.
        CDlgRollCall::s_pfnNow = FixedNow;
    }
    // Restores a clock reading local time, so tests after this fixture do not keep the fixed one.
    void TearDown() override { CDlgRollCall::s_pfnNow = [](SYSTEMTIME* p) { GetLocalTime(p); }; }
    std::unique_ptr<CDlgRollCall> Dialog(CConfSession& session)
    {
        std::unique_ptr<CDlgRollCall> dlg(new CDlgRollCall(session.GetConference(), session.GetUserList(), NULL));
        // The session is set before the window is created hidden; the tests expect no query until
        // the window is shown.
        dlg->SetSession(&session);
        EXPECT_TRUE(dlg->CreateHidden(NULL));
        return dlg;
    }
    TempDir m_dir{"rollcall"};
    ModalRecorder m_modal;
};
} // namespace

TEST(AttendanceTextTest, TheFileHoldsTheDateLineThenOneLinePerMemberInCodePage936)
{
    // The expected bytes are in code page 936 and this AttendanceFileText call passes no code
    // page, so the comparison holds only when the system code page is 936.
    ASSERT_EQ(936u, GetACP()) << "the suite's tests run in code page 936";
    std::vector<AttendeeRecord> records(3);
    // Each record is given as id, name, role and present flag; admin is role 0 and present.
    records[0] = AttendeeRecord{1, "admin", 0, 1};
    records[1] = AttendeeRecord{2, "\xcd\xf5\xce\xe5", 5, 1}; // 王五 as a listener (role 5)
    records[2] = AttendeeRecord{3, "alice", 1, 0};
    // The expected line below holds every byte of the field and nothing past it.
    memset(records[2].szName, 'n', sizeof(records[2].szName)); // unterminated: bounded by the field
    SYSTEMTIME now;
    FixedNow(&now);
    // A date line, an empty line, then one line per record of name, role text and presence text
    // separated by two spaces, each ending in CRLF.
    const std::string strExpected = std::string("2026-03-09 08:05:07\r\n\r\n") +
                                    "admin  \xd6\xf7\xcf\xaf\xd3\xc3\xbb\xa7  \xb3\xf6\xcf\xaf\r\n" +
                                    "\xcd\xf5\xce\xe5  \xc5\xd4\xcc\xfd\xd3\xc3\xbb\xa7  \xb3\xf6\xcf\xaf\r\n" +
                                    std::string(64, 'n') + "  \xc6\xd5\xcd\xa8\xd3\xc3\xbb\xa7  \xc8\xb1\xcf\xaf\r\n";
    EXPECT_EQ(strExpected, AttendanceFileText(now, records));
}

// In every code page the export reads whole: no character of its fixed texts, its default file name or its
// filter becomes "?" (a "?" in the name makes the save dialog take it as a filter).
TEST(AttendanceTextTest, TheExportReadsWholeInEveryCodePage)
{
    // Per code page, the role and presence texts and the file name the export must produce, as
    // wide characters, so the check does not depend on one code page's bytes.
    const struct
    {
        UINT nCodePage;
        const wchar_t* pszChairPresent;
        const wchar_t* pszNormalAbsent;
        const wchar_t* pszListenerPresent;
        const wchar_t* pszFileName;
    } cases[] = {
        {936, L"\x4e3b\x5e2d\x7528\x6237  \x51fa\x5e2d", L"\x666e\x901a\x7528\x6237  \x7f3a\x5e2d",
         L"\x65c1\x542c\x7528\x6237  \x51fa\x5e2d", L"\x51fa\x5e2d\x8bb0\x5f55.txt"},
        {950, L"\x4e3b\x5e2d\x7528\x6236  \x51fa\x5e2d", L"\x666e\x901a\x7528\x6236  \x7f3a\x5e2d",
         L"\x65c1\x807d\x7528\x6236  \x51fa\x5e2d", L"\x51fa\x5e2d\x8a18\x9304.txt"},
        {1252, L"Chair  present", L"Normal user  absent", L"Listener  present", L"Attendance.txt"},
    };
    auto Wide = [](const std::string& str, UINT nCodePage) {
        wchar_t sz[512] = {0};
        // Converts back with the case's code page, so a character lost in encoding shows as a
        // mismatch against the expected wide text; 511 characters plus the terminator is longer
        // than any text here.
        MultiByteToWideChar(nCodePage, 0, str.c_str(), -1, sz, 511);
        return std::wstring(sz);
    };
    SYSTEMTIME now;
    FixedNow(&now);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.nCodePage);
        std::vector<AttendeeRecord> records = {AttendeeRecord{1, "admin", 0, 1}, AttendeeRecord{2, "bob", 1, 0},
                                               AttendeeRecord{3, "eve", 5, 1}};
        const std::wstring strText = Wide(AttendanceFileText(now, records, c.nCodePage), c.nCodePage);
        EXPECT_EQ(std::wstring(L"2026-03-09 08:05:07\r\n\r\nadmin  ") + c.pszChairPresent + L"\r\nbob  " +
                      c.pszNormalAbsent + L"\r\neve  " + c.pszListenerPresent + L"\r\n",
                  strText);
        // The default file name must come back whole in the same code page.
        EXPECT_EQ(std::wstring(c.pszFileName), Wide((LPCSTR)AttendanceFileName(c.nCodePage), c.nCodePage));
        const std::string strFilter = (LPCSTR)AttendanceFilter(c.nCodePage);
        EXPECT_EQ(std::string::npos, strFilter.find('?')) << strFilter;
        // The filter's description may differ per code page, but from its first '(' it must read
        // "(*.txt)|*.txt|", the 14 characters compared.
        EXPECT_EQ(std::string("(*.txt)|*.txt|"), strFilter.substr(strFilter.find('('), 14));
    }
}

TEST(AttendanceTextTest, EachRoleAndPresenceHasItsIcon)
{
    struct Case
    {
        BYTE byRole, byPresent;
        int nIcon;
    } cases[] = {{0, 1, 0}, {1, 1, 1}, {2, 1, 2}, {5, 1, 2}, {0, 0, 3}, {1, 0, 4}, {2, 0, 5}, {255, 0, 5}, {1, 9, 1}};
    // Present roles give icon 0 for role 0, 1 for 1 and 2 for 2 and 5; absence adds 3, giving 3, 4
    // and 5. A role outside these, such as 255, gets the role-2 icon, and any nonzero present
    // value, such as 9, counts as present.
    for (const Case& c : cases)
        EXPECT_EQ(c.nIcon, CDlgRollCall::IconOf(c.byRole, c.byPresent)) << int(c.byRole) << "," << int(c.byPresent);
}

TEST_F(RollCallTest, TheChairSeesWhoCameAndWhoLeftFromTheServer)
{
    CTestConfServer server;
    std::string strError;
    // The server runs in this process on a free port; on failure the reason comes back in
    // strError.
    ASSERT_TRUE(server.StartOnFreePort(kServerIni, &strError)) << strError;
    std::vector<std::unique_ptr<CQuietSession>> sessions;
    // The vector keeps every session connected until the end; each is heap-allocated, so the
    // returned reference stays valid as the vector grows.
    auto Join = [&](const char* pszUser, const char* pszPassword, uint8_t bKind) -> CQuietSession& {
        sessions.emplace_back(new CQuietSession(m_dir.File("Quenlori.ini").c_str()));
        CQuietSession& s = *sessions.back();
        CString strConnectError;
        EXPECT_EQ(0, s.ConnectBestServer("127.0.0.1", strConnectError, server.GetPort())) << (LPCSTR)strConnectError;
        EXPECT_EQ(0, s.Login(1, pszUser, pszPassword, nullptr, bKind)) << pszUser;
        return s;
    };
    CQuietSession& chair = Join("admin", "adminpw", MH_KIND_USER);
    Join("alice", "alicepw", MH_KIND_USER);
    // A guest logs in with an empty password.
    Join("visitor", "", MH_KIND_GUEST);
    sessions[1]->LogOutConf();
    // Messages are pumped until the server's attendance for the room lists three people with the
    // second not present, so the dialog below queries a settled state.
    ASSERT_TRUE(PumpUntil([&] {
        AttendanceRecord* p = nullptr;
        int n = 0;
        const ReloginData& login = chair.GetReloginData();
        return chair.GetConference()->GetAttendance(login.strUser, login.strDigest, login.dwConfID, &p, &n) == 0 &&
               n == 3 && p[1].bPresent == 0;
    })) << "the server has seen alice leave";

    std::unique_ptr<CDlgRollCall> dlg = Dialog(chair);
    // The dialog queries attendance when shown, not when created.
    EXPECT_EQ(0, dlg->m_list.GetItemCount()) << "nothing is asked while hidden";
    dlg->ShowWindow(SW_SHOW);
    // The chair, present, has icon 0, the guest icon 2 and alice, an absent normal user, icon 4;
    // present rows come before absent ones.
    EXPECT_EQ((std::vector<Row>{{"admin", 0}, {"visitor", 2}, {"alice", 4}}), Rows(*dlg));
    EXPECT_TRUE(m_modal.m_prompts.empty());

    // Hidden and shown again: asked again, so bob who came in between is listed.
    dlg->SendMessage(WM_COMMAND, CDlgRollCall::IDC_HIDE, 0);
    EXPECT_FALSE(dlg->IsWindowVisible());
    Join("bob", "bobpw", MH_KIND_USER);
    dlg->ShowWindow(SW_SHOW);
    // Bob, a present normal user, gets icon 1 and is placed between admin and the guest.
    EXPECT_EQ((std::vector<Row>{{"admin", 0}, {"bob", 1}, {"visitor", 2}, {"alice", 4}}), Rows(*dlg));
    // The window goes first since it was given the chair's session; the sessions close before the
    // server stops.
    dlg->DestroyWindow();
    sessions.clear();
    server.Stop();
}

TEST_F(RollCallTest, ExportWritesTheListInItsOrderAndAnUnwritableFileIsTold)
{
    // A conference object driven by a script instead of a server.
    std::unique_ptr<CQuietSession> session =
        ScriptedMoothub::Make<CQuietSession>(m_dir.File("Quenlori.ini").c_str());
    IConfScript* pScript = ScriptedMoothub::ScriptOf(session->GetConference());
    ASSERT_NE(nullptr, pScript);
    // Attendance entries are given as id, role, present flag and name, listed in the reverse of
    // the order the list will show.
    ASSERT_EQ(0, pScript->RunScript("login confid 7\nlogin user 16\nmember 16 me type=0\n"
                                    "attend 3 1 0 gone\nattend 2 5 1 odd role\nattend 1 0 1 me\n"));
    ASSERT_EQ(0, session->Login(7, "me", "pw", nullptr, 0));
    std::unique_ptr<CDlgRollCall> dlg = Dialog(*session);
    dlg->ShowWindow(SW_SHOW);
    // Present rows come first, me then the listener, and the absent member last.
    EXPECT_EQ((std::vector<Row>{{"me", 0}, {"odd role", 2}, {"gone", 4}}), Rows(*dlg)) << "role 5 is a listener";

    // Cancelled: nothing written. Saved: the rows in list order.
    const std::string strFile = m_dir.File("roll.txt");
    // m_strSaveAs is still empty, so the file dialog is cancelled and nothing must be written.
    dlg->OnExport();
    ASSERT_EQ(1u, m_modal.m_fileDialogs.size());
    // 出席记录.txt in code page 936, under the title "Save as".
    EXPECT_EQ("\xb3\xf6\xcf\xaf\xbc\xc7\xc2\xbc.txt|Save as", m_modal.m_fileDialogs[0]);
    EXPECT_FALSE(FileExists(strFile));
    m_modal.m_strSaveAs = strFile;
    // With the path set, export writes the rows in list order under the fixed date line.
    dlg->OnExport();
    EXPECT_EQ(std::string("2026-03-09 08:05:07\r\n\r\n") + "me  \xd6\xf7\xcf\xaf\xd3\xc3\xbb\xa7  \xb3\xf6\xcf\xaf\r\n" +
                  "odd role  \xc5\xd4\xcc\xfd\xd3\xc3\xbb\xa7  \xb3\xf6\xcf\xaf\r\n" +
                  "gone  \xc6\xd5\xcd\xa8\xd3\xc3\xbb\xa7  \xc8\xb1\xcf\xaf\r\n",
              ReadWholeFile(strFile));
    EXPECT_TRUE(m_modal.m_prompts.empty());

    // A target another program holds open without sharing: the user is told, the file keeps its bytes.
    ASSERT_TRUE(WriteWholeFile(strFile, "kept"));
    // Share mode 0 opens the file exclusively, so the export's attempt to open it for writing
    // fails while the handle is held.
    HANDLE hHeld = CreateFileA(strFile.c_str(), GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, hHeld);
    dlg->OnExport();
    CloseHandle(hHeld);
    // The failed export leaves the earlier content in place and tells the user exactly once.
    EXPECT_EQ("kept", ReadWholeFile(strFile));
    EXPECT_EQ(std::vector<std::string>{Lang("IDS_EXPORT_FAILED")}, m_modal.m_prompts);
    // A folder that does not exist: told as well.
    m_modal.m_strSaveAs = m_dir.File("missing\\roll.txt");
    // Writing into a folder that does not exist fails too and adds a second prompt.
    dlg->OnExport();
    EXPECT_EQ(2u, m_modal.m_prompts.size());
    dlg->DestroyWindow();
}

TEST_F(RollCallTest, AFailedQueryIsToldAndLeavesNothingToExport)
{
    std::unique_ptr<CQuietSession> session =
        ScriptedMoothub::Make<CQuietSession>(m_dir.File("Quenlori.ini").c_str());
    IConfScript* pScript = ScriptedMoothub::ScriptOf(session->GetConference());
    ASSERT_NE(nullptr, pScript);
    ASSERT_EQ(0, pScript->RunScript("login confid 7\nlogin user 16\nmember 16 me type=0\nattend 1 0 1 me\n"));
    ASSERT_EQ(0, session->Login(7, "me", "pw", nullptr, 0));
    std::unique_ptr<CDlgRollCall> dlg = Dialog(*session);
    dlg->ShowWindow(SW_SHOW);
    ASSERT_EQ(1, dlg->m_list.GetItemCount());

    // The next query fails: the earlier rows go, the user is told, export offers no file dialog.
    ASSERT_EQ(0, pScript->RunScript("result GetAttendance -1\n"));
    // Hiding and showing again makes a new query, which now fails.
    dlg->ShowWindow(SW_HIDE);
    dlg->ShowWindow(SW_SHOW);
    EXPECT_EQ(0, dlg->m_list.GetItemCount());
    EXPECT_EQ(std::vector<std::string>{Lang("IDS_GETUSERINFOFAILED")}, m_modal.m_prompts);
    dlg->SendMessage(WM_COMMAND, CDlgRollCall::IDC_EXPORT, 0);
    // With no rows left, export opens no file dialog.
    EXPECT_TRUE(m_modal.m_fileDialogs.empty());
    // The query carried the logged-in user's name and the conference ID from the script's login.
    EXPECT_TRUE(ScriptedMoothub::HasCommand(pScript, "GetAttendance user=me conf=7"));
    dlg->DestroyWindow();
}
