// CDlgSecondDisplay: the video wall on a second monitor: an empty hidden window until it is built.
#pragma once

#include <afxwin.h>
#include <stdint.h>
#include "ShellPanel.h"

class CDlgSecondDisplay : public CShellPanel
{
public:
    CDlgSecondDisplay();
    enum
    {
        IDD = 390
    };

    int GetMode();
    void Layout();
};
