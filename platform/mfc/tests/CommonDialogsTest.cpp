// Tests of the common dialogs: the colour dialog answered through the modal test hook.
#include <afxdlgs.h>

#include <gtest/gtest.h>

namespace
{

// Carries the hook's script in (nAnswer, crChosen) and what it saw out (pSeen, nTemplate).
struct HookState
{
    INT_PTR nAnswer;
    COLORREF crChosen;
    CWnd* pSeen;
    UINT nTemplate;
};

// Acts only at the afxModalBefore stage; later stages get FALSE. It records the window and
// template, sets the colour only for IDOK so a cancel leaves the start colour, and returns TRUE
// with the scripted result.
BOOL CALLBACK AnswerColour(const AFX_MODAL_REQUEST* pRequest, INT_PTR* pnResult, void* pParam)
{
    HookState* p = (HookState*)pParam;
    if (pRequest->nStage != afxModalBefore)
        return FALSE;
    p->pSeen = pRequest->pWnd;
    p->nTemplate = pRequest->nIDTemplate;
    if (p->nAnswer == IDOK)
        ((CColorDialog*)pRequest->pWnd)->SetCurrentColor(p->crChosen);
    *pnResult = p->nAnswer;
    return TRUE;
}

TEST(CommonDialogs, ColorDialogIsAnsweredByTheTestHook)
{
    // nTemplate starts at 99, so reading 0 after DoModal shows the hook wrote it.
    HookState state = {IDOK, RGB(12, 34, 56), NULL, 99};
    AfxSetModalHook(AnswerColour, &state);
    {
        CColorDialog dlg(RGB(1, 2, 3));
        EXPECT_TRUE(dlg.IsKindOf(RUNTIME_CLASS(CDialog)));
        EXPECT_EQ(dlg.GetColor(), RGB(1, 2, 3));
        EXPECT_TRUE(dlg.m_cc.Flags & CC_RGBINIT);
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(state.pSeen, &dlg);
        EXPECT_EQ(state.nTemplate, 0u);
        EXPECT_EQ(dlg.GetColor(), RGB(12, 34, 56));
    }
    state.nAnswer = IDCANCEL;
    {
        CColorDialog dlg(RGB(1, 2, 3));
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_EQ(dlg.GetColor(), RGB(1, 2, 3)) << "a cancelled dialog keeps the colour it started with";
    }
    // Removes the hook, so later modal calls are no longer answered by it.
    AfxSetModalHook(NULL, NULL);
}

} // namespace
