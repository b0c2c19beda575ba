// CConvertTask: the run of one task, type detection, page names, page counting, the stop event and the
// conversion library.
#include "ConvertTask.h"

#include <afxdisp.h>
#include <stdlib.h>

#include <vector>

#include "ConvertChannel.h"
#include "Docferry.h"

CConvertTask::CConvertTask()
    : m_nType(TYPE_AGENT), m_pNotify(NULL), m_nTaskIndex(0), m_nLoop(0), m_nImageCounter(0), m_nCount(0),
      m_nTotalImages(0), m_hStopEvent(NULL), m_pDocferry(NULL)
{
    m_strOutputDir.Format("%s\\Temp\\WBTemp", (LPCSTR)GetProgramDir());
    m_hStopEvent = ::OpenEventA(EVENT_ALL_ACCESS, FALSE, CONVERT_EVENT_STOP);
    if (m_hStopEvent != NULL)
        ::ResetEvent(m_hStopEvent);
}

CConvertTask::~CConvertTask()
{
    delete m_pDocferry;
    if (m_hStopEvent != NULL)
        ::CloseHandle(m_hStopEvent);
}

CString CConvertTask::GetProgramDir()
{
    char szModule[MAX_PATH] = "";
    ::GetModuleFileNameA(NULL, szModule, MAX_PATH);
    char szDrive[_MAX_DRIVE], szDir[_MAX_DIR];
    _splitpath(szModule, szDrive, szDir, NULL, NULL);
    CString strDir = CString(szDrive) + szDir;
    if (strDir.IsEmpty() || strDir[strDir.GetLength() - 1] != '\\')
        strDir += '\\';
    return strDir;
}

CConvertTask::Type CConvertTask::DetectType(LPCSTR pszExtension, BOOL bForceAgent)
{
    struct Entry
    {
        const char* pszExtension;
        Type nType;
    };
    static const Entry kTypes[] = {
        {".doc", TYPE_WORD},  {".docx", TYPE_WORD},  {".txt", TYPE_WORD},       {".rtf", TYPE_WORD},
        {".xls", TYPE_EXCEL}, {".xlsx", TYPE_EXCEL}, {".ppt", TYPE_POWERPOINT}, {".pptx", TYPE_POWERPOINT},
    };
    if (bForceAgent)
        return TYPE_AGENT;
    CString strExtension = pszExtension;
    strExtension.MakeLower();
    for (const Entry& entry : kTypes)
        if (strExtension == entry.pszExtension)
            return entry.nType;
    return TYPE_AGENT;
}

CString CConvertTask::ColumnName(long nColumn)
{
    CString strName;
    while (nColumn > 0)
    {
        long nDigit = (nColumn - 1) % 26;
        strName.Insert(0, (char)('A' + nDigit));
        nColumn = (nColumn - 1) / 26;
    }
    return strName;
}

void CConvertTask::Notify(void (IConvertNotify::*pfn)())
{
    if (m_pNotify != NULL)
        (m_pNotify->*pfn)();
}

void CConvertTask::NotifyInt(void (IConvertNotify::*pfn)(int), int nValue)
{
    if (m_pNotify != NULL)
        (m_pNotify->*pfn)(nValue);
}

int CConvertTask::Run(LPCSTR pszPath, BOOL bForceAgent, UINT nTaskIndex, IConvertNotify* pNotify)
{
    m_strSourcePath = pszPath;
    m_nTaskIndex = nTaskIndex;
    m_pNotify = pNotify;
    m_nLoop = m_nImageCounter = m_nCount = m_nTotalImages = 0;

    char szName[_MAX_FNAME] = "", szExtension[_MAX_EXT] = "";
    _splitpath(pszPath, NULL, NULL, szName, szExtension);
    m_strBaseName = szName;
    m_strBaseName.MakeLower();
    m_strExtension = szExtension;
    m_strExtension.MakeLower();
    m_strPrefix.Format("%s_Out", (LPCSTR)m_strBaseName);
    m_nType = DetectType(m_strExtension, bForceAgent);

    AfxOleInit();
    Notify(&IConvertNotify::OnStarted);
    // Every run starts without this task's earlier pages: a page is judged written by its file (PowerPoint's
    // export), so a page an earlier conversion left would count as this one's.
    DeleteTaskPages();

    int nResult;
    if (m_nType == TYPE_AGENT)
        nResult = ConvertWithAgent();
    else
    {
        typedef int (CConvertTask::*Converter)();
        static const Converter kConverters[] = {&CConvertTask::ConvertWord, &CConvertTask::ConvertExcel,
                                                &CConvertTask::ConvertPowerPoint};
        nResult = (this->*kConverters[m_nType])();
        if (nResult != CONVERT_OK && nResult != CONVERT_ERR_STOPPED)
        {
            Notify(&IConvertNotify::OnStarted);
            nResult = ConvertWithAgent();
        }
    }

    Notify(&IConvertNotify::OnDone);
    if (nResult == CONVERT_OK)
        Notify(&IConvertNotify::OnSuccess);
    else
        NotifyInt(&IConvertNotify::OnFailed, nResult);
    delete m_pDocferry;
    m_pDocferry = NULL;
    return nResult;
}

