// CWBApp: the whiteboard library's application object and the library-wide state it sets up.
#pragma once

#include <afxwin.h>

class CWBApp : public CWinApp
{
public:
    CWBApp();

    // The library's set-up, run once at the first export (never from the loader's lock): paths, settings,
    // working directories, the log ("log\TolvDataCtr.log", the previous one kept as ".bak") and the skin.
    void SetUp();

private:
    BOOL m_bSetUp;
};

CWBApp& WBApp();
