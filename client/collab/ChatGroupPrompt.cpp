// The chat-group dialogs' prompts, each a CPromptDlg titled with the program's name.
#include "ChatGroupPrompt.h"

#include "LangText.h"
#include "PromptDlg.h"

void ShowChatGroupRefusal(CWnd* pParent, const char* pszKey)
{
    CPromptDlg dlg(GetLangString("IDS_TOLVANE"), GetLangString(pszKey), 0, PROMPT_OK, pParent, CString());
    dlg.DoModal();
}

BOOL AskChatGroupQuestion(CWnd* pParent, const char* pszKey)
{
    CPromptDlg dlg(GetLangString("IDS_TOLVANE"), GetLangString(pszKey), 0, PROMPT_OKCANCEL, pParent, CString());
    return dlg.DoModal() == IDOK;
}
