// The local settings dialog run for real: the interval's checked exchange, only changed keys stored (the
// interval always), a case-only change, a folder two levels deep refused after the earlier keys were stored,
// an empty snapshot folder shown as the program directory and stored, the pickers, the running values.
#include <gtest/gtest.h>

#include <afxdlgs.h>
#include <string.h>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "DlgLocalSettings.h"
#include "EnglishTexts.h"
#include "LocalSettingsStore.h"
#include "PromptDlg.h"
#include "QuietSession.h"
#include "ScopedModalHook.h"
#include "ScriptedMoothub.h"
#include "SkinConfig.h"
#include "TempDir.h"
#include "TestFiles.h"

namespace
{
CString g_strPicked; // what the folder picker answers; empty: cancelled

// Installed as CDlgLocalSettings::s_pfnPickFolder in SetUp. When g_strPicked is empty it returns
// FALSE and leaves strFolder untouched, so a test chooses cancel by emptying g_strPicked before it
// calls a browse handler.
BOOL PickForTest(HWND, CString& strFolder)
{
    if (g_strPicked.IsEmpty())
        return FALSE;
    strFolder = g_strPicked;
    return TRUE;
}

class LocalSettingsTest : public ::testing::Test
{
protected:
    // Each test starts from the same INI: three folders that exist, a sound path that need not
    // exist, and cycleinterval=6. m_strIniText keeps the exact text so that a refused OK can be
    // compared with the file byte for byte.
    void SetUp() override
    {
        UseEnglishTexts();
        g_strConfigIni.Empty();
        CreateDirectoryA(m_dir.File("Rec").c_str(), NULL);
        CreateDirectoryA(m_dir.File("Recv").c_str(), NULL);
        CreateDirectoryA(m_dir.File("Photos").c_str(), NULL);
        m_strIniText = "[appinfo]\r\nrecordpath=" + m_dir.File("Rec") + "\r\nrfilepath=" + m_dir.File("Recv") +
                       "\r\nphotopath=" + m_dir.File("Photos") + "\r\nsoundfilepath=" + m_dir.File("a.wav") +
                       "\r\ncycleinterval=6\r\n";
        ASSERT_TRUE(WriteWholeFile(Ini(), m_strIniText));
        // The session is built from the INI just written. The tests then read and set its running
        // values directly, for example m_nCycleInterval or m_strPhotoPath.
        m_session = ScriptedMoothub::Make<CQuietSession>(Ini().c_str());
        // Every browse button now goes through PickForTest. TearDown puts ShellPickFolder back so
        // that no later test inherits the hook.
        CDlgLocalSettings::s_pfnPickFolder = PickForTest;
        g_strPicked.Empty();
    }
    void TearDown() override { CDlgLocalSettings::s_pfnPickFolder = CDlgLocalSettings::ShellPickFolder; }
    std::string Ini() const { return m_dir.File("Quenlori.ini"); }
    // The section's lines as the INI functions read them, in file order.
    std::vector<std::string> Lines() const
    {
        std::vector<char> buffer(4096, 0);
        GetPrivateProfileSectionA("appinfo", buffer.data(), (DWORD)buffer.size(), Ini().c_str());
        std::vector<std::string> lines;
        // GetPrivateProfileSectionA writes key=value strings, each ended by a NUL, and ends the
        // list with a second NUL. The loop steps over each string and its terminator and stops at
        // the empty one. Comparing these lines shows which keys exist and in what order.
        for (const char* p = buffer.data(); *p != 0; p += strlen(p) + 1)
            lines.push_back(p);
        return lines;
    }
    std::string Key(const char* pszKey) const
    {
        char sz[512] = {0};
        GetPrivateProfileStringA("appinfo", pszKey, "<none>", sz, sizeof(sz), Ini().c_str());
        return sz;
    }

