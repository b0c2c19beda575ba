// The change-password dialog under Xvfb (its checks on the trimmed texts, the 32-character limit, its look)
// and its menu command against the stand-in conference server (the new password logs in, the old one not).
#include <gtest/gtest.h>

#include <winsock2.h>

#include <string>
#include <vector>
#include "DlgChangePassword.h"
#include "DlgChat.h"
#include "EnglishTexts.h"
#include "MessagePump.h"
#include "PromptDlg.h"
#include "QuietSession.h"
#include "ScopedModalHook.h"
#include "ToolbarIds.h"
#include "TwoClientRoom.h"

namespace
{
// Reads a control's text into a std::string, so the hook can record the title and button captions
// while the dialog is open.
std::string ItemText(CWnd& dlg, int nId)
{
    CString s;
    dlg.GetDlgItemText(nId, s);
    return (LPCSTR)s;
}

// Types the text into an edit as a user would (the edit's limit applies).
void TypeInto(CWnd& dlg, int nId, const std::string& strText)
{
    dlg.SetDlgItemText(nId, "");
    dlg.SendDlgItemMessage(nId, EM_REPLACESEL, TRUE, (LPARAM)strText.c_str());
}

// Sends WM_COMMAND with BN_CLICKED and the control's own window handle, as a real button click
// would. The control must exist, because GetDlgItem's result is used without a check.
void Click(CWnd& dlg, int nId)
{
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(nId, BN_CLICKED), (LPARAM)dlg.GetDlgItem(nId)->m_hWnd);
}
} // namespace

TEST(ChangePasswordTest, TheTrimmedTextsAreCheckedInOrderAndUpToThirtyTwoCharactersPass)
{
    UseEnglishTexts();
    const std::string str32(32, 'k');
    // Each case types three texts. If pszRefusal is set, exactly that prompt is expected and the
    // dialog stays open. Otherwise the dialog ends with OK and strNewTaken is the new password it
    // keeps, e.g. "new1 " is kept as "new1", and 33 typed characters are kept as 32.
    const struct
    {
        const char* pszName;
        std::string strOld, strNew, strRepeat;
        const char* pszRefusal; // the prompt's key, or null when the dialog ends with OK
        std::string strNewTaken;
    } kCases[] = {
        {"all empty", "", "", "", "IDS_MES87", ""},
        {"old only blanks", "   ", "a", "a", "IDS_MES87", ""},
        {"new empty", "old", "", "a", "IDS_MES88", ""},
        {"repeat empty", "old", "a", "  ", "IDS_MES89", ""},
        {"they differ", "old", "abc", "abd", "IDS_MES90", ""},
        {"case only", "old", "Secret", "secret", "IDS_MES90", ""},
        {"trailing space", "old", "new1", "new1 ", nullptr, "new1"},
        {"32 characters", "old", str32, str32, nullptr, str32},
        {"33 typed, 32 kept", "old", str32 + "z", str32, nullptr, str32},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.pszName);
        std::vector<std::string> prompts;
        CDlgChangePassword dlg;
        std::string strTitle, strOK, strCancel;
        CRect rcWindow;
        // The hook handles two windows. A prompt is recorded at its afxModalBefore stage and
        // answered IDOK. The password dialog, once shown, has its captions and size read, its
        // edits filled and OK clicked. Returning FALSE leaves every other stage to the normal
        // modal path.
        ScopedModalHook hook([&](const AFX_MODAL_REQUEST* r, INT_PTR* pn) -> BOOL {
            if (CPromptDlg* p = dynamic_cast<CPromptDlg*>(r->pWnd))
            {
                if (r->nStage != afxModalBefore)
                    return FALSE;
                prompts.push_back((LPCSTR)p->m_strMessage);
                *pn = IDOK;
                return TRUE;
            }
            if (r->nStage != afxModalShown || r->pWnd != &dlg)
                return FALSE;
            strTitle = ItemText(dlg, 2033);
            strOK = ItemText(dlg, CDlgChangePassword::IDC_OK);
            strCancel = ItemText(dlg, CDlgChangePassword::IDC_CANCEL_BUTTON);
            dlg.GetWindowRect(&rcWindow);
            TypeInto(dlg, CDlgChangePassword::IDC_OLD, c.strOld);
            TypeInto(dlg, CDlgChangePassword::IDC_NEW, c.strNew);
            TypeInto(dlg, CDlgChangePassword::IDC_REPEAT, c.strRepeat);
            Click(dlg, CDlgChangePassword::IDC_OK);
            // If WF_CONTINUEMODAL is still set, OK did not end the dialog because a refusal prompt
            // came instead. Cancel then closes it, so the refusal cases expect IDCANCEL from
            // DoModal.
            if (dlg.m_nFlags & WF_CONTINUEMODAL)
                Click(dlg, CDlgChangePassword::IDC_CANCEL_BUTTON);
            return FALSE;
        });
        const INT_PTR nResult = dlg.DoModal();
        EXPECT_EQ(Lang("IDS_MODUSERPWD_TITLE"), strTitle);
        EXPECT_EQ(Lang("IDD158_1"), strOK);
        EXPECT_EQ(Lang("IDD158_2"), strCancel);
        EXPECT_EQ(CDlgChangePassword::WIDTH, rcWindow.Width());
        EXPECT_EQ(CDlgChangePassword::HEIGHT, rcWindow.Height());
        if (c.pszRefusal != nullptr)
        {
            EXPECT_EQ(IDCANCEL, nResult) << "stayed open until cancelled";
            // There must be exactly one prompt. "case only" (Secret against secret) gets
            // IDS_MES90, so the new and repeated texts are compared with case.
            EXPECT_EQ(std::vector<std::string>{Lang(c.pszRefusal)}, prompts);
            continue;
        }
        EXPECT_EQ(IDOK, nResult);
        EXPECT_TRUE(prompts.empty());
        EXPECT_EQ(c.strNewTaken, (LPCSTR)dlg.m_strNew);
        EXPECT_EQ(c.strNewTaken, (LPCSTR)dlg.m_strRepeat);
        // Every passing case types "old" as the old password.
        EXPECT_EQ("old", std::string((LPCSTR)dlg.m_strOld));
    }
}

