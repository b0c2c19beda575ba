// CConvertTask: one document into numbered page images, through Office automation or the conversion library.
#pragma once

#include <afxwin.h>

#include "ClipToGif.h"
#include "IConvertNotify.h"

class CDocferry;
class COleDispatchDriver;

class CConvertTask
{
public:
    enum Type
    {
        TYPE_WORD = 0,
        TYPE_EXCEL = 1,
        TYPE_POWERPOINT = 2,
        TYPE_AGENT = 3,
    };
    enum
    {
        kExcelBlockRows = 60,
        kExcelBlockColumns = 11, // A to K
    };

    // Opens the stop event and clears it. The output directory is the program's Temp\WBTemp.
    CConvertTask();
    virtual ~CConvertTask();

    void SetNotifier(IConvertNotify* pNotify) { m_pNotify = pNotify; }
    // The folder the pages go to (tests point it at a scratch folder).
    void SetOutputDir(LPCSTR pszDir) { m_strOutputDir = pszDir; }
    const CString& GetOutputDir() const { return m_strOutputDir; }

    // Converts the document and reports through the notifier; returns the result when the notifier
    // lets the process live on.
    int Run(LPCSTR pszPath, BOOL bForceAgent, UINT nTaskIndex, IConvertNotify* pNotify);

    void SignalStop();
    // Waits at most 10 ms on the stop event: TRUE when it is set.
    BOOL IsStopRequested();

    int ConvertWord();
    int ConvertExcel();
    int ConvertPowerPoint();
    int ConvertWithAgent();

    // Files of the directory whose names begin with the prefix; -1 when it cannot be listed.
    static int CountOutputFiles(LPCSTR pszDir, LPCSTR pszPrefix);
    // The page file of page n (from 1) of this task.
    CString MakePageFileName(int nPage) const;
    // Pages of this task present in order from page 1 (exact names).
    int CountTaskPages() const;
    // The page a file name (without its folder) names among this task's pages, 0 when it is no page of it.
    int PageOfFileName(LPCSTR pszName) const;
    // Removes every page file of this task, gaps or not; other files stay.
    void DeleteTaskPages() const;

    // The type a path of that extension goes to (the extension with its dot, any case).
    static Type DetectType(LPCSTR pszExtension, BOOL bForceAgent);
    // Excel column letters of a 1-based column number: 1 A, 26 Z, 27 AA.
    static CString ColumnName(long nColumn);

    Type GetType() const { return m_nType; }
    const CString& GetBaseName() const { return m_strBaseName; }
    const CString& GetPrefix() const { return m_strPrefix; }

    // The program directory with its trailing backslash.
    static CString GetProgramDir();

private:
    void Notify(void (IConvertNotify::*pfn)());
    void NotifyInt(void (IConvertNotify::*pfn)(int), int nValue);
    int ConvertExcelSheets(COleDispatchDriver& workbook);

    Type m_nType;
    IConvertNotify* m_pNotify;
    CString m_strSourcePath;
    CString m_strOutputDir;
    CString m_strBaseName;
    CString m_strPrefix;
    CString m_strExtension;
    UINT m_nTaskIndex;
    int m_nLoop;
    int m_nImageCounter;
    int m_nCount;
    int m_nTotalImages;
    CClipToGif m_clipToGif;
    HANDLE m_hStopEvent;
    CDocferry* m_pDocferry;
};
