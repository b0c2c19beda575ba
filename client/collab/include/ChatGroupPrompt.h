// The chat-group dialogs' prompts: a refusal (OK) or a question (OK and Cancel) titled with the program's name.
#pragma once

#include <afxwin.h>

void ShowChatGroupRefusal(CWnd* pParent, const char* pszKey);
// TRUE when the user answered OK.
BOOL AskChatGroupQuestion(CWnd* pParent, const char* pszKey);
