// CConverterApp: the converter's application object: one converter at a time, the hidden main window.
#pragma once

#include <afxwin.h>

class CConverterApp : public CWinApp
{
public:
    CConverterApp();
    virtual ~CConverterApp();
    virtual BOOL InitInstance();
    // The converter always ends with exit code 0; its outcome went to the whiteboard as messages.
    virtual int ExitInstance();

private:
    HANDLE m_hInstance; // the single-instance semaphore, held for the life of the process
};
