// The main window's vote commands: the template list, the outside vote tool and the vote tools dialog.
#include "VDlgMain.h"

#include "DlgVoteTools.h"
#include "LangText.h"
#include "PromptDlg.h"
#include "VoteHost.h"

void VDlgMain::StartVoteFromFile()
{
    IVoteHost* pHost = GetVoteHost();
    if (pHost != NULL)
        pHost->OpenTemplateList();
}

void VDlgMain::RunVoteToolOrPrompt(int nArgument)
{
    if (RunVoteTool(nArgument))
        return;
    CPromptDlg dlg(GetLangString("IDS_TOLVANE"), GetLangString("IDS_LOADVOTEERR"), 0, PROMPT_OK, this, CString());
    dlg.DoModal();
}

void VDlgMain::CreateVoteTool()
{
    RunVoteToolOrPrompt(1);
}

void VDlgMain::EditVoteTool()
{
    RunVoteToolOrPrompt(2);
}

void VDlgMain::ViewVoteResultsTool()
{
    RunVoteToolOrPrompt(3);
}

void VDlgMain::OpenVoteTools()
{
    CDlgVoteTools dlg(GetVoteHost());
    dlg.RunModal();
}