    // Runs the dialog; at its showing the action drives it. Message boxes and prompts are answered with OK
    // and recorded; a file dialog is answered with m_strFileAnswer. Returns the dialog's result; a dialog
    // still open after the action is cancelled (-2 then).
    INT_PTR Run(const std::function<void(CDlgLocalSettings&)>& action)
    {
        CDlgLocalSettings dlg(*m_session, Ini().c_str());
        // Records each interval the dialog puts into effect. An accepted OK is expected to make
        // exactly one call with the seconds times 1000, e.g. "5" gives 5000.
        dlg.m_onCycleInterval = [this](int nMs) { m_cycleCalls.push_back(nMs); };
        bool bStillOpen = false;
        // The hook sees each modal step on this thread. When this dialog is shown, the action
        // runs. Just before any other modal window opens, the hook answers it instead of letting
        // it run.
        ScopedModalHook hook([&](const AFX_MODAL_REQUEST* pRequest, INT_PTR* pnResult) {
            if (pRequest->nStage == afxModalShown && pRequest->pWnd == &dlg)
            {
                action(dlg);
                // An m_nModalResult still at -1 means nothing ended the dialog during the action,
                // i.e. OK was refused. The focused control is read before the cancel, so a test
                // can check where the refusal left the focus.
                if (dlg.m_nModalResult == -1)
                {
                    bStillOpen = true;
                    m_focusId = ::GetDlgCtrlID(::GetFocus());
                    dlg.EndDialog(IDCANCEL);
                }
                return FALSE;
            }
            // The dialog's own steps, and the later stages of every other window, pass through
            // unanswered.
            if (pRequest->nStage != afxModalBefore || pRequest->pWnd == &dlg)
                return FALSE;
            // A message box is recorded as "caption: text", with an empty caption when none was
            // given, e.g. "Quenlori: Please enter a number between 5 and 500.".
            if (pRequest->lpszText != NULL)
                m_messages.push_back(std::string(pRequest->lpszCaption ? pRequest->lpszCaption : "") + ": " +
                                     pRequest->lpszText);
            else if (CPromptDlg* pPrompt = dynamic_cast<CPromptDlg*>(pRequest->pWnd))
                m_messages.push_back("prompt: " + std::string((LPCSTR)pPrompt->m_strMessage));
            else if (CFileDialog* pFile = dynamic_cast<CFileDialog*>(pRequest->pWnd))
            {
                m_messages.push_back(std::string("file: ") + pFile->m_ofn.lpstrTitle);
                // With no answer set, the file dialog is cancelled.
                if (m_strFileAnswer.empty())
                {
                    *pnResult = IDCANCEL;
                    return TRUE;
                }
                // lstrcpynA copies at most nMaxFile characters including the terminator, so the
                // answer never runs past the dialog's file buffer.
                lstrcpynA(pFile->m_ofn.lpstrFile, m_strFileAnswer.c_str(), (int)pFile->m_ofn.nMaxFile);
            }
            *pnResult = IDOK;
            // Message boxes, prompts and answered file dialogs all return IDOK.
            return TRUE;
        });
        const INT_PTR n = dlg.DoModal();
        return bStillOpen ? -2 : n;
    }
    // Types the interval and presses OK.
    static void TypeAndOK(CDlgLocalSettings& dlg, const char* pszInterval)
    {
        // Sending IDOK as WM_COMMAND runs the dialog's own OK handler and its checks, as a click
        // would.
        dlg.SetDlgItemText(CDlgLocalSettings::IDC_INTERVAL, pszInterval);
        dlg.SendMessage(WM_COMMAND, IDOK, 0);
    }

    // Every path in the INI lies inside this test's own temporary directory.
    TempDir m_dir{"localsettings"};
    std::string m_strIniText;
    std::unique_ptr<CQuietSession> m_session;
    std::vector<std::string> m_messages;
    std::vector<int> m_cycleCalls;
    std::string m_strFileAnswer;
    int m_focusId = 0;
};
} // namespace

TEST_F(LocalSettingsTest, TheIntervalIsCheckedBeforeAnythingIsStored)
{
    // Both bounds, 5 and 500, are accepted. One past either bound, a negative number and a
    // non-number are refused.
    struct Case
    {
        const char* pszTyped;
        bool bAccepted;
        const char* pszMessage; // the message box that refuses it
    } cases[] = {
        {"4", false, "Quenlori: Please enter a number between 5 and 500."},
        {"5", true, ""},
        {"500", true, ""},
        {"501", false, "Quenlori: Please enter a number between 5 and 500."},
        {"-1", false, "Quenlori: Please enter a number between 5 and 500."},
        {"abc", false, "Please enter an integer."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszTyped);
        // The INI, the running interval and the records are reset on each pass, so an accepted row
        // cannot affect the next row's "nothing stored" check.
        ASSERT_TRUE(WriteWholeFile(Ini(), m_strIniText));
        m_session->m_nCycleInterval = 6;
        m_messages.clear();
        m_cycleCalls.clear();
        const INT_PTR n = Run([&](CDlgLocalSettings& dlg) { TypeAndOK(dlg, c.pszTyped); });
        if (c.bAccepted)
        {
            EXPECT_EQ(IDOK, n);
            EXPECT_TRUE(m_messages.empty());
            EXPECT_EQ(c.pszTyped, Key("cycleinterval"));
            EXPECT_EQ(atoi(c.pszTyped), m_session->m_nCycleInterval);
            // An accepted value takes effect at once: one call in milliseconds, e.g. "500" gives
            // 500000.
            EXPECT_EQ(std::vector<int>{atoi(c.pszTyped) * 1000}, m_cycleCalls);
        }
        else
        {
            EXPECT_EQ(-2, n) << "the dialog stays open";
            ASSERT_EQ(1u, m_messages.size());
            // A substring match lets the "abc" row check only the text, whatever caption its box
            // carries.
            EXPECT_NE(std::string::npos, m_messages[0].find(c.pszMessage)) << m_messages[0];
            EXPECT_EQ(CDlgLocalSettings::IDC_INTERVAL, m_focusId) << "the focus is back on the interval";
            EXPECT_EQ(m_strIniText, ReadWholeFile(Ini())) << "nothing stored";
            EXPECT_EQ(6, m_session->m_nCycleInterval);
            EXPECT_TRUE(m_cycleCalls.empty());
        }
    }
}

