// The receiver picker run for real under the modal hook: the users' order, no tick, select all with one
// row unticked or not, one ticked user, a cancelled file dialog; the file dialog answers through the hook too.
#include <gtest/gtest.h>

#include <afxdlgs.h>
#include <functional>
#include <memory>
#include <string>
#include "DlgFileTransfer.h"
#include "DlgSelectReceiver.h"
#include "EnglishTexts.h"
#include "FileTransferFakes.h"
#include "PromptDlg.h"
#include "ScopedModalHook.h"
#include "TempDir.h"
#include "TestFiles.h"
#include "UIFont.h"

namespace
{
std::vector<std::string> Names(CDlgSelectReceiver& dlg)
{
    // Reads column 0 of every row in list order.
    std::vector<std::string> names;
    for (int i = 0; i < dlg.m_listUsers.GetItemCount(); i++)
        names.push_back((LPCSTR)dlg.m_listUsers.GetItemText(i, 0));
    return names;
}

int RowOf(CDlgSelectReceiver& dlg, const char* pszName)
{
    for (int i = 0; i < dlg.m_listUsers.GetItemCount(); i++)
        if (dlg.m_listUsers.GetItemText(i, 0) == pszName)
            return i;
    // -1 when no row has that name.
    return -1;
}
} // namespace

class SelectReceiverTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseEnglishTexts();
        CreateUIFont();
        m_strFile = m_dir.File("report.txt");
        // A 1234-byte file; its size appears in every offer and send entry.
        ASSERT_TRUE(WriteWholeFile(m_strFile, std::string(1234, 'r')));
        // User 16, "me", is the own user and must not appear in the picker.
        m_host.m_users = {{16, "me"}, {24, "Lin"}, {32, "Li"}, {40, "Zed"}};
        // A hidden transfer window on the fake host and scripted library is the picker's parent;
        // its send list is checked after each run.
        m_pFiles.reset(new CDlgFileTransfer(&m_host, &m_lib));
        ASSERT_TRUE(m_pFiles->CreateHidden(NULL));
    }
    void TearDown() override { m_pFiles->DestroyWindow(); }

    // Runs the picker: the action drives it once shown; the file dialog gives the chosen path (empty:
    // cancelled); prompts are answered with OK and kept.
    INT_PTR Run(std::function<void(CDlgSelectReceiver&)> action, const std::string& strChosen)
    {
        CDlgSelectReceiver dlg(m_pFiles.get());
        ScopedModalHook hook([&](const AFX_MODAL_REQUEST* pRequest, INT_PTR* pnResult) {
            // Once the picker is shown the action drives it; returning FALSE lets the shown stage
            // go on as usual.
            if (pRequest->nStage == afxModalShown && pRequest->pWnd == &dlg)
            {
                action(dlg);
                return FALSE;
            }
            if (pRequest->nStage != afxModalBefore)
                return FALSE;
            if (CPromptDlg* pPrompt = dynamic_cast<CPromptDlg*>(pRequest->pWnd))
            {
                m_prompts.push_back((LPCSTR)pPrompt->m_strMessage);
                // Records whether the picker still had its window when the prompt came, i.e. the
                // prompt did not close it.
                m_bOpenAtPrompt = dlg.GetSafeHwnd() != NULL;
                *pnResult = IDOK;
                return TRUE;
            }
            if (CFileDialog* pFile = dynamic_cast<CFileDialog*>(pRequest->pWnd))
            {
                // Keeps the buffer size the file dialog was given; one test expects 2048.
                m_nBuffer = (int)pFile->m_ofn.nMaxFile;
                if (strChosen.empty())
                {
                    *pnResult = IDCANCEL;
                    return TRUE;
                }
                // lstrcpynA cuts the chosen path to the dialog's buffer, terminator included.
                lstrcpynA(pFile->m_ofn.lpstrFile, strChosen.c_str(), (int)pFile->m_ofn.nMaxFile);
                *pnResult = IDOK;
                return TRUE;
            }
            // Any other modal window runs unhandled.
            return FALSE;
        });
        return dlg.DoModal();
    }

    TempDir m_dir;
    std::string m_strFile;
    CFakeFileHost m_host;
    CScriptedLibrary m_lib;
    std::unique_ptr<CDlgFileTransfer> m_pFiles;
    std::vector<std::string> m_prompts;
    bool m_bOpenAtPrompt = false;
    int m_nBuffer = 0;
};

TEST_F(SelectReceiverTest, UsersButTheOwnInDescendingOrder)
{
    std::vector<std::string> names;
    Run(
        [&](CDlgSelectReceiver& d) {
            names = Names(d);
            d.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgSelectReceiver::IDC_CANCEL, BN_CLICKED), 0);
        },
        "");
    // Descending by name, "Lin" sorts above "Li" because it is longer with the same start; "me" is
    // left out.
    EXPECT_EQ((std::vector<std::string>{"Zed", "Lin", "Li"}), names);
}

