// CConverterDlg: hidden 0x0 tool window; every 50 ms it checks that the main program still runs and
// whether the whiteboard asked the conversion to stop.
#include "ConverterDlg.h"

#include "ConvertChannel.h"
#include "ConverterRes.h"

BEGIN_MESSAGE_MAP(CConverterDlg, CDialog)
ON_WM_SYSCOMMAND()
ON_WM_PAINT()
ON_WM_QUERYDRAGICON()
ON_WM_TIMER()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CConverterDlg::CConverterDlg(CWnd* pParent) : CDialog(IDD, pParent), m_hIcon(NULL), m_hStopEvent(NULL)
{
    m_hIcon = AfxGetApp()->LoadIcon(IDR_CONVERTER_ICON);
}

CConverterDlg::~CConverterDlg()
{
    if (m_hStopEvent != NULL)
        ::CloseHandle(m_hStopEvent);
}

BOOL CConverterDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    HMENU hSysMenu = ::GetSystemMenu(m_hWnd, FALSE);
    CString strAbout;
    if (hSysMenu != NULL && strAbout.LoadString(IDS_CONVERTER_ABOUT) && !strAbout.IsEmpty())
    {
        ::AppendMenuA(hSysMenu, MF_SEPARATOR, 0, NULL);
        ::AppendMenuA(hSysMenu, MF_STRING, IDM_CONVERTER_ABOUT, strAbout);
    }
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);
    m_receiver.SetDialogWnd(m_hWnd);
    // No taskbar button and nothing on the screen.
    ::SetWindowLongA(m_hWnd, GWL_EXSTYLE, WS_EX_TOOLWINDOW);
    ::SetWindowPos(m_hWnd, NULL, 0, 0, 0, 0, SWP_NOZORDER);
    m_hStopEvent = ::OpenEventA(EVENT_ALL_ACCESS, FALSE, CONVERT_EVENT_STOP);
    SetTimer(kWatchdogTimer, kWatchdogPeriod, NULL);
    // A channel that can carry no task ends the converter at once (the worker closes this window).
    if (!m_receiver.IsChannelOpen())
        PostMessage(WM_CLOSE);
    return TRUE;
}

void CConverterDlg::OnSysCommand(UINT nID, LPARAM lParam)
{
    if ((nID & 0xFFF0) == IDM_CONVERTER_ABOUT)
    {
        CDialog about(IDD_CONVERTER_ABOUT, this);
        about.DoModal();
        return;
    }
    CDialog::OnSysCommand(nID, lParam);
}

void CConverterDlg::OnPaint()
{
    if (!IsIconic())
    {
        CDialog::OnPaint();
        return;
    }
    PAINTSTRUCT ps;
    HDC hdc = ::BeginPaint(m_hWnd, &ps);
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    ::DrawIcon(hdc, (rc.right - ::GetSystemMetrics(SM_CXICON) + 1) / 2,
               (rc.bottom - ::GetSystemMetrics(SM_CYICON) + 1) / 2, m_hIcon);
    ::EndPaint(m_hWnd, &ps);
}

HCURSOR CConverterDlg::OnQueryDragIcon()
{
    return (HCURSOR)m_hIcon;
}

void CConverterDlg::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kWatchdogTimer)
    {
        // Probed by opening, never by creating: a semaphore made here could make a starting main
        // program believe another copy of itself runs.
        HANDLE hMain = ::OpenSemaphoreA(SYNCHRONIZE, FALSE, MAIN_PROGRAM_INSTANCE_NAME);
        if (hMain != NULL)
            ::CloseHandle(hMain);
        else
        {
            KillTimer(kWatchdogTimer);
            m_receiver.Stop();
            PostMessage(WM_QUIT);
        }
        if (m_hStopEvent != NULL && ::WaitForSingleObject(m_hStopEvent, 10) == WAIT_OBJECT_0)
        {
            m_receiver.Stop();
            ::Sleep(50);
            ::TerminateProcess(::GetCurrentProcess(), 0);
        }
    }
    CDialog::OnTimer(nIDEvent);
}

void CConverterDlg::OnDestroy()
{
    CDialog::OnDestroy();
    KillTimer(kWatchdogTimer);
}