void CConvertTask::SignalStop()
{
    if (m_hStopEvent != NULL)
        ::SetEvent(m_hStopEvent);
}

BOOL CConvertTask::IsStopRequested()
{
    return m_hStopEvent != NULL && ::WaitForSingleObject(m_hStopEvent, 10) == WAIT_OBJECT_0;
}

CString CConvertTask::MakePageFileName(int nPage) const
{
    CString strName;
    if (nPage <= 1)
        strName.Format("%s\\%s_Out_%d.jpg", (LPCSTR)m_strOutputDir, (LPCSTR)m_strBaseName, (int)m_nTaskIndex);
    else
        strName.Format("%s\\%s_Out_%d(%d).jpg", (LPCSTR)m_strOutputDir, (LPCSTR)m_strBaseName,
                       (int)m_nTaskIndex, nPage);
    return strName;
}

int CConvertTask::CountTaskPages() const
{
    int nPages = 0;
    while (::GetFileAttributesA(MakePageFileName(nPages + 1)) != INVALID_FILE_ATTRIBUTES)
        nPages++;
    return nPages;
}

int CConvertTask::PageOfFileName(LPCSTR pszName) const
{
    // The names are "<stem>.jpg" for page 1 and "<stem>(n).jpg" after it, n as MakePageFileName writes it
    // (no sign, no leading zero, from 2). They compare without case, as the file system does.
    CString strStem, strName = pszName;
    strStem.Format("%s_Out_%d", (LPCSTR)m_strBaseName, (int)m_nTaskIndex);
    const int nStem = strStem.GetLength();
    if (strName.GetLength() <= nStem || strName.Left(nStem).CompareNoCase(strStem) != 0)
        return 0;
    CString strRest = strName.Mid(nStem);
    if (strRest.CompareNoCase(".jpg") == 0)
        return 1;
    const int nClose = strRest.Find(')');
    if (strRest[0] != '(' || nClose < 2 || nClose > 10 ||
        strRest.Mid(nClose + 1).CompareNoCase(".jpg") != 0 || strRest[1] == '0')
        return 0;
    int nPage = 0;
    for (int i = 1; i < nClose; i++)
    {
        if (strRest[i] < '0' || strRest[i] > '9')
            return 0;
        nPage = nPage * 10 + (strRest[i] - '0');
    }
    return nPage >= 2 ? nPage : 0;
}

void CConvertTask::DeleteTaskPages() const
{
    // Every page file of this task's name goes, not only those up to the first missing one: an earlier run
    // that failed a page left the pages after it, which would otherwise count as this run's.
    CString strPattern;
    strPattern.Format("%s\\%s_Out_%d*", (LPCSTR)m_strOutputDir, (LPCSTR)m_strBaseName, (int)m_nTaskIndex);
    WIN32_FIND_DATAA data;
    HANDLE hFind = ::FindFirstFileA(strPattern, &data);
    if (hFind == INVALID_HANDLE_VALUE)
        return;
    std::vector<CString> pages;
    do
    {
        if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 && PageOfFileName(data.cFileName) > 0)
            pages.push_back(m_strOutputDir + "\\" + data.cFileName);
    } while (::FindNextFileA(hFind, &data));
    ::FindClose(hFind);
    for (const CString& strPath : pages)
        ::DeleteFileA(strPath);
}

int CConvertTask::CountOutputFiles(LPCSTR pszDir, LPCSTR pszPrefix)
{
    CString strPattern = CString(pszDir) + "\\*.*";
    WIN32_FIND_DATAA data;
    HANDLE hFind = ::FindFirstFileA(strPattern, &data);
    if (hFind == INVALID_HANDLE_VALUE)
        return -1;
    size_t nPrefix = strlen(pszPrefix);
    int nCount = 0;
    do
    {
        if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
            strncmp(data.cFileName, pszPrefix, nPrefix) == 0)
            nCount++;
    } while (::FindNextFileA(hFind, &data));
    ::FindClose(hFind);
    return nCount;
}

int CConvertTask::ConvertWithAgent()
{
    // The library starts from nothing: pages a failed Office run or an earlier task of the same name and
    // index left would be counted as its own.
    DeleteTaskPages();
    delete m_pDocferry;
    m_pDocferry = new CDocferry;
    int nResult = m_pDocferry->ConvertDoc(m_strSourcePath, MakePageFileName(1));
    if (nResult == 0)
    {
        // Only this task's own pages, counted by their exact names: other tasks' and stale files with
        // the same base name do not count, and no pages at all is a failure.
        int nPages = CountTaskPages();
        if (nPages <= 0)
            nResult = CONVERT_ERR_NO_PAGES;
        else
            NotifyInt(&IConvertNotify::OnPageCount, nPages);
    }
    delete m_pDocferry;
    m_pDocferry = NULL;
    return nResult;
}
