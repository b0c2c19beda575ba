// CDlgVoteCreate: the vote preview: a definition's texts, rights and options before the chair starts it.
#pragma once

#include <afxwin.h>
#include "MSFlexGrid.h"
#include "VoteDialog.h"
#include "VotePayloads.h"

class CDlgVoteCreate : public CVoteDialog
{
public:
    explicit CDlgVoteCreate(IVoteHost* pHost);
    enum
    {
        IDD = 458,
        IDC_TITLE_LABEL = 1098,
        IDC_TITLE = 1239,
        IDC_DESC_LABEL = 1099,
        IDC_DESC = 1238,
        IDC_VOTER_LABEL = 1244,
        IDC_VOTER = 1249,
        IDC_SAVE_LABEL = 1245,
        IDC_SAVE = 1250,
        IDC_ANON_LABEL = 1246,
        IDC_ANON = 1251,
        IDC_VISIBLE_LABEL = 1247,
        IDC_VISIBLE = 1252,
        IDC_TIME_LABEL = 1248,
        IDC_TIME = 1253,
        IDC_MODE_LABEL = 1256,
        IDC_MODE = 1257,
        IDC_HEADING = 1259,
        IDC_OPTIONS_LABEL = 1260,
        IDC_RIGHTS_LABEL = 1261,
        IDC_GRID = 1243,
        IDC_START = 1254,
        IDC_RETURN = 1255,
        IDC_CLOSE = 1023,
        GRID_START_ROWS = 10,
    };

    // The definition to preview and start (a copy is kept).
    void SetVoteInfo(const VoteInfo* pInfo);
    const VoteInfo& GetVoteInfo() const { return m_info; }
    // Labels and grid from the definition, then the window shown.
    void ShowPreview();
    // Sends the definition to its voters, makes it the sponsor's current vote, hides the preview.
    void OnStart();
    // Hides the preview and opens the template list again.
    void OnReturn();

    CMSFlexGrid m_grid;

protected:
    const DlgControl* Controls(size_t* pnCount) const override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override {}
    void OnCancel() override { ShowWindow(SW_HIDE); }

private:
    // The current row's text grey, every other row's black.
    void ColourRows();

    VoteInfo m_info;
    CTransparentStatic m_labels[19];
    CSkinButton m_btnStart, m_btnReturn, m_btnClose;
};
