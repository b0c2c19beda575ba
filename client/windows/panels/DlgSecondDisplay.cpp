// CDlgSecondDisplay: the video wall on a second monitor: an empty hidden window until it is built.
#include "DlgSecondDisplay.h"

CDlgSecondDisplay::CDlgSecondDisplay()
    : CShellPanel("CDlgSecondDisplay", IDD)
{
}

int CDlgSecondDisplay::GetMode()
{
    return 0;
}

void CDlgSecondDisplay::Layout()
{
}
