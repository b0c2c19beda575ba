// CFileDialog: filter and name set-up, the parts of a chosen path, the modal hook, and the system dialog
// driven as a user would (type a name, OK or Cancel).
#include "GuiTestHelpers.h"
#include "KernelHandles.h"
#include "SystemDialogDriver.h"
#include "TempDir.h"
#include "TestFiles.h"

#include <afxdlgs.h>
#include <dlgs.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The older structure form (no places bar): its size is what the dialog functions accept for it.
static_assert(sizeof(OPENFILENAME_NT4A) == 136, "the older open-file structure is 136 bytes on x64");
static_assert(sizeof(OPENFILENAMEA) == 152, "the open-file structure is 152 bytes on x64");

// The filter list as the dialog reads it: pairs of NUL-terminated strings up to an empty one.
std::string FilterList(LPCSTR lpszFilter)
{
    std::string str;
    for (LPCSTR p = lpszFilter; *p != '\0'; p += lstrlenA(p) + 1)
        str += std::string(p) + "/";
    return str;
}

TEST(FileDialog, ConstructorFillsTheStructure)
{
    CFileDialog dlg(TRUE, "vwb", "board.vwb", OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                    "WB Files (*.vwb)|*.vwb;|All Files (*.*)|*.*||");
    EXPECT_TRUE(dlg.IsKindOf(RUNTIME_CLASS(CCommonDialog)));
    EXPECT_EQ(dlg.m_ofn.lStructSize, sizeof(OPENFILENAMEA));
    EXPECT_EQ(OPENFILENAME_SIZE_VERSION_400A, sizeof(OPENFILENAME_NT4A)) << "the SDK's name for the older size";
    EXPECT_STREQ(dlg.m_ofn.lpstrFile, "board.vwb");
    EXPECT_GE(dlg.m_ofn.nMaxFile, (DWORD)MAX_PATH);
    EXPECT_STREQ(dlg.m_ofn.lpstrDefExt, "vwb");
    EXPECT_EQ(dlg.m_ofn.Flags & (OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_EXPLORER),
              (DWORD)(OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_EXPLORER));
    EXPECT_EQ(FilterList(dlg.m_ofn.lpstrFilter), "WB Files (*.vwb)/*.vwb;/All Files (*.*)/*.*/");
    EXPECT_EQ(dlg.GetPathName(), "board.vwb");

    CFileDialog plain(FALSE);
    EXPECT_EQ(plain.m_ofn.Flags & (OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT),
              (DWORD)(OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT));
    EXPECT_EQ(plain.m_ofn.lpstrFilter, nullptr);
    EXPECT_EQ(plain.m_ofn.lpstrDefExt, nullptr);
    EXPECT_STREQ(plain.m_ofn.lpstrFile, "");
}

TEST(FileDialog, FilterSeparatorsInChineseTexts)
{
    // GBK text whose second bytes are '|' (0x7C: "億", 83 7C) and '\\' (0x5C: "乗", 81 5C): only the
    // separators between the parts split the list, and a list without its closing "||" still ends.
    struct Case
    {
        const char* pszFilter;
        const char* pszList;
    } cases[] = {
        {"\xC8\xAB\xB2\xBF\x83\x7C (*.*)|*.*||", "\xC8\xAB\xB2\xBF\x83\x7C (*.*)/*.*/"},
        {"PPT Filles(*.ppt)|*.ppt|VWB Filles(*.vwb)|*.vwb", "PPT Filles(*.ppt)/*.ppt/VWB Filles(*.vwb)/*.vwb/"},
        {"\x81\x5C|*.txt|", "\x81\x5C/*.txt/"},
    };
    for (const Case& c : cases)
    {
        CFileDialog dlg(TRUE, NULL, NULL, OFN_HIDEREADONLY, c.pszFilter);
        EXPECT_EQ(FilterList(dlg.m_ofn.lpstrFilter), c.pszList) << c.pszFilter;
    }
}

