// CLog: the log file writer of a library (debugger, console and file sinks, ".bak" rotation, size cap).
#pragma once

#include <windows.h>
#include <stdarg.h>
#include <time.h>

// Two forms share this class. The first form (recording libraries) filters by level and, when the file
// reaches the cap, empties it and starts again. The second form (whiteboard, file transfer) writes every
// line and stops writing to the file for good at the cap.
class CLog
{
public:
    enum
    {
        LOG_DEBUGGER = 1,
        LOG_FILE = 2,
        LOG_CONSOLE = 4,
    };
    enum : DWORD
    {
        DEFAULT_CAP = 0xA00000, // 10 MiB
    };
    enum
    {
        MAX_LINE = 1022, // characters kept of one formatted message
    };
    typedef time_t (*TimeFn)();

    // First form.
    explicit CLog(int nFlags, const char* pszPath = NULL, BOOL bAppend = FALSE);
    // Second form: stores the level and prints every line.
    CLog(int nFlags, int nLevel, const char* pszPath, BOOL bAppend);
    ~CLog();

    void SetFlags(int nFlags);
    void SetLevel(int nLevel);
    // Opens (or re-opens) the log file; without append the previous file becomes path + ".bak".
    // FALSE when the file cannot be opened: the log then writes to the debugger only.
    BOOL Open(const char* pszPath, BOOL bAppend);
    void Close();

    // First form: writes the line when nLevel is greater than the threshold.
    void Print(int nLevel, const char* pszFormat, va_list args);
    // Second form: writes every line.
    void PrintLine(const char* pszFormat, va_list args);
    // Formats and writes one line to every enabled sink; takes the lock itself when bLock is nonzero.
    void ReallyPrintLine(BOOL bLock, const char* pszFormat, va_list args);

    // Lines printed between BeginBatch and EndBatch (by the thread that began the batch; other threads wait
    // for its end) reach the file with one write and the debugger and console as one text, at EndBatch. The
    // file's bytes are those that line-by-line writing gives, the cap applied line by line. Batches nest.
    void BeginBatch();
    void EndBatch();

    // Test seams: the file size cap (10 MiB by default) and the clock of the time lines.
    void SetCap(DWORD dwCap);
    void SetTimeSource(TimeFn pfnTime);

    BOOL IsFileOutput() const { return m_bFile; }
    BOOL IsDebuggerOutput() const { return m_bDebugger; }

private:
    CLog(const CLog&) = delete;
    CLog& operator=(const CLog&) = delete;

    void Init(int nForm, int nFlags, int nLevel);
    void SetFlagsLocked(int nFlags);
    void CloseLocked();
    void WriteToSinks(const char* pszText, DWORD dwLen);
    void WriteToFile(const char* pszText, DWORD dwLen);
    // The first form's reaction to a full file: empty it and start again.
    void EmptyFullFile();
    void FlushBatch();
    void FlushFileBatch();

    // Text collected during a batch.
    struct TextBatch
    {
        char* pData;
        DWORD dwLength;
        DWORD dwCapacity;
    };
    static void Append(TextBatch* pBatch, const char* pszText, DWORD dwLen);

    int m_nForm;
    BOOL m_bFile;
    BOOL m_bDebugger;
    BOOL m_bConsole;
    HANDLE m_hFile;
    int m_nLevel;
    CRITICAL_SECTION m_cs;
    time_t m_tLast;
    DWORD m_dwWritten;
    DWORD m_dwCap;
    TimeFn m_pfnTime;
    int m_nBatchDepth;
    TextBatch m_fileBatch;
    TextBatch m_debuggerBatch;
    TextBatch m_consoleBatch;
};

// The library's log: built with debugger output only until the library opens its file.
extern CLog g_Log;

// Prints one line to g_Log. Levels in use: 1 for progress lines, 3 for errors.
void LogPrintf(int nLevel, const char* pszFormat, ...)
#ifdef __GNUC__
    __attribute__((format(ms_printf, 2, 3)))
#endif
    ;
