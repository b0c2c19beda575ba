// KitDemo: shows a skinned dialog with labels and image buttons in every state, a prompt and the login toast.
// usage: KitDemo.exe [skin number] [milliseconds before it closes by itself]
#include "KitDemoRes.h"
#include "LangText.h"
#include "OnlineNotifyDlg.h"
#include "PromptDlg.h"
#include "SkinButton.h"
#include "SkinConfig.h"
#include "SkinDialog.h"
#include "TransparentStatic.h"
#include "UIFont.h"

#include <stdlib.h>

namespace
{
// Timer ids: one ends the dialog after the delay from the command line, and the other opens the
// prompt and the toast once, shortly after start.
const UINT_PTR kTimerClose = 1;
const UINT_PTR kTimerShowOthers = 2;
}

class CDemoDlg : public CSkinDialog
{
public:
    // nCloseAfter is in milliseconds; 0 or less leaves the dialog open until the close button ends
    // it with IDCANCEL.
    CDemoDlg(int nCloseAfter) : CSkinDialog(IDD_KITDEMO), m_nCloseAfter(nCloseAfter), m_pPrompt(NULL), m_toast(NULL) {}

protected:
    virtual BOOL OnInitDialog();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnCloseButton() { EndDialog(IDCANCEL); }
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

    int m_nCloseAfter;
    CTransparentStatic m_title, m_left, m_center, m_right, m_wrap, m_semibold;
    CSkinButton m_close, m_normal, m_hover, m_pressed, m_disabled, m_wide, m_latched;
    CPromptDlg* m_pPrompt;
    COnlineNotifyDlg m_toast;
};

BEGIN_MESSAGE_MAP(CDemoDlg, CSkinDialog)
    ON_WM_ERASEBKGND()
    ON_WM_NCHITTEST()
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_BN_CLICKED(IDC_DEMO_CLOSE, OnCloseButton)
END_MESSAGE_MAP()