TEST(FileDialog, PartsOfTheChosenPath)
{
    struct Case
    {
        const char* pszPath;
        const char* pszName;
        const char* pszExt;
        const char* pszTitle;
    } cases[] = {
        {"C:\\files\\text1.txt", "text1.txt", "txt", "text1"},
        {"C:\\dir.x\\noext", "noext", "", "noext"},
        {"C:\\a\\report.tar.gz", "report.tar.gz", "gz", "report.tar"},
        {"D:name.DOC", "name.DOC", "DOC", "name"},
        {"relative.ppt", "relative.ppt", "ppt", "relative"},
        {"C:/slash/x.vwb", "x.vwb", "vwb", "x"},
        // "乗" ends in the byte '\\': it is no separator.
        {"C:\\\x81\x5C\\\x81\x5C.txt", "\x81\x5C.txt", "txt", "\x81\x5C"},
        {"C:\\dir\\\x81\x5C", "\x81\x5C", "", "\x81\x5C"},
        {"", "", "", ""},
    };
    for (const Case& c : cases)
    {
        char szBuffer[2048];
        lstrcpyA(szBuffer, c.pszPath);
        CFileDialog dlg(TRUE);
        dlg.m_ofn.lpstrFile = szBuffer;
        dlg.m_ofn.nMaxFile = sizeof(szBuffer);
        EXPECT_EQ(dlg.GetPathName(), c.pszPath);
        EXPECT_EQ(dlg.GetFileName(), c.pszName) << c.pszPath;
        EXPECT_EQ(dlg.GetFileExt(), c.pszExt) << c.pszPath;
        EXPECT_EQ(dlg.GetFileTitle(), c.pszTitle) << c.pszPath;
    }
}

TEST(FileDialog, TheModalHookAnswersFirst)
{
    char szBuffer[2048] = "start.vwb";
    CWnd* pSeen = NULL;
    INT_PTR nAnswer = IDOK;
    ScopedModalHook hook([&](const AFX_MODAL_REQUEST* pRequest, INT_PTR* pnResult) {
        if (pRequest->nStage != afxModalBefore)
            return FALSE;
        pSeen = pRequest->pWnd;
        CFileDialog* pDlg = (CFileDialog*)pRequest->pWnd;
        if (nAnswer == IDOK)
            lstrcpynA(pDlg->m_ofn.lpstrFile, "C:\\chosen\\from hook.vwb", (int)pDlg->m_ofn.nMaxFile);
        *pnResult = nAnswer;
        return TRUE;
    });
    {
        CFileDialog dlg(FALSE, "vwb", NULL, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "WB Files (*.vwb)|*.vwb;||");
        dlg.m_ofn.lpstrFile = szBuffer;
        dlg.m_ofn.nMaxFile = sizeof(szBuffer);
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(pSeen, &dlg);
        EXPECT_STREQ(szBuffer, "C:\\chosen\\from hook.vwb");
        EXPECT_EQ(dlg.GetPathName(), "C:\\chosen\\from hook.vwb");
        EXPECT_EQ(dlg.GetFileName(), "from hook.vwb");
        EXPECT_EQ(dlg.GetFileTitle(), "from hook");
        EXPECT_EQ(dlg.GetFileExt(), "vwb");
    }
    nAnswer = IDCANCEL;
    lstrcpyA(szBuffer, "kept.vwb");
    {
        CFileDialog dlg(TRUE);
        dlg.m_ofn.lpstrFile = szBuffer;
        dlg.m_ofn.nMaxFile = sizeof(szBuffer);
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_STREQ(szBuffer, "kept.vwb");
    }
}

// The file name control of the system dialog: the explorer form's combo box, else the older edit.
int FileNameControl(HWND hDlg)
{
    return GetDlgItem(hDlg, cmb13) != NULL ? cmb13 : edt1;
}

