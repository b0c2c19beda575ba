// CDlgVoteResult: the vote result dialog: an empty hidden window until voting is built.
#pragma once

#include <afxwin.h>
#include <stdint.h>
#include "ShellPanel.h"

class CDlgVoteResult : public CShellPanel
{
public:
    CDlgVoteResult();
    enum
    {
        IDD = 464
    };

    void UpdateTexts();
};
