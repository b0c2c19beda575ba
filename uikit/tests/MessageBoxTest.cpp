// Tests of the kit's message box and its translated button texts under Xvfb.
#include "dMessageBox.h"

#include "KitWindowFixture.h"

#include <string>
#include <vector>

namespace
{

// Reads the texts of the message box's buttons and presses one of them.
struct BoxProbe
{
    // strCaption identifies the box to find, and nPress is the button ID to post. texts is indexed
    // by button control ID 1 to 7, and bFound is set once the box is seen.
    CString strCaption;
    UINT nPress;
    CString texts[8];
    BOOL bFound = FALSE;
};
// Global because the timer callback has no parameter of its own. It points at the probe in the
// current scope.
BoxProbe* g_pProbe = NULL;

// A thread timer callback, fired from the modal loop inside DoModal. It returns quietly until a
// dialog-class window with the caption exists, then kills its timer so it reads the buttons only
// once. A hidden or missing button leaves an empty text.
void CALLBACK ProbeBox(HWND, UINT, UINT_PTR nTimer, DWORD)
{
    HWND hBox = FindWindowA("#32770", g_pProbe->strCaption);
    if (hBox == NULL)
        return;
    KillTimer(NULL, nTimer);
    g_pProbe->bFound = TRUE;
    for (int nID = 1; nID <= 7; nID++)
    {
        char sz[64] = "";
        if (GetDlgItem(hBox, nID) != NULL && IsWindowVisible(GetDlgItem(hBox, nID)))
            GetDlgItemTextA(hBox, nID, sz, sizeof(sz));
        g_pProbe->texts[nID] = sz;
    }
    // Posted rather than sent, so the callback returns before the box closes with that ID.
    PostMessageA(hBox, WM_COMMAND, g_pProbe->nPress, 0);
}

TEST_F(KitWindowTest, MessageBoxShowsTranslatedButtonTexts)
{
    {
        BoxProbe probe;
        probe.strCaption = "Yes or no";
        probe.nPress = IDNO;
        g_pProbe = &probe;
        CdMessageBox box(NULL, "Go on?", probe.strCaption, MB_YESNO);
        box.SetButtonText(IDYES, "Sure");
        box.SetButtonText(IDNO, "Never");
        SetTimer(NULL, 0, 50, ProbeBox);
        EXPECT_EQ(box.DoModal(), IDNO);
        ASSERT_TRUE(probe.bFound);
        EXPECT_STREQ(probe.texts[IDYES], "Sure");
        EXPECT_STREQ(probe.texts[IDNO], "Never");
    }
    {
        BoxProbe probe;
        probe.strCaption = "Only one";
        probe.nPress = IDOK;
        g_pProbe = &probe;
        CdMessageBox box(NULL, "Done.", probe.strCaption, MB_OK);
        box.SetButtonText(IDOK, "Fine");
        SetTimer(NULL, 0, 50, ProbeBox);
        box.DoModal();
        ASSERT_TRUE(probe.bFound);
        // The single button's text lands under whichever ID it has, and the other ID reads empty,
        // so joining both checks it either way.
        CString strShown = probe.texts[IDOK] + probe.texts[IDCANCEL];
        EXPECT_STREQ(strShown, "Fine") << "the only button carries entry 1";
    }
    {
        // Empty entries keep the system's texts.
        BoxProbe probe;
        probe.strCaption = "Partly";
        probe.nPress = IDYES;
        g_pProbe = &probe;
        CdMessageBox box(NULL, "Go on?", probe.strCaption, MB_YESNO);
        box.SetButtonText(IDYES, "Sure");
        SetTimer(NULL, 0, 50, ProbeBox);
        EXPECT_EQ(box.DoModal(), IDYES);
        EXPECT_STREQ(probe.texts[IDYES], "Sure");
        EXPECT_FALSE(probe.texts[IDNO].IsEmpty());
        EXPECT_STRNE(probe.texts[IDNO], "Sure");
    }
    // Cleared because every probe has gone out of scope.
    g_pProbe = NULL;
}

} // namespace
