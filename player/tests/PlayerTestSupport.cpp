// Helpers of the player's tests.
#include "PlayerTestSupport.h"

#include "EnglishTexts.h"
#include "MessagePump.h"
#include "PlayerHooks.h"
#include "PlayerSettings.h"
#include "PromptDlg.h"
#include "SkinConfig.h"
#include "Tapeforge.h"
#include "TestClock.h"
#include "TestFiles.h"

#include <afxdlgs.h>

namespace
{
DWORD SizeOf(const std::string& strPath)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(strPath.c_str(), GetFileExInfoStandard, &data))
        return 0;
    return data.nFileSizeLow;
}

bool WaitForSize(const std::string& strPath, DWORD dwSize)
{
    DWORD dwStart = GetTickCount();
    while (SizeOf(strPath) < dwSize)
    {
        if (GetTickCount() - dwStart > 20000)
            return false;
        Sleep(1);
    }
    return true;
}

template <typename T> T Ordinal(HMODULE h, int n)
{
    return reinterpret_cast<T>(reinterpret_cast<void (*)()>(GetProcAddress(h, MAKEINTRESOURCEA(n))));
}

std::vector<std::string> s_hookCalls;

BOOL RecordHook(int nOrdinal, HWND hWnd, int bEnable, UINT uMsg)
{
    char sz[96];
    // Formats one hook call as "ordinal wnd|null enable message", for example "2 wnd 1 1124",
    // which is the exact form the window tests compare against.
    sprintf(sz, "%d %s %d %u", nOrdinal, hWnd ? "wnd" : "null", bEnable, uMsg);
    s_hookCalls.push_back(sz);
    // Returning TRUE lets the player go on as if the real hook call had succeeded.
    return TRUE;
}
} // namespace

std::vector<TimedRecord> EvenRecords(int n, DWORD dwStepMs)
{
    std::vector<TimedRecord> records;
    for (int i = 0; i < n; i++)
        records.push_back({(DWORD)i * dwStepMs, 3, 1u, "frame " + std::to_string(i)});
    return records;
}

std::string WriteRecording(const std::string& strPath, const std::vector<TimedRecord>& records,
                           uint32_t dwLayoutVersion)
{
    // The writer library is loaded from the program directory and its entry points are looked up
    // by ordinal.
    HMODULE h = LoadLibraryA((ProgramDir() + "Tapeforge.dll").c_str());
    if (h == NULL)
        return "Tapeforge.dll does not load";
    PFN_TapeforgeCreate pfnCreate = Ordinal<PFN_TapeforgeCreate>(h, TAPEFORGE_CREATE);
    PFN_TapeforgeSetFileDesc pfnDesc = Ordinal<PFN_TapeforgeSetFileDesc>(h, TAPEFORGE_SET_FILE_DESC);
    PFN_TapeforgeAddStreamType pfnStream = Ordinal<PFN_TapeforgeAddStreamType>(h, TAPEFORGE_ADD_STREAM_TYPE);
    PFN_TapeforgeWriteData pfnWrite = Ordinal<PFN_TapeforgeWriteData>(h, TAPEFORGE_WRITE_DATA);
    PFN_TapeforgeClose pfnClose = Ordinal<PFN_TapeforgeClose>(h, TAPEFORGE_CLOSE);
    // The manual test clock starts at this base, so record r is written while the clock reads
    // 200000 + r.dwTime.
    const DWORD dwBase = 200000;
    TestClock::SetManual(dwBase);
    std::string strError;
    void* hw = pfnCreate(strPath.c_str());
    // When the writer cannot be created, nothing else is written, but the clock is still put back
    // to real time and the library is freed below.
    if (hw == NULL)
        strError = "the writer does not create " + strPath;
    if (strError.empty())
    {
        RecFileDesc desc;
        // Zeroing the description first leaves every field except the layout version and the name
        // at zero.
        memset(&desc, 0, sizeof(desc));
        desc.layoutVersion = dwLayoutVersion;
        strcpy(desc.ConfName, "player test");
        pfnDesc(hw, &desc);
        // The six stream types are declared before any record is written; EvenRecords only uses
        // stream 3.
        for (WORD wID : {2, 3, 5, 6, 7, 8})
        {
            RecStreamType type;
            memset(&type, 0, sizeof(type));
            type.wStreamID = wID;
            sprintf(type.szDesc, "stream %d", wID);
            pfnStream(hw, &type);
        }
        // The wait target starts at the size after the descriptions plus 24000 bytes, and then
        // grows by 12 bytes plus the payload for each record.
        DWORD dwSize = SizeOf(strPath) + 24000;
        for (const TimedRecord& r : records)
        {
            TestClock::Set(dwBase + r.dwTime);
            // The length goes to the writer as a WORD, so a payload must fit in 65535 bytes for
            // the returned count to match its size.
            if (pfnWrite(hw, r.wStream, r.dwFlags, r.strPayload.data(), (WORD)r.strPayload.size()) !=
                (int)r.strPayload.size())
            {
                strError = "a record was refused";
                break;
            }
            dwSize += 12 + (DWORD)r.strPayload.size();
            // Each record must show up in the file within 20 seconds before the clock moves on to
            // the next record's time.
            if (!WaitForSize(strPath, dwSize))
            {
                strError = "the writer did not write a record";
                break;
            }
        }
        // Close happens 10 ms after the last record's time, or at the base itself when there are
        // no records.
        TestClock::Set(dwBase + (records.empty() ? 0 : records.back().dwTime) + 10);
        pfnClose(hw);
    }
    // Runs on every path, including a failed create or a refused record, so a caller always gets
    // the real clock back.
    TestClock::UseReal();
    FreeLibrary(h);
    return strError;
}

