// CPlayerApp: the player's application object: start-up (configuration, skin, language, font) and the
// modal main window, which is the program's whole message loop.
#pragma once

#include <afxwin.h>

class CPlayerApp : public CWinApp
{
public:
    CPlayerApp();
    virtual BOOL InitInstance();
    virtual int ExitInstance();

    CString m_strProgramDir; // drive and directory of the program's module path
    int m_nSkinNumber;       // chooses the control bar's minimise and close faces
};
