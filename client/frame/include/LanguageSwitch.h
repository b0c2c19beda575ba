// SwitchLanguage: the main window's language commands: another language file, and the texts re-read.
#pragma once

#include <afxwin.h>
#include "PanelVisit.h"

class VDlgMain;

// The name of the language in use: the application's, else the current language file's own name.
CString CurrentLanguageName();

// Makes the named language current ("English", "Simplified Chinese", "Traditional Chinese") and has the main
// window and every panel that exists re-read their texts: the two left-column tabs, the dialog's own texts,
// then chat, toolbar, A/V settings, command panel, info bar, user list, document list, whiteboard, media page,
// file transfer, room list, roll call, vote results, document-open dialog, full-screen bar. FALSE, with nothing reloaded, when
// the language is already the one in use.
BOOL SwitchLanguage(VDlgMain& dlg, const CString& strName);

// The panels that re-read their texts after the dialog's own, in the switch's order.
void ForEachLanguagePanel(VDlgMain& dlg, const PanelVisitor& visit);
