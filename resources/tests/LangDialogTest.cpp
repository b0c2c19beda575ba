// The main program's dialog templates with the texts of the English and Simplified Chinese language files.
// With SUITE_SHOW_MS set, each dialog stays on screen that long (for a screenshot).
#include <afxwin.h>

#include "LangText.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdlib.h>

namespace
{
// A dialog that takes its texts from the language file when it opens, as every dialog of the suite does.
class CLangDlg : public CDialog
{
public:
    explicit CLangDlg(UINT nIDTemplate) : CDialog(nIDTemplate) {}

protected:
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        ApplyDlgLangText(m_hWnd, (int)m_nIDHelp);
        return TRUE;
    }
};

BOOL CALLBACK HookProc(const AFX_MODAL_REQUEST* pRequest, INT_PTR*, void* pParam)
{
    if (pRequest->nStage == afxModalShown)
        (*(std::function<void(CWnd*)>*)pParam)(pRequest->pWnd);
    return FALSE;
}

HWND g_hWndToClose = NULL;
void CALLBACK CloseTimer(HWND, UINT, UINT_PTR nID, DWORD)
{
    KillTimer(NULL, nID);
    PostMessage(g_hWndToClose, WM_CLOSE, 0, 0);
}

CString ItemText(CWnd* pDlg, int nID)
{
    CString str;
    pDlg->GetDlgItemText(nID, str);
    return str;
}

struct LangCase
{
    const char* pszFile;
    const char* pszSettingsTitle;
    const char* pszServer1;
    const char* pszSet;
    const char* pszOldPassword;
};

class LangDialogTest : public ::testing::TestWithParam<LangCase>
{
protected:
    void SetUp() override
    {
        char szDir[MAX_PATH];
        GetCurrentDirectoryA(MAX_PATH, szDir);
        g_strLangFile.Format("%s\\Language\\%s", szDir, GetParam().pszFile);
        ASSERT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(g_strLangFile)) << (LPCSTR)g_strLangFile;
    }
    void TearDown() override { g_strLangFile.Empty(); }

    // Shows the dialog modally, lets check() look at it, then closes it as the user would.
    INT_PTR Show(UINT nIDTemplate, std::function<void(CWnd*)> check)
    {
        std::function<void(CWnd*)> onShown = [&](CWnd* pDlg) {
            check(pDlg);
            g_hWndToClose = pDlg->m_hWnd;
            const char* pszShow = getenv("SUITE_SHOW_MS");
            SetTimer(NULL, 0, pszShow != NULL ? (UINT)atoi(pszShow) : 1, CloseTimer);
        };
        AfxSetModalHook(HookProc, &onShown);
        CLangDlg dlg(nIDTemplate);
        INT_PTR nResult = dlg.DoModal();
        AfxSetModalHook(NULL, NULL);
        return nResult;
    }
};

TEST_P(LangDialogTest, ServerSettingsShowsTheLanguageTexts)
{
    const LangCase& c = GetParam();
    CString strCaption, strServer1, strSet, strEdit, strFace;
    INT_PTR nResult = Show(IDD_SERVER_SETTINGS, [&](CWnd* pDlg) {
        pDlg->GetWindowText(strCaption);
        strServer1 = ItemText(pDlg, IDC_SERVER1_LABEL);
        strSet = ItemText(pDlg, IDC_SERVER_SET);
        strEdit = ItemText(pDlg, IDC_SERVER1);
        LOGFONT lf = {};
        pDlg->GetFont()->GetLogFont(&lf);
        strFace = lf.lfFaceName;
    });
    EXPECT_EQ(IDCANCEL, nResult); // closing the window cancels it
    EXPECT_STREQ(c.pszSettingsTitle, strCaption);
    EXPECT_STREQ(c.pszServer1, strServer1);
    EXPECT_STREQ(c.pszSet, strSet);
    EXPECT_STREQ("", strEdit); // no key: the template's text stays
    EXPECT_STREQ("宋体", strFace);
}

TEST_P(LangDialogTest, ChangePasswordShowsTheLanguageTexts)
{
    const LangCase& c = GetParam();
    CString strOld;
    EXPECT_EQ(IDCANCEL,
              Show(IDD_CHANGE_PASSWORD, [&](CWnd* pDlg) { strOld = ItemText(pDlg, IDC_PWD_OLD_LABEL); }));
    EXPECT_STREQ(c.pszOldPassword, strOld);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, LangDialogTest,
    ::testing::Values(LangCase{"English.ini", "Server settings", "Server 1:", "Set", "Old password:"},
                      LangCase{"SimplifiedChinese.ini", "服务器设置", "服务器一:", "设置", "旧密码:"}));

TEST(LangDialogTemplateTest, MissingLanguageFileKeepsTheTemplateTexts)
{
    g_strLangFile = "C:\\nonexistent\\Language\\None.ini";
    CString strServer1;
    std::function<void(CWnd*)> onShown = [&](CWnd* pDlg) {
        strServer1 = ItemText(pDlg, IDC_SERVER1_LABEL);
        pDlg->PostMessage(WM_CLOSE);
    };
    AfxSetModalHook(HookProc, &onShown);
    CLangDlg dlg(IDD_SERVER_SETTINGS);
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    AfxSetModalHook(NULL, NULL);
    g_strLangFile.Empty();
    EXPECT_STREQ("服务器一:", strServer1);
}
} // namespace
