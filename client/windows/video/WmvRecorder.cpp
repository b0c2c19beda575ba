// CWmvRecorder: a video window's local recording: its pictures and the conference audio into a video file.
#include "WmvRecorder.h"

#include <stdio.h>
#include <string.h>
#include <algorithm>
#include <list>
#include "ScopedGuards.h"
#include "TraceLog.h"

namespace
{
// The writer's exports, loaded once from the program directory.
struct CovenlyApi
{
    PFN_CovenlyOpen pfnOpen = NULL;
    PFN_CovenlyWrite pfnWrite = NULL;
    PFN_CovenlyClose pfnClose = NULL;
};

const CovenlyApi& Covenly()
{
    static CovenlyApi s_api = [] {
        CovenlyApi api;
        HMODULE hLib = LoadLibraryA("Covenly.dll");
        if (hLib != NULL)
        {
            api.pfnOpen = reinterpret_cast<PFN_CovenlyOpen>(
                reinterpret_cast<void (*)()>(GetProcAddress(hLib, MAKEINTRESOURCEA(COVENLY_ORD_OPEN))));
            api.pfnWrite = reinterpret_cast<PFN_CovenlyWrite>(
                reinterpret_cast<void (*)()>(GetProcAddress(hLib, MAKEINTRESOURCEA(COVENLY_ORD_WRITE))));
            api.pfnClose = reinterpret_cast<PFN_CovenlyClose>(
                reinterpret_cast<void (*)()>(GetProcAddress(hLib, MAKEINTRESOURCEA(COVENLY_ORD_CLOSE))));
        }
        if (api.pfnOpen == NULL || api.pfnWrite == NULL || api.pfnClose == NULL)
        {
            TraceLog("CWmvRecorder: Covenly.dll is missing\n");
            api = CovenlyApi();
        }
        return api;
    }();
    return s_api;
}

// The process-wide state: the lock lives for the whole process (a renderer thread may still hold it while
// the engine is released); the list holds the recorders with a file open.
CRITICAL_SECTION& RecorderLock()
{
    static CRITICAL_SECTION* s_pcs = [] {
        CRITICAL_SECTION* pcs = new CRITICAL_SECTION;
        InitializeCriticalSection(pcs);
        return pcs;
    }();
    return *s_pcs;
}

ISonoveilMedia* g_pAudioMedia = NULL;
std::list<CWmvRecorder*>* g_pRecorders = NULL;

int AudioCallback(void*, const void* pData, int nLength)
{
    CScopedLock lock(RecorderLock());
    if (g_pRecorders != NULL)
        for (CWmvRecorder* pRecorder : *g_pRecorders)
            pRecorder->WriteSample(COVENLY_AUDIO, pData, nLength);
    return 0;
}

void SystemNow(SYSTEMTIME* pTime)
{
    GetLocalTime(pTime);
}
} // namespace

void (*CWmvRecorder::s_pfnNow)(SYSTEMTIME* pTime) = SystemNow;

void InitWmvRecorders(ISonoveilMedia* pAudioMedia)
{
    CScopedLock lock(RecorderLock());
    if (g_pAudioMedia == NULL)
        g_pAudioMedia = pAudioMedia;
    if (g_pRecorders == NULL)
        g_pRecorders = new std::list<CWmvRecorder*>();
}

void ReleaseWmvRecorders()
{
    CScopedLock lock(RecorderLock());
    delete g_pRecorders;
    g_pRecorders = NULL;
    // The engine destroys the object now; a later start brings another.
    g_pAudioMedia = NULL;
}

CWmvRecorder::CWmvRecorder() : m_nWidth(0), m_nHeight(0), m_hWriter(NULL)
{
    memset(&m_params, 0, sizeof(m_params));
    m_szFolder[0] = 0;
}

CWmvRecorder::~CWmvRecorder()
{
    // Owners stop first; a recorder still listed must not be reached by the audio any more.
    CScopedLock lock(RecorderLock());
    if (g_pRecorders != NULL)
        g_pRecorders->remove(this);
}

BOOL CWmvRecorder::MakePath()
{
    SYSTEMTIME st;
    s_pfnNow(&st);
    char szTime[32];
    snprintf(szTime, sizeof(szTime), "%04u-%02u-%02u_%02u%02u%02u", st.wYear, st.wMonth, st.wDay, st.wHour,
             st.wMinute, st.wSecond);
    char szPath[600];
    const int n =
        snprintf(szPath, sizeof(szPath), "%s//Rec%dx%d_%s.wmv", m_szFolder, m_nWidth, m_nHeight, szTime);
    if (n < 0 || n >= (int)sizeof(m_params.szPath))
    {
        TraceLog("CWmvRecorder: the recording path is too long\n");
        m_params.szPath[0] = 0;
        return FALSE;
    }
    memcpy(m_params.szPath, szPath, (size_t)n + 1);
    return TRUE;
}

