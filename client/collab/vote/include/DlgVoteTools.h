// CDlgVoteTools: the chair's vote tools: start a vote from a template, the outside tool (create, edit, results),
// and the last result again.
#pragma once

#include <afxwin.h>
#include "VoteDialog.h"

class CDlgVoteTools : public CVoteDialog
{
public:
    explicit CDlgVoteTools(IVoteHost* pHost);
    enum
    {
        IDD = 466,
        IDC_TITLE = 2033,
        IDC_START = 1275,
        IDC_NEW = 1276,
        IDC_EDIT = 1169,
        IDC_RESULTS = 1277,
        IDC_LAST = 1278,
        IDC_CLOSE = 1118,
    };

    // The result dialog with whatever result it holds, as a receiver sees it.
    void OnLastResult();

protected:
    const DlgControl* Controls(size_t* pnCount) const override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    CTransparentStatic m_lblTitle;
    CSkinButton m_buttons[5];
    CSkinButton m_btnClose;
};