TEST_F(SelectReceiverTest, NoTickAsksAndStaysOpen)
{
    const INT_PTR n = Run(
        [&](CDlgSelectReceiver& d) {
            // OK with nothing ticked shows the prompt and the picker stays open; IDC_CLOSE then
            // ends it.
            d.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            d.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgSelectReceiver::IDC_CLOSE, BN_CLICKED), 0);
        },
        m_strFile);
    // Closing with IDC_CLOSE ends the modal loop with IDCANCEL.
    EXPECT_EQ(IDCANCEL, n);
    EXPECT_EQ(std::vector<std::string>{Lang("IDS_MES78")}, m_prompts);
    EXPECT_TRUE(m_bOpenAtPrompt);
    EXPECT_TRUE(m_host.m_sent.empty());
    EXPECT_EQ(0, m_pFiles->GetSendCount());
}

// Select all offers once to everybody only while every row is still ticked at OK; a row unticked after it
// must not be offered the file, so each ticked user then gets an offer of their own.
TEST_F(SelectReceiverTest, SelectAllOffersToEverybodyOnlyWhenEveryRowStaysTicked)
{
    const struct
    {
        const char* pszUntick; // the row unticked by hand after select all, or NULL
        std::vector<std::string> offers; // "<user id>" of each offer, in order
        std::vector<std::pair<std::string, uint16_t>> rows;
    } cases[] = {
        {NULL, {"0"}, {{"Zed", 40}, {"Lin", 24}, {"Li", 32}}},
        {"Lin", {"40", "32"}, {{"Zed", 40}, {"Li", 32}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszUntick != NULL ? c.pszUntick : "none unticked");
        // A new transfer window per case, so its send count starts at zero.
        m_pFiles->DestroyWindow();
        m_pFiles.reset(new CDlgFileTransfer(&m_host, &m_lib));
        ASSERT_TRUE(m_pFiles->CreateHidden(NULL));
        m_host.m_sent.clear();
        std::string strId;
        const INT_PTR n = Run(
            [&](CDlgSelectReceiver& d) {
                d.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgSelectReceiver::IDC_SELECT_ALL, BN_CLICKED), 0);
                // The row is unticked by hand after select all has ticked every row.
                if (c.pszUntick != NULL)
                    d.m_listUsers.SetCheck(RowOf(d, c.pszUntick), FALSE);
                d.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
                // The file ID the picker made, read after OK and compared with every offer and
                // send entry.
                strId = d.m_szFileId;
            },
            m_strFile);
        EXPECT_EQ(IDOK, n);
        EXPECT_EQ(2048, m_nBuffer);
        ASSERT_EQ(36u, strId.size());
        std::vector<std::string> expected;
        // Target "0" is the single offer to everybody; otherwise there is one offer per ticked
        // user ID, in list order.
        for (const std::string& to : c.offers)
            expected.push_back("offer " + to + " " + strId + " 0 report.txt 1234");
        EXPECT_EQ(expected, m_host.m_sent);
        // One send entry per ticked row in list order, even when a single offer went to everybody.
        ASSERT_EQ((int)c.rows.size(), m_pFiles->GetSendCount());
        for (int i = 0; i < (int)c.rows.size(); i++)
        {
            const FileTransferEntry e = m_pFiles->GetSendEntry(i);
            EXPECT_EQ(c.rows[i].first, e.szPeerName);
            EXPECT_EQ(c.rows[i].second, e.wPeerId);
            EXPECT_EQ(m_strFile, e.szFile);
            EXPECT_EQ(strId, e.szFileId);
            EXPECT_EQ(1234u, e.dwSize);
            EXPECT_EQ(SEND_OFFERED, e.bState);
        }
    }
}

TEST_F(SelectReceiverTest, EachTickedUserGetsAnOfferOfTheirOwn)
{
    std::string strId;
    Run(
        [&](CDlgSelectReceiver& d) {
            // Lin is ticked before Zed, yet the offers follow list order: Zed (40) then Lin (24).
            d.m_listUsers.SetCheck(RowOf(d, "Lin"), TRUE);
            d.m_listUsers.SetCheck(RowOf(d, "Zed"), TRUE);
            d.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            strId = d.m_szFileId;
        },
        m_strFile);
    EXPECT_EQ((std::vector<std::string>{"offer 40 " + strId + " 0 report.txt 1234",
                                        "offer 24 " + strId + " 0 report.txt 1234"}),
              m_host.m_sent);
    EXPECT_EQ(2, m_pFiles->GetSendCount());
}

TEST_F(SelectReceiverTest, ACancelledFileDialogClosesWithoutAnOffer)
{
    const INT_PTR n = Run(
        [&](CDlgSelectReceiver& d) {
            // Ticks the first row, Zed.
            d.m_listUsers.SetCheck(0, TRUE);
            d.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        },
        "");
    // The picker still ends with IDOK, but no offer goes out and no send entry is made.
    EXPECT_EQ(IDOK, n);
    EXPECT_TRUE(m_host.m_sent.empty());
    EXPECT_EQ(0, m_pFiles->GetSendCount());
}