TEST(FileDialog, SystemOpenDialogReturnsTheTypedFileInTheCallersBuffer)
{
    TempDir dir("filedlg");
    ASSERT_TRUE(WriteWholeFile(dir.File("pick.txt"), "x"));
    char szBuffer[2048] = "";
    std::string strTitleSeen;
    // The older structure form, the caller's buffer, folder and title, as the programs set them.
    CFileDialog dlg(TRUE, "*", NULL, OFN_READONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST,
                    "Text (*.txt)|*.txt|All Files (*.*)|*.*||");
    dlg.m_ofn.lStructSize = sizeof(OPENFILENAME_NT4A);
    dlg.m_ofn.lpstrFile = szBuffer;
    dlg.m_ofn.nMaxFile = sizeof(szBuffer);
    dlg.m_ofn.lpstrInitialDir = dir.Path().c_str();
    dlg.m_ofn.lpstrTitle = "Open File...";
    SystemDialogDriver driver("Open File...", [&](HWND hDlg) {
        SetDlgItemTextA(hDlg, FileNameControl(hDlg), "pick.txt");
        SystemDialogDriver::ClickButton(hDlg, IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(driver.Found());
    EXPECT_EQ(std::string(szBuffer), dir.File("pick.txt"));
    EXPECT_EQ(std::string(dlg.GetPathName()), dir.File("pick.txt"));
    EXPECT_EQ(dlg.GetFileName(), "pick.txt");
    EXPECT_EQ(dlg.GetFileTitle(), "pick");
    EXPECT_EQ(dlg.GetFileExt(), "txt");
}

TEST(FileDialog, SystemSaveDialogAddsTheDefaultExtension)
{
    TempDir dir("filedlg");
    CFileDialog dlg(FALSE, "vwb", "board", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "WB Files (*.vwb)|*.vwb||");
    dlg.m_ofn.lpstrInitialDir = dir.Path().c_str();
    dlg.m_ofn.lpstrTitle = "Save File...";
    std::string strNameShown;
    SystemDialogDriver driver("Save File...", [&](HWND hDlg) {
        strNameShown = SystemDialogDriver::ControlText(hDlg, FileNameControl(hDlg));
        SetDlgItemTextA(hDlg, FileNameControl(hDlg), "minutes");
        SystemDialogDriver::ClickButton(hDlg, IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(strNameShown, "board") << "the default name is shown";
    EXPECT_EQ(std::string(dlg.GetPathName()), dir.File("minutes.vwb"));
    EXPECT_EQ(dlg.GetFileExt(), "vwb");
}

TEST(FileDialog, SystemDialogCancelledKeepsTheBuffer)
{
    TempDir dir("filedlg");
    char szBuffer[2048] = "keep me.vwb";
    CFileDialog dlg(TRUE, NULL, NULL, OFN_HIDEREADONLY, "All Files (*.*)|*.*||");
    dlg.m_ofn.lpstrFile = szBuffer;
    dlg.m_ofn.nMaxFile = sizeof(szBuffer);
    dlg.m_ofn.lpstrInitialDir = dir.Path().c_str();
    dlg.m_ofn.lpstrTitle = "Open File...";
    SystemDialogDriver driver("Open File...", [&](HWND hDlg) {
        SetDlgItemTextA(hDlg, FileNameControl(hDlg), "typed but cancelled.txt");
        SystemDialogDriver::ClickButton(hDlg, IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(driver.Found());
    EXPECT_STREQ(szBuffer, "keep me.vwb");
    EXPECT_EQ(CommDlgExtendedError(), 0u) << "a cancel is no error";
}

// A file chosen in the system's dialog, again and again (a user sending one file after the other): after the
// first dialog, which loads what the dialogs need, each one gives back every handle it opened.
TEST(FileDialog, SystemDialogsOneAfterTheOtherKeepNoHandles)
{
    TempDir dir("filedlg");
    ASSERT_TRUE(WriteWholeFile(dir.File("pick.txt"), "x"));
    for (BOOL bOpen : {TRUE, FALSE})
    {
        std::vector<int> counts;
        for (int i = 0; i < 5; i++)
        {
            CFileDialog dlg(bOpen, NULL, NULL, OFN_HIDEREADONLY | (bOpen ? OFN_FILEMUSTEXIST : 0), NULL);
            dlg.m_ofn.lpstrInitialDir = dir.Path().c_str();
            dlg.m_ofn.lpstrTitle = "Pick a file...";
            const std::string strName = bOpen ? "pick.txt" : "new" + std::to_string(i) + ".txt";
            SystemDialogDriver driver("Pick a file...", [&](HWND hDlg) {
                SetDlgItemTextA(hDlg, FileNameControl(hDlg), strName.c_str());
                SystemDialogDriver::ClickButton(hDlg, IDOK);
            });
            ASSERT_EQ(dlg.DoModal(), IDOK);
            ASSERT_EQ(std::string(dlg.GetPathName()), dir.File(strName));
            counts.push_back(KernelHandleCount());
        }
        // A counter that cannot read (-1 each time) would give equal counts too.
        ASSERT_GT(counts[0], 0) << "the process's handles could not be counted";
        EXPECT_EQ(std::vector<int>(counts.size(), counts[0]), counts) << (bOpen ? "open" : "save");
    }
}

} // namespace
