// CDlgCmdPanel: the command panel: an empty hidden window until it is built.
#include "DlgCmdPanel.h"

CDlgCmdPanel* g_pCmdPanel = NULL;

CDlgCmdPanel::CDlgCmdPanel() : CShellPanel("CDlgCmdPanel", IDD) {}

void CDlgCmdPanel::ReloadSkin()
{
    Record("ReloadSkin");
}

void CDlgCmdPanel::UpdateLangText()
{
    Record("UpdateLangText");
}
