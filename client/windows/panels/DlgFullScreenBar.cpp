// CDlgFullScreenBar: the bar shown in full screen: an empty hidden window until it is built.
#include "DlgFullScreenBar.h"

CDlgFullScreenBar::CDlgFullScreenBar()
    : CShellPanel("CDlgFullScreenBar", IDD)
{
}

void CDlgFullScreenBar::UpdateLangText()
{
    Record("UpdateLangText");
}
