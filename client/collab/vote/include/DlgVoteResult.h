// CDlgVoteResult: the vote result dialog of the main window: the last result's grid, OK, and for the sponsor
// the result file in an editor.
#pragma once

#include <afxwin.h>
#include <memory>
#include "MSFlexGrid.h"
#include "VoteDialog.h"
#include "VotePayloads.h"

class CDlgVoteResult : public CVoteDialog
{
public:
    explicit CDlgVoteResult(IVoteHost* pHost);
    enum
    {
        IDD = 464,
        IDC_CAPTION = 1266,
        IDC_GRID = 1274,
        IDC_OK = 1109,
        IDC_DETAIL = 1108,
    };

    // Keeps a copy of the result (NULL: none).
    void SetResult(const VoteResult* pResult);
    const VoteResult* GetResult() const { return m_pResult.get(); }
    // Caption and grid from the result: n + 2 rows, "support/voters" per option, the abstentions last.
    void ShowResult();
    // The header, OK and caption texts again after a language change.
    void UpdateTexts();
    // The sponsor's arrangement (OK at 154, the detail button shown) or a receiver's (OK at 194, no detail);
    // then shown, filled and centred.
    void Present(BOOL bSponsor);
    // Opens the current vote's result file in the editor.
    void OnDetail();

    // Starts the editor with its argument; tests replace it.
    typedef BOOL (*OpenEditorFn)(const CString& strArgument);
    static OpenEditorFn s_pfnOpenEditor;

    CMSFlexGrid m_grid;

protected:
    const DlgControl* Controls(size_t* pnCount) const override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override { ShowWindow(SW_HIDE); }
    void OnCancel() override { ShowWindow(SW_HIDE); }

private:
    std::unique_ptr<VoteResult> m_pResult;
    CTransparentStatic m_lblCaption;
    CSkinButton m_btnOK, m_btnDetail;
};
