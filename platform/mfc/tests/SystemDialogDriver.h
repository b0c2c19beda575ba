// Drives a system dialog that a modal call on this thread shows: a thread timer finds the dialog by its
// title and runs the test's steps on it once, as a user would.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

class SystemDialogDriver
{
public:
    typedef std::function<void(HWND hDlg)> Steps;
    // Looks for a visible top-level dialog of this thread titled lpszTitle (any title when NULL) every 50 ms; after the guard
    // time without one, gives up. After the steps, a dialog still open is cancelled (so a failed step
    // cannot hang the test).
    SystemDialogDriver(LPCSTR lpszTitle, Steps steps);
    ~SystemDialogDriver();
    SystemDialogDriver(const SystemDialogDriver&) = delete;
    SystemDialogDriver& operator=(const SystemDialogDriver&) = delete;

    bool Found() const { return m_hDlgFound != NULL; }

    // Helpers for steps.
    static void ClickButton(HWND hDlg, int nID);
    static std::string ControlText(HWND hDlg, int nID);

private:
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD);
    void Tick();

    std::string m_strTitle;
    bool m_bAnyTitle;
    Steps m_steps;
    UINT_PTR m_nTimer;
    DWORD m_dwStart;
    HWND m_hDlgFound;
    bool m_bStepsDone;
    DWORD m_dwStepsAt;
};