void UsePlayerSkinAndTexts(int nSkinNumber)
{
    // The path is static, so it stays the same for every call in the process.
    static CString s_strConfig;
    char szTemp[MAX_PATH];
    GetTempPathA(MAX_PATH, szTemp);
    // The process id in the name keeps parallel test processes from sharing one ini file in the
    // temp folder.
    s_strConfig.Format("%splayer_gui_%lu.ini", szTemp, GetCurrentProcessId());
    // The skin choice is written as 0 before the skin is loaded.
    WritePrivateProfileStringA("Skins", "Skin", "0", s_strConfig);
    g_strAppDir = ProgramDir().c_str();
    g_strConfigIni = s_strConfig;
    GetSkinIniPath();
    LoadSkin();
    UseEnglishTexts();
    g_playerValues.strAppDir = g_strAppDir;
    g_playerValues.strConfigIni = s_strConfig;
    g_playerValues.nSkinNumber = nSkinNumber;
    g_playerValues.nSkinIndex = 0;
}

HookRecorder::HookRecorder()
{
    // Calls left over from an earlier recorder are dropped before the seam is installed.
    s_hookCalls.clear();
    SetPlayerHookSeam(RecordHook);
}

HookRecorder::~HookRecorder()
{
    // Passing NULL removes the seam when the recorder goes out of scope.
    SetPlayerHookSeam(NULL);
}

std::vector<std::string> HookRecorder::Calls()
{
    // Returns a copy, so a test can compare it while later hook calls keep being appended.
    return s_hookCalls;
}

void HookRecorder::Clear()
{
    s_hookCalls.clear();
}

ModalAnswers::ModalAnswers() : nFileDialogs(0)
{
    // The object itself is passed as the hook parameter, so it must outlive every modal dialog it
    // answers.
    AfxSetModalHook(Hook, this);
}

ModalAnswers::~ModalAnswers()
{
    AfxSetModalHook(NULL, NULL);
}

BOOL CALLBACK ModalAnswers::Hook(const AFX_MODAL_REQUEST* pRequest, INT_PTR* pnResult, void* pParam)
{
    ModalAnswers* pThis = static_cast<ModalAnswers*>(pParam);
    // Only the stage before a dialog runs is answered; every other stage returns FALSE.
    if (pRequest->nStage != afxModalBefore)
        return FALSE;
    if (CFileDialog* pFile = dynamic_cast<CFileDialog*>(pRequest->pWnd))
    {
        pThis->nFileDialogs++;
        const char* pszFilter = pFile->m_ofn.lpstrFilter;
        std::string strFilter;
        // Turns the filter's list of zero-terminated strings, which ends with an empty string,
        // into "text|pattern|" form; for example "Recordings\0*.vrf\0\0" becomes
        // "Recordings|*.vrf|".
        while (pszFilter != NULL && *pszFilter)
        {
            strFilter += pszFilter;
            strFilter += '|';
            pszFilter += strlen(pszFilter) + 1;
        }
        pThis->strFileDialogFilter = strFilter;
        pThis->strFileDialogTitle = pFile->m_ofn.lpstrTitle ? pFile->m_ofn.lpstrTitle : "";
        pThis->strFileDialogExt = pFile->m_ofn.lpstrDefExt ? pFile->m_ofn.lpstrDefExt : "";
        // An empty chosen path stands for the user cancelling the dialog.
        if (pThis->strChosenFile.empty())
        {
            *pnResult = IDCANCEL;
            return TRUE;
        }
        // lstrcpynA cuts the path to nMaxFile characters, counting the terminator.
        lstrcpynA(pFile->m_ofn.lpstrFile, pThis->strChosenFile.c_str(), (int)pFile->m_ofn.nMaxFile);
        *pnResult = IDOK;
        return TRUE;
    }
    if (CPromptDlg* pPrompt = dynamic_cast<CPromptDlg*>(pRequest->pWnd))
        pThis->prompts.push_back((LPCSTR)pPrompt->m_strMessage);
    *pnResult = IDOK;
    return TRUE;
}

