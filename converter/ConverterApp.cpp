// CConverterApp: start-up of the converter Pagesmith.
#include "ConverterApp.h"

#include <afxdisp.h>

#include "ConvertChannel.h"
#include "ConverterDlg.h"

// Closing the handle gives up this process's hold on the named semaphore that marks a running
// converter.
CConverterApp::CConverterApp() : m_hInstance(NULL) {}

CConverterApp::~CConverterApp()
{
    if (m_hInstance != NULL)
        ::CloseHandle(m_hInstance);
}

BOOL CConverterApp::InitInstance()
{
    AfxEnableControlContainer();
    Enable3dControls();
    AfxOleInit();

    m_hInstance = ::CreateSemaphoreA(NULL, 1, 1, CONVERTER_INSTANCE_NAME);
    // CreateSemaphoreA returns a handle even when the name already exists, and reports that case
    // through ERROR_ALREADY_EXISTS.
    if (m_hInstance != NULL && ::GetLastError() == ERROR_ALREADY_EXISTS)
    {
        // Another converter runs: this one ends before touching the channel.
        ::CloseHandle(m_hInstance);
        m_hInstance = NULL;
        return FALSE;
    }

    CConverterDlg dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal();
    m_pMainWnd = NULL;
    // Returning FALSE once the modal dialog ends makes MFC skip the message loop and go straight
    // to ExitInstance.
    return FALSE;
}

int CConverterApp::ExitInstance()
{
    CWinApp::ExitInstance();
    return 0;
}

CConverterApp theApp;
