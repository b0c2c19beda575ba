// Helpers of the player's tests: recordings written by Tapeforge.dll under the test clock, the skin and
// texts of the program directory, the hook calls and prompts the windows make, and real clicks.
#pragma once

#include <afxwin.h>

#include <stdint.h>

#include <string>
#include <vector>

struct TimedRecord
{
    DWORD dwTime; // ms after the first record
    WORD wStream;
    DWORD dwFlags;
    std::string strPayload;
};

// n video key frames (stream 3), one every dwStepMs from 0.
std::vector<TimedRecord> EvenRecords(int n, DWORD dwStepMs);

// Writes the records with the writer library (the test clock stands at each record's time while it is
// written) and a description of that layout version; "" on success, else what failed. Leaves the clock
// real.
std::string WriteRecording(const std::string& strPath, const std::vector<TimedRecord>& records,
                           uint32_t dwLayoutVersion = 6);

// The program directory's first skin and English texts; the skin number of the control bar.
void UsePlayerSkinAndTexts(int nSkinNumber = 0);

// Records the desktop hook calls ("ord hwnd enable msg") instead of making them.
class HookRecorder
{
public:
    HookRecorder();
    ~HookRecorder();
    static std::vector<std::string> Calls();
    static void Clear();
};

// While it lives, every prompt and modal dialog of the process is answered without being shown; the
// prompts' messages are kept; a file dialog is answered with the chosen path (IDCANCEL when it is empty).
class ModalAnswers
{
public:
    ModalAnswers();
    ~ModalAnswers();
    std::vector<std::string> prompts;
    std::string strChosenFile;
    int nFileDialogs;
    std::string strFileDialogFilter, strFileDialogTitle, strFileDialogExt;

private:
    static BOOL CALLBACK Hook(const AFX_MODAL_REQUEST* pRequest, INT_PTR* pnResult, void* pParam);
};

// A real left click (through the system's input queue) at a point of a window's client area; pumps until
// the input has been handled.
void ClickAt(HWND hWnd, int x, int y);
// The two halves of that click: the press at the point, and the release where the pointer is.
void PressAt(HWND hWnd, int x, int y);
void Release();
// A real left-button press at a client point, moves to other client points (all taken on the screen before
// the press), and the release.
void DragAlong(HWND hWnd, POINT from, const std::vector<POINT>& to);
// A real key press and release.
void PressKey(WORD wVk);
// The centre of a child control in its parent's client coordinates.
POINT CentreOf(CWnd* pControl);