namespace
{
// A button event at the cursor's place, or (0) a move of the cursor to the screen point.
void SendMouse(DWORD dwFlags, POINT ptScreen)
{
    INPUT in;
    memset(&in, 0, sizeof(in));
    in.type = INPUT_MOUSE;
    if (dwFlags == 0)
    {
        // Absolute mouse input uses a 0 to 65535 range across the screen, and the 64-bit product
        // avoids overflow; x = 960 on a 1920-pixel screen gives (62914560 + 32768) / 1920 = 32785.
        in.mi.dx = (LONG)((ptScreen.x * 65536LL + 32768) / GetSystemMetrics(SM_CXSCREEN));
        in.mi.dy = (LONG)((ptScreen.y * 65536LL + 32768) / GetSystemMetrics(SM_CYSCREEN));
        in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    }
    else
        in.mi.dwFlags = dwFlags;
    // One input is queued; the callers pump messages afterwards so the window can handle it.
    SendInput(1, &in, sizeof(in));
}

POINT ToScreen(HWND hWnd, int x, int y)
{
    POINT pt = {x, y};
    ClientToScreen(hWnd, &pt);
    return pt;
}
} // namespace

void PressAt(HWND hWnd, int x, int y)
{
    POINT pt = ToScreen(hWnd, x, y);
    // The cursor is placed first, and then an absolute move goes through the input queue, so the
    // window sees the pointer arrive before the button goes down.
    SetCursorPos(pt.x, pt.y);
    PumpFor(50);
    SendMouse(0, pt);
    PumpFor(50);
    SendMouse(MOUSEEVENTF_LEFTDOWN, pt);
    PumpFor(50);
}

void Release()
{
    POINT pt = {0, 0};
    // A button-up event carries no coordinates, so pt is not used and the release happens wherever
    // the pointer is.
    SendMouse(MOUSEEVENTF_LEFTUP, pt);
    // The longer 200 ms pump gives the click's handlers time to run before the caller checks their
    // effects.
    PumpFor(200);
}

void ClickAt(HWND hWnd, int x, int y)
{
    PressAt(hWnd, x, y);
    Release();
}

void DragAlong(HWND hWnd, POINT from, const std::vector<POINT>& to)
{
    // Every point is taken on the screen before anything moves, as a hand on the mouse would.
    POINT pt = ToScreen(hWnd, from.x, from.y);
    std::vector<POINT> path;
    for (const POINT& p : to)
        path.push_back(ToScreen(hWnd, p.x, p.y));
    SetCursorPos(pt.x, pt.y);
    PumpFor(50);
    SendMouse(0, pt);
    PumpFor(50);
    SendMouse(MOUSEEVENTF_LEFTDOWN, pt);
    PumpFor(50);
    // Each point is its own absolute move, followed by a 50 ms pump.
    for (const POINT& p : path)
    {
        pt = p;
        SendMouse(0, pt);
        PumpFor(50);
    }
    // The release happens at the last point, or at the start point when to is empty.
    SendMouse(MOUSEEVENTF_LEFTUP, pt);
    PumpFor(200);
}

void PressKey(WORD wVk)
{
    INPUT in[2];
    memset(in, 0, sizeof(in));
    in[0].type = in[1].type = INPUT_KEYBOARD;
    in[0].ki.wVk = in[1].ki.wVk = wVk;
    in[1].ki.dwFlags = KEYEVENTF_KEYUP;
    // The key-down and key-up events are queued together as one press.
    SendInput(2, in, sizeof(INPUT));
    PumpFor(100);
}

POINT CentreOf(CWnd* pControl)
{
    CRect rc;
    pControl->GetWindowRect(&rc);
    // The window rectangle is in screen coordinates and is moved into the parent's client
    // coordinates before the centre is taken.
    pControl->GetParent()->ScreenToClient(&rc);
    POINT pt = {rc.CenterPoint().x, rc.CenterPoint().y};
    return pt;
}
