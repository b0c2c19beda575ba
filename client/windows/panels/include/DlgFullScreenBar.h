// CDlgFullScreenBar: the bar shown in full screen: an empty hidden window until it is built.
#pragma once

#include <afxwin.h>
#include <stdint.h>
#include "ShellPanel.h"

class CDlgFullScreenBar : public CShellPanel
{
public:
    CDlgFullScreenBar();
    enum
    {
        IDD = 444
    };

    void UpdateLangText();
};