void CWmvRecorder::OpenLocked()
{
    m_hWriter = NULL;
    if (Covenly().pfnOpen != NULL && MakePath())
        m_hWriter = Covenly().pfnOpen(&m_params);
}

BOOL CWmvRecorder::Start(const BITMAPINFOHEADER* pFormat, const char* pszFolder)
{
    Stop();
    if (pFormat == NULL || pszFolder == NULL)
        return FALSE;
    BOOL bOpen;
    bool bFirst = false;
    ISonoveilMedia* pAudio = NULL;
    {
        CScopedLock lock(RecorderLock());
        memset(&m_params, 0, sizeof(m_params));
        m_params.dwAudioRate = 16000;
        m_params.audio = {1, 1, 16000, 32000, 2, 16, 0};
        m_nWidth = pFormat->biWidth;
        m_nHeight = pFormat->biHeight;
        m_params.wWidth = (uint16_t)m_nWidth;
        m_params.wHeight = (uint16_t)m_nHeight;
        m_params.wFrameRate = 30;
        m_params.wBitCount = pFormat->biBitCount;
        m_params.dwCompression = pFormat->biCompression;
        m_params.wValue36 = 2;
        m_params.wValue38 = 85;
        m_params.dwValue40 = 256000;
        m_params.dwValue44 = 1;
        m_params.dwValue48 = 1;
        // One level; a failure shows when the writer cannot make the file.
        CreateDirectoryA(pszFolder, NULL);
        lstrcpynA(m_szFolder, pszFolder, sizeof(m_szFolder));
        if (strlen(pszFolder) >= sizeof(m_szFolder))
            m_szFolder[0] = 0, m_params.szPath[0] = 0;
        else
            OpenLocked();
        bOpen = m_hWriter != NULL;
        if (bOpen)
        {
            if (g_pRecorders == NULL)
                g_pRecorders = new std::list<CWmvRecorder*>();
            g_pRecorders->push_back(this);
            bFirst = g_pRecorders->size() == 1;
            pAudio = g_pAudioMedia;
        }
    }
    // Outside the lock: the media object calls the audio callback under its own lock, which then takes ours.
    if (bFirst && pAudio != NULL)
        pAudio->SetAudioCallback(this, AudioCallback);
    return bOpen;
}

void CWmvRecorder::OnVideoFrame(void*, int nWidth, int nHeight, const void* pData, int nLength)
{
    CScopedLock lock(RecorderLock());
    if (m_hWriter == NULL)
        return;
    if (nWidth != m_nWidth || nHeight != m_nHeight)
    {
        // Another size ends this file; the next carries the new size in its name. Bit count and compression
        // stay those of the start.
        m_nWidth = nWidth;
        m_nHeight = nHeight;
        Covenly().pfnClose(&m_hWriter);
        m_hWriter = NULL;
        m_params.wWidth = (uint16_t)nWidth;
        m_params.wHeight = (uint16_t)nHeight;
        OpenLocked();
    }
    WriteSample(COVENLY_VIDEO, pData, nLength);
}

void CWmvRecorder::WriteSample(int nType, const void* pData, int nLength)
{
    CScopedLock lock(RecorderLock());
    if (m_hWriter != NULL)
        Covenly().pfnWrite(m_hWriter, nType, pData, nLength);
}

BOOL CWmvRecorder::IsOpen()
{
    CScopedLock lock(RecorderLock());
    return m_hWriter != NULL;
}

void CWmvRecorder::Stop()
{
    size_t nLeft = 1;
    bool bListed = false;
    ISonoveilMedia* pAudio = NULL;
    {
        CScopedLock lock(RecorderLock());
        if (m_hWriter != NULL)
        {
            Covenly().pfnClose(&m_hWriter);
            m_hWriter = NULL;
        }
        if (g_pRecorders != NULL)
        {
            auto it = std::find(g_pRecorders->begin(), g_pRecorders->end(), this);
            bListed = it != g_pRecorders->end();
            if (bListed)
                g_pRecorders->erase(it);
            nLeft = g_pRecorders->size();
        }
        pAudio = g_pAudioMedia;
    }
    if (bListed && nLeft == 0 && pAudio != NULL)
        pAudio->SetAudioCallback(NULL, NULL);
}