// Text in the old-password edit does not stop the close button from ending the dialog with
// IDCANCEL.
TEST(ChangePasswordTest, TheCloseButtonCancels)
{
    UseEnglishTexts();
    CDlgChangePassword dlg;
    ScopedModalHook hook([&](const AFX_MODAL_REQUEST* r, INT_PTR*) -> BOOL {
        if (r->nStage == afxModalShown && r->pWnd == &dlg)
        {
            TypeInto(dlg, CDlgChangePassword::IDC_OLD, "old");
            Click(dlg, CDlgChangePassword::IDC_CLOSE_BUTTON);
        }
        return FALSE;
    });
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
}

TEST(ChangePasswordTest, TheMenuCommandChangesThePasswordOnTheServer)
{
    TwoClientRoom room("framepassword");
    ASSERT_TRUE(room.Started()) << room.Error();
    // The password is 32 characters, N, thirty e's and w. Its first and last letters differ, so a
    // cut-off password could not log in as the whole one.
    const std::string str32 = "N" + std::string(30, 'e') + "w";
    std::string strOld = "wrong";
    // This callback fills every password dialog that opens, using the current strOld. Changing
    // strOld between the two menu commands changes what the next dialog sends.
    room.m_onModal = [&](CWnd* pDialog) {
        if (CDlgChangePassword* p = dynamic_cast<CDlgChangePassword*>(pDialog))
        {
            p->m_strOld = strOld.c_str();
            p->m_strNew = str32.c_str();
            p->m_strRepeat = str32.c_str();
        }
    };
    CTestFrame* pAlice = room.Join("alice", "alicepw");
    ASSERT_TRUE(pAlice->GetSafeHwnd() != NULL);

    // A wrong old password: the server's answer is shown and nothing changes.
    pAlice->SendMessage(WM_COMMAND, ID_TB_CHANGE_PASSWORD, 0);
    // The first command adds two prompts: the dialog itself, recorded as "dialog", then the
    // server's refusal.
    ASSERT_TRUE(PumpUntil([&] { return room.m_prompts.size() == 2; }));
    EXPECT_EQ("dialog", room.m_prompts[0]);
    EXPECT_EQ(Lang("IDS_MES93"), room.m_prompts[1]);

    strOld = "alicepw";
    pAlice->SendMessage(WM_COMMAND, ID_TB_CHANGE_PASSWORD, 0);
    // The second command adds another dialog entry and then the success text at index 3.
    ASSERT_TRUE(PumpUntil([&] { return room.m_prompts.size() == 4; }));
    EXPECT_EQ(Lang("IDS_MES91"), room.m_prompts[3]);

    // A lost connection afterwards logs in again with the new password.
    pAlice->m_dwReloginRetryMs = 50;
    // Dropping the client forces a reconnect, retried every 50 ms. The chat's relogin message
    // shows that logging in with the new password worked. The wait is up to 20000 ms.
    room.Server().DropClient("alice");
    const std::string strBack = "AddSystemMessage " + Lang("IDS_RELOGININGOK");
    EXPECT_TRUE(PumpUntil([&] { return pAlice->m_pChat->CountCalls(strBack.c_str()) > 0; }, 20000));

    // The 32 characters arrived whole: they log in, the old password no more.
    TempDir dir("framepassword-login");
    // This is a separate session with its own ini file in a temporary folder, so it checks the
    // server's stored password directly.
    CQuietSession session(dir.File("client.ini").c_str());
    CString strError;
    ASSERT_EQ(0, session.ConnectBestServer("127.0.0.1", strError, room.Server().GetPort()));
    // The old password is refused, and so is the 31-character prefix. Only the full 32 characters
    // log in.
    EXPECT_EQ(MH_ERR_BAD_USER, session.Login(1, "alice", "alicepw", nullptr, 0));
    EXPECT_EQ(MH_ERR_BAD_USER, session.Login(1, "alice", str32.substr(0, 31).c_str(), nullptr, 0));
    EXPECT_EQ(0, session.Login(1, "alice", str32.c_str(), nullptr, 0));
}