TEST_F(LocalSettingsTest, OKWithoutChangesWritesOnlyTheInterval)
{
    std::string strShown[4];
    const INT_PTR n = Run([&](CDlgLocalSettings& dlg) {
        const UINT ids[] = {CDlgLocalSettings::IDC_RECORD_PATH, CDlgLocalSettings::IDC_RECEIVE_PATH,
                            CDlgLocalSettings::IDC_PHOTO_PATH, CDlgLocalSettings::IDC_INTERVAL};
        // The fields are read before anything is typed, so they show what the dialog loaded.
        for (int i = 0; i < 4; i++)
        {
            CString str;
            dlg.GetDlgItemText(ids[i], str);
            strShown[i] = (LPCSTR)str;
        }
        TypeAndOK(dlg, "7");
    });
    EXPECT_EQ(IDOK, n);
    EXPECT_EQ(m_dir.File("Rec"), strShown[0]);
    EXPECT_EQ(m_dir.File("Recv"), strShown[1]);
    EXPECT_EQ(m_dir.File("Photos"), strShown[2]);
    EXPECT_EQ("6", strShown[3]);
    // The section keeps its five keys in their original order with only cycleinterval changed. No
    // switch keys were added, so values the user left alone were not written.
    EXPECT_EQ((std::vector<std::string>{"recordpath=" + m_dir.File("Rec"), "rfilepath=" + m_dir.File("Recv"),
                                        "photopath=" + m_dir.File("Photos"), "soundfilepath=" + m_dir.File("a.wav"),
                                        "cycleinterval=7"}),
              Lines());
}

