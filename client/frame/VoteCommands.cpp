// The main window's vote commands: the template list, the outside vote tool and the vote tools dialog.
#include "VDlgMain.h"

#include <string.h>
#include "DlgVoteTools.h"
#include "LangText.h"
#include "PromptDlg.h"
#include "TraceLog.h"
#include "VoteHost.h"

void VDlgMain::StartVoteFromFile()
{
    IVoteHost* pHost = GetVoteHost();
    // Without a vote host the command does nothing.
    if (pHost != NULL)
        pHost->OpenTemplateList();
}

void VDlgMain::RunVoteToolOrPrompt(int nArgument)
{
    if (RunVoteTool(nArgument))
        return;
    // The modal prompt is shown only when the tool could not be started.
    CPromptDlg dlg(GetLangString("IDS_TOLVANE"), GetLangString("IDS_LOADVOTEERR"), 0, PROMPT_OK, this, CString());
    dlg.DoModal();
}

void VDlgMain::CreateVoteTool()
{
    // Argument 1 here, and 2 and 3 below, reach the tool as its command-line text.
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

const char* VDlgMain::s_pszVoteTool = "vote.exe";

BOOL VDlgMain::RunVoteTool(int nArgument)
{
    char szPath[MAX_PATH] = {0};
    // The tool is looked for beside the running executable.
    DWORD n = GetModuleFileNameA(NULL, szPath, MAX_PATH);
    char* pSlash = strrchr(szPath, '\\');
    // Fails on an unreadable or truncated module path, a path with no backslash, or a tool name
    // that would not fit with its terminator.
    if (n == 0 || n >= MAX_PATH || pSlash == NULL || (pSlash - szPath) + 1 + lstrlenA(s_pszVoteTool) >= MAX_PATH)
        return FALSE;
    lstrcpyA(pSlash + 1, s_pszVoteTool);
    char szArgs[16];
    wsprintfA(szArgs, "%d", nArgument);
    DWORD dwPid = m_helpers.Start(szPath, szArgs);
    TraceLog("VDlgMain::RunVoteTool %d pid=%lu\n", nArgument, (unsigned long)dwPid);
    // Success means only that Start returned a nonzero process id.
    return dwPid != 0;
}
