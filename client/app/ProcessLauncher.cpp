// CProcessLauncher: starts outside programs with their full path and a quoted command line.
#include "ProcessLauncher.h"

#include "TraceLog.h"

namespace
{
// Process-wide hook. When it is set, Start passes it the program and the finished command line
// instead of creating a process, and hands back s_pHookParam unchanged.
CProcessLauncher::StartHook s_pfnHook = NULL;
void* s_pHookParam = NULL;
} // namespace

void CProcessLauncher::SetStartHook(StartHook pfnHook, void* pParam)
{
    s_pfnHook = pfnHook;
    s_pHookParam = pParam;
}

// Wraps the whole argument in quotes. Backslashes stay single unless a quote follows them, in
// which case they are doubled and the quote is escaped. For example a\"b becomes "a\\\"b", and
// C:\dir\x stays "C:\dir\x".
CString CProcessLauncher::QuoteArg(const CString& strArg)
{
    CString strOut = "\"";
    int nSlashes = 0;
    for (int i = 0; i < strArg.GetLength(); i++)
    {
        char c = strArg[i];
        if (c == '\\')
        {
            nSlashes++;
            continue;
        }
        // Backslashes are literal unless a quote follows them: then each one is doubled.
        int nRepeat = c == '"' ? nSlashes * 2 + 1 : nSlashes;
        for (int k = 0; k < nRepeat; k++)
            strOut += '\\';
        nSlashes = 0;
        strOut += c;
    }
    for (int k = 0; k < nSlashes * 2; k++)
        strOut += '\\';
    strOut += '"';
    return strOut;
}

BOOL CProcessLauncher::Start(const CString& strProgram, const CString& strArguments, BOOL bHidden)
{
    // Only the program is quoted here. strArguments is appended exactly as given, so callers quote
    // their own arguments, as RegisterCodec does with QuoteArg.
    CString strCommandLine = QuoteArg(strProgram);
    if (!strArguments.IsEmpty())
        strCommandLine += " " + strArguments;
    if (s_pfnHook != NULL)
        return s_pfnHook(strProgram, strCommandLine, s_pHookParam);

    STARTUPINFOA si;
    memset(&si, 0, sizeof(si));
    si.cb = sizeof(si);
    if (bHidden)
    {
        si.dwFlags = STARTF_USESHOWWINDOW;
        si.wShowWindow = SW_HIDE;
    }
    PROCESS_INFORMATION pi;
    memset(&pi, 0, sizeof(pi));
    // CreateProcess may write into the command line buffer.
    CString strBuffer = strCommandLine;
    // strProgram is also passed as the application name, so the executable is taken from that path
    // and not searched for. No handles are inherited.
    BOOL bStarted = CreateProcessA(strProgram, strBuffer.GetBuffer(strBuffer.GetLength() + 1), NULL, NULL, FALSE,
                                   0, NULL, NULL, &si, &pi);
    strBuffer.ReleaseBuffer();
    if (!bStarted)
    {
        TraceLog("CProcessLauncher::Start %s failed, error %lu\n", (LPCSTR)strProgram, GetLastError());
        return FALSE;
    }
    // Both handles are closed at once, so TRUE only means the process was created; the caller
    // cannot wait on it or read its exit code.
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return TRUE;
}