TEST_F(LocalSettingsTest, PickedFoldersSoundAndSwitchesAreStoredAndRunAtOnce)
{
    const std::string strNewRec = m_dir.File("NewRec"); // one level below an existing folder: made
    const std::string strCaseOnly = m_dir.File("RECV");  // the same folder in other letters: still a change
    m_strFileAnswer = m_dir.File("b.wav");
    const INT_PTR n = Run([&](CDlgLocalSettings& dlg) {
        // g_strPicked is set before each browse because the picker reads it at the moment of the
        // call.
        g_strPicked = strNewRec.c_str();
        // The record browse goes through WM_COMMAND as a real click would. The others call their
        // handlers directly, so both routes are exercised.
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgLocalSettings::IDC_RECORD_BROWSE, BN_CLICKED),
                        (LPARAM)dlg.GetDlgItem(CDlgLocalSettings::IDC_RECORD_BROWSE)->GetSafeHwnd());
        g_strPicked = strCaseOnly.c_str();
        dlg.OnBrowseRecvPath();
        g_strPicked.Empty();
        dlg.OnBrowsePhotoPath(); // cancelled: unchanged
        // m_strFileAnswer makes the open dialog return b.wav.
        dlg.OnBrowseSoundFile();
        dlg.CheckDlgButton(CDlgLocalSettings::IDC_SHOW_SOUND, BST_UNCHECKED);
        TypeAndOK(dlg, "6");
    });
    EXPECT_EQ(IDOK, n);
    // The file dialog is the only modal window: the folder picker is a plain function, and OK was
    // accepted without a message.
    EXPECT_EQ(std::vector<std::string>{"file: Open File..."}, m_messages);
    // NewRec did not exist before. Accepting OK created it.
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(strNewRec.c_str()));
    EXPECT_EQ(strNewRec, Key("recordpath"));
    EXPECT_EQ(strCaseOnly, Key("rfilepath"));
    EXPECT_EQ(m_dir.File("Photos"), Key("photopath"));
    EXPECT_EQ(m_dir.File("b.wav"), Key("soundfilepath"));
    EXPECT_EQ("0", Key("showsound"));
    EXPECT_EQ("<none>", Key("showpopdlg")) << "unchanged switches are not written";
    EXPECT_EQ(strNewRec, (LPCSTR)m_session->m_strRecordPath);
    EXPECT_EQ(strCaseOnly, (LPCSTR)m_session->m_strReceivePath);
    EXPECT_EQ(m_dir.File("b.wav"), (LPCSTR)m_session->m_strSoundFile);
    EXPECT_FALSE(m_session->m_bShowSound);
    EXPECT_TRUE(m_session->m_bShowPopDlg);

    // Reopened, the dialog starts from the running values.
    std::string strRecord;
    Run([&](CDlgLocalSettings& dlg) {
        CString str;
        dlg.GetDlgItemText(CDlgLocalSettings::IDC_RECORD_PATH, str);
        strRecord = (LPCSTR)str;
        EXPECT_EQ(BST_UNCHECKED, dlg.IsDlgButtonChecked(CDlgLocalSettings::IDC_SHOW_SOUND));
        // Cancel closes the dialog inside the action, so Run returns the dialog's own result and
        // not -2.
        dlg.SendMessage(WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(strNewRec, strRecord);
}

TEST_F(LocalSettingsTest, AFolderThatCannotBeMadeIsRefusedAfterTheEarlierKeysWereStored)
{
    const std::string strNewRec = m_dir.File("Made");
    // "No" does not exist, so Deeper lies two levels below an existing folder.
    const std::string strDeep = m_dir.File("No\\Deeper");
    const INT_PTR n = Run([&](CDlgLocalSettings& dlg) {
        g_strPicked = strNewRec.c_str();
        dlg.OnBrowseRecordPath();
        g_strPicked = strDeep.c_str();
        dlg.OnBrowseRecvPath();
        // OK stores the record path first. It then reaches the receive folder, prompts, and stops.
        TypeAndOK(dlg, "9");
    });
    EXPECT_EQ(-2, n) << "the dialog stays open";
    // The refusal comes as a prompt dialog carrying the IDS_MES46 text, not as a message box.
    EXPECT_EQ(std::vector<std::string>{"prompt: " + Lang("IDS_MES46")}, m_messages);
    EXPECT_EQ(strNewRec, Key("recordpath"));
    EXPECT_EQ(strNewRec, (LPCSTR)m_session->m_strRecordPath);
    EXPECT_EQ(m_dir.File("Recv"), Key("rfilepath"));
    EXPECT_EQ("6", Key("cycleinterval")) << "the steps after the refused folder did not run";
    // Not even the first level of the refused path is created.
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(m_dir.File("No").c_str()));
}

TEST_F(LocalSettingsTest, FolderTestsRefuseLongPathsAndFiles)
{
    ASSERT_TRUE(WriteWholeFile(m_dir.File("plain.txt"), "x"));
    // An existing folder and a new folder one level below an existing one pass. A file, a folder
    // under a missing parent, a name longer than MAX_PATH and an empty path fail.
    struct Case
    {
        std::string strPath;
        BOOL bOK;
    } cases[] = {
        {m_dir.File("Rec"), TRUE},
        {m_dir.File("Fresh"), TRUE},
        {m_dir.File("plain.txt"), FALSE},
        {m_dir.File("Gone\\Below"), FALSE},
        {m_dir.File(std::string(MAX_PATH, 'l')), FALSE},
        {"", FALSE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.bOK, PrepareFolder(c.strPath.c_str())) << c.strPath.substr(0, 80);
}

TEST_F(LocalSettingsTest, AnEmptySnapshotFolderShowsTheProgramDirectoryAndIsStored)
{
    // Only the running session is emptied; the INI still names Photos. The shown and stored
    // program directory can therefore only come from the session's empty value.
    m_session->m_strPhotoPath.Empty();
    std::string strShown;
    const INT_PTR n = Run([&](CDlgLocalSettings& dlg) {
        CString str;
        dlg.GetDlgItemText(CDlgLocalSettings::IDC_PHOTO_PATH, str);
        strShown = (LPCSTR)str;
        TypeAndOK(dlg, "6");
    });
    EXPECT_EQ(IDOK, n);
    // Although the user changed nothing, OK writes the program directory to both the INI and the
    // session.
    EXPECT_EQ(ProgramDir(), strShown);
    EXPECT_EQ(ProgramDir(), Key("photopath"));
    EXPECT_EQ(ProgramDir(), (LPCSTR)m_session->m_strPhotoPath);
}
