// CDlgFileList: the file list of one folder; in vote-template mode it lists the templates and loads the one
// chosen into the vote preview.
#pragma once

#include <afxwin.h>
#include <string>
#include "VoteDialog.h"

class CDlgFileList : public CVoteDialog
{
public:
    // Mode 0 recordings (not listed by this form yet), 1 vote templates.
    CDlgFileList(IVoteHost* pHost, int nMode);
    enum
    {
        IDD = 336,
        IDC_LABEL = 1120,
        IDC_LIST = 1116,
        IDC_CLOSE = 1118,
        IDC_NEW_VOTE = 1108,
        ITEM_HEIGHT = 20,
    };

    // Builds the definition of the template (section: its name) and previews it; false, with a prompt, for a
    // template that cannot travel.
    BOOL LoadVoteTemplate(const CString& strPath, const CString& strName);

    const std::string& GetChosenName() const { return m_strName; }

protected:
    const DlgControl* Controls(size_t* pnCount) const override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;

private:
    int m_nMode;
    std::string m_strName;
    CTransparentStatic m_lblTitle;
    CSkinButton m_btnOK, m_btnCancel, m_btnClose;
};
