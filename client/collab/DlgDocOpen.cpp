// CDlgDocOpen: the shared-document open dialog: an empty hidden window until it is built.
#include "DlgDocOpen.h"

CDlgDocOpen::CDlgDocOpen(CWnd* pParent)
    : CShellPanel("CDlgDocOpen", IDD)
{
    // The parent is given again when the window is created.
    (void)pParent;
}

void CDlgDocOpen::ReloadSkin()
{
    Record("ReloadSkin");
}

void CDlgDocOpen::UpdateTexts()
{
    Record("UpdateTexts");
}