BOOL CDemoDlg::OnInitDialog()
{
    CSkinDialog::OnInitDialog();
    const int cx = 420, cy = 250;
    // The template's size is replaced by 420 by 250, and the region rounds the corners; the window
    // takes over the region handle.
    SetWindowPos(NULL, 60, 60, cx, cy, SWP_NOZORDER);
    SetWindowRgn(CreateRoundRectRgn(0, 0, cx, cy, 7, 7), TRUE);

    m_title.SubclassDlgItem(IDC_DEMO_TITLE, this);
    m_title.SetBoldFont();
    m_title.SetAlignLeft();
    m_title.SetTextColor(RGB(255, 255, 255));
    // The text is set after the font and colour, so the repaint that OnSetText triggers already
    // uses them.
    m_title.SetWindowText("界面组件演示 (Skinned UI kit)");
    m_title.MoveWindow(8, 5, 300, 21);
    m_close.SubclassDlgItem(IDC_DEMO_CLOSE, this);
    m_close.SetBitmaps(120, 122, 121);
    m_close.MoveWindow(cx - 30, 4, 22, 20);

    // m_right gets no alignment call: with both alignment flags FALSE from the constructor,
    // GetDrawFlags picks DT_RIGHT.
    struct Label
    {
        CTransparentStatic* p;
        UINT nID;
        int x, y, w, h;
    } labels[] = {
        {&m_left, IDC_DEMO_LEFT, 20, 44, 180, 20},
        {&m_center, IDC_DEMO_CENTER, 20, 66, 180, 20},
        {&m_right, IDC_DEMO_RIGHT, 20, 88, 180, 20},
        {&m_semibold, IDC_DEMO_SEMIBOLD, 20, 112, 180, 20},
        {&m_wrap, IDC_DEMO_WRAP, 220, 44, 180, 64},
    };
    for (const Label& l : labels)
    {
        l.p->SubclassDlgItem(l.nID, this);
        l.p->MoveWindow(l.x, l.y, l.w, l.h);
    }
    m_left.SetAlignLeft();
    m_center.SetAlignCenter();
    m_semibold.SetSemiboldFont();
    m_semibold.SetAlignLeft();
    m_semibold.SetTextColor(RGB(30, 60, 120));
    // Word wrap takes precedence over alignment: GetDrawFlags then centres the text and breaks it
    // into lines.
    m_wrap.SetWordWrap();

    struct Button
    {
        CSkinButton* p;
        UINT nID;
        int x, y;
    } buttons[] = {
        {&m_normal, IDC_DEMO_NORMAL, 20, 150},
        {&m_hover, IDC_DEMO_HOVER, 90, 150},
        {&m_pressed, IDC_DEMO_PRESSED, 160, 150},
        {&m_disabled, IDC_DEMO_DISABLED, 230, 150},
        {&m_latched, IDC_DEMO_LATCHED, 300, 150},
    };
    // All five share one set of bitmaps and differ only in the state set after the loop;
    // SWP_NOSIZE keeps their template size.
    for (const Button& b : buttons)
    {
        b.p->SubclassDlgItem(b.nID, this);
        b.p->SetBitmaps(119, 116, 118, 117, 116, 116, 118);
        b.p->ShowCaption(TRUE);
        b.p->SetWindowPos(NULL, b.x, b.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
    m_latched.SetCheck(TRUE);
    m_latched.SetTextColors(RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(160, 160, 160));
    m_pressed.SetState(TRUE);
    m_wide.SubclassDlgItem(IDC_DEMO_WIDE, this);
    m_wide.SetBitmaps(128, 128, 129, 130);
    m_wide.ShowCaption(TRUE);
    m_wide.SetWindowPos(NULL, 20, 190, 0, 0, SWP_NOSIZE | SWP_NOZORDER);

    // The 300 ms delay lets the dialog show before the other windows open.
    SetTimer(kTimerShowOthers, 300, NULL);
    if (m_nCloseAfter > 0)
        SetTimer(kTimerClose, m_nCloseAfter, NULL);
    return TRUE;
}

void CDemoDlg::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kTimerClose)
    {
        EndDialog(IDOK);
        return;
    }
    // Killed at once, so the prompt and the toast are made only on the first tick.
    KillTimer(kTimerShowOthers);
    // A modeless question beside the dialog, and the toast of a user who joined.
    m_pPrompt = new CPromptDlg(GetLangString("IDS_TOLVANE"), "是否允许张三远程控制您的桌面?", 0, PROMPT_YESNO, this, "");
    // With no parent window given, the prompt is placed at x 500, just right of the dialog, which
    // spans 60 to 480.
    m_pPrompt->Create(CPromptDlg::IDD, NULL);
    m_pPrompt->SetCookie(17);
    m_pPrompt->SetModal(FALSE);
    m_pPrompt->SetWindowPos(NULL, 500, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_toast.Create(COnlineNotifyDlg::IDD, this);
    m_toast.SetUserName("张三");
    m_toast.ShowWindow(SW_SHOWNOACTIVATE);
    m_toast.SetTimer(199, 5000, NULL);
    // Show one button as if the mouse were over it.
    m_hover.m_bHovering = TRUE;
    m_hover.Invalidate();
}

void CDemoDlg::OnDestroy()
{
    if (m_pPrompt != NULL && ::IsWindow(m_pPrompt->GetSafeHwnd()))
        m_pPrompt->DestroyWindow(); // a modeless prompt deletes itself
    if (m_toast.GetSafeHwnd() != NULL)
        m_toast.DestroyWindow();
    CSkinDialog::OnDestroy();
}

class CKitDemoApp : public CWinApp
{
public:
    virtual BOOL InitInstance();
    virtual int ExitInstance()
    {
        CWinApp::ExitInstance();
        return 0; // the demo ends normally once its dialog is closed
    }
};

BOOL CKitDemoApp::InitInstance()
{
    // Missing arguments give skin 0 and no automatic close; atoi also turns text that is not a
    // number into 0.
    int nSkin = __argc > 1 ? atoi(__argv[1]) : 0;
    int nCloseAfter = __argc > 2 ? atoi(__argv[2]) : 0;
    // The UI font comes first: CTransparentStatic copies it, and falls back to the stock GUI font
    // when it has not been made.
    CreateUIFont();
    InitAppPaths();
    // The demo chooses its skin itself: a configuration INI of its own in the temporary directory.
    char szTemp[MAX_PATH];
    GetTempPathA(MAX_PATH, szTemp);
    // LoadSkin and SelectLanguage run after the skin number is written to this file, so the order
    // of these calls matters.
    g_strConfigIni = CString(szTemp) + "KitDemo.ini";
    CString strSkin;
    strSkin.Format("%d", nSkin);
    WritePrivateProfileStringA("Skins", "Skin", strSkin, g_strConfigIni);
    LoadSkin();
    SelectLanguage("", g_strAppDir, g_strConfigIni);

    CDemoDlg dlg(nCloseAfter);
    // While the dialog runs, AfxGetMainWnd returns it, and CTipCapWnd uses that window as owner;
    // the pointer is cleared before dlg goes out of scope.
    m_pMainWnd = &dlg;
    dlg.DoModal();
    m_pMainWnd = NULL;
    FreeSkinModule();
    // Returning FALSE ends the application without a message loop; the skin module is freed only
    // after the dialog is gone.
    return FALSE;
}

CKitDemoApp theApp;
