// VMainFrame's conference recording: the file's name and folder, the sink handed to every producer and taken
// back from exactly those, the layout records (built by VDlgMain) and chat records, the size limit's new file
// and the record commands.
#include <string.h>
#include "ConfLayoutRecord.h"
#include "DirectoryExists.h"
#include "DlgConfInfoBar.h"
#include "DlgMainToolbar.h"
#include "DlgMediaPlayer.h"
#include "LangText.h"
#include "MediaEngine.h"
#include "PromptDlg.h"
#include "RecordFilePath.h"
#include "RecordSink.h"
#include "ScreenLibrary.h"
#include "TickSource.h"
#include "TraceLog.h"
#include "VMainFrame.h"
#include "Vdlgbase.h"
#include "VideoLayout.h"

namespace
{
template <class T> bool HasWindow(T* p)
{
    return p != NULL && p->GetSafeHwnd() != NULL;
}

// The six streams of a conference recording, in the order they are registered (descriptions in GBK).
const struct
{
    uint16_t wID;
    const char* pszDesc;
} kStreams[] = {
    {REC_STREAM_AUDIO, "\xd2\xf4\xc6\xb5\xc1\xf7"},   // audio
    {REC_STREAM_VIDEO, "\xca\xd3\xc6\xb5\xc1\xf7"},   // video
    {REC_STREAM_DATA, "\xca\xfd\xbe\xdd\xc1\xf7"},    // data
    {REC_STREAM_COMMAND, "\xc3\xfc\xc1\xee\xc1\xf7"}, // command
    {REC_STREAM_MEDIA, "\xc3\xbd\xcc\xe5\xc1\xf7"},   // media
    {REC_STREAM_CHAT, "\xc1\xc4\xcc\xec\xc1\xf7"},    // chat
};

const DWORD kLayoutRecordIntervalMs = 1000;
} // namespace

const TapeforgeApi* VMainFrame::s_pRecordWriterApi = NULL;

void VMainFrame::ShowRecordPrompt(const char* pszKey)
{
    TraceLog("VMainFrame: recording refused (%s)\n", pszKey);
    CPromptDlg dlg(GetLangString("IDS_MES2"), GetLangString(pszKey), 0, PROMPT_OK, this, CString());
    dlg.DoModal();
}

BOOL VMainFrame::BuildRecordFilePath(char* pszOut)
{
    SYSTEMTIME st;
    GetLocalTime(&st);
    return BuildRecordFilePathAt(st, pszOut);
}

BOOL VMainFrame::BuildRecordFilePathAt(const SYSTEMTIME& st, char* pszOut)
{
    pszOut[0] = 0;
    const CString strFolder = m_strRecordPath.IsEmpty() ? CString("sRec") : m_strRecordPath;
    if (!DirectoryExists(strFolder) && !CreateDirectoryA(strFolder, NULL))
    {
        ShowRecordPrompt("IDS_MES47");
        return FALSE;
    }
    // The server's name fills its 64 bytes without a terminating zero when it is that long.
    const ConfLoginInfo* pInfo = GetLoginInfo();
    const CString strConfName =
        pInfo != NULL ? CString(pInfo->szConfName, (int)strnlen(pInfo->szConfName, sizeof(pInfo->szConfName)))
                      : CString();
    CString strPath;
    if (!MakeRecordFilePath(strFolder, MakeRecordFileName(strConfName, st), &strPath))
    {
        ShowRecordPrompt("IDS_RECORDFILEFAILED");
        return FALSE;
    }
    lstrcpynA(pszOut, strPath, MAX_PATH);
    return TRUE;
}

BOOL VMainFrame::StartRecordConf()
{
    // One recording at a time: a second start would leave the producers writing into a lost sink.
    if (m_pRecordSink != NULL)
        return TRUE;
    char szPath[MAX_PATH];
    if (!BuildRecordFilePath(szPath))
        return FALSE;
    m_pRecordSink = new CRecordSink(m_hWnd, s_pRecordWriterApi);
    if (!m_pRecordSink->Open(szPath))
    {
        delete m_pRecordSink;
        m_pRecordSink = NULL;
        ShowRecordPrompt("IDS_RECORDFILEFAILED");
        return FALSE;
    }
    m_strRecordFile = szPath;
    RecFileDesc desc;
    memset(&desc, 0, sizeof(desc));
    desc.layoutVersion = CONF_LAYOUT_RECORD_VERSION;
    if (const ConfLoginInfo* pInfo = GetLoginInfo())
    {
        desc.ConfID = pInfo->dwConfeID;
        lstrcpynA(desc.ConfName, pInfo->szConfName, sizeof(desc.ConfName));
    }
    m_pRecordSink->SetFileDesc(&desc);
    for (const auto& stream : kStreams)
    {
        RecStreamType type;
        memset(&type, 0, sizeof(type));
        type.wStreamID = stream.wID;
        strcpy(type.szDesc, stream.pszDesc);
        m_pRecordSink->AddStreamType(&type);
    }
    // The player takes the layout from a file's first record: it is written before any producer has the sink,
    // whose threads may write the moment they get it.
    RefreshRecordedGeometry();
    m_dwLastLayoutRecord = BaseGetTickCount();
    WriteLayoutRecord();

    // The own media objects 0 .. min(device count, 8) - 1 that exist get the sink; exactly those are kept, so
    // the stop takes it back from them even when the device count has changed since.
    const MediaEngineApi& engine = GetMediaEngineApi();
    int nDevices = engine.pfnVideoDeviceCount != NULL ? engine.pfnVideoDeviceCount() : 0;
    if (nDevices > MAX_CAMERAS)
        nDevices = MAX_CAMERAS;
    m_recordedMedia.clear();
    for (int i = 0; i < MAX_CAMERAS && (i == 0 || i < nDevices); i++)
        if (m_pMedia[i] != NULL)
        {
            m_pMedia[i]->SetRecorder(1, m_pRecordSink);
            m_recordedMedia.push_back(m_pMedia[i]);
        }

    m_pScreenRecorder = CreateScreenRecorder();
    if (m_pScreenRecorder != NULL)
    {
        const RECT rc = RecordedScreenRect();
        m_pScreenRecorder->Start(rc.left, rc.top, rc.right, rc.bottom, m_pRecordSink);
    }
    if (m_pMediaPlayer != NULL)
        m_pMediaPlayer->SetRecordSink(1, m_pRecordSink);
    TraceLog("VMainFrame::StartRecordConf %s\n", szPath);
    m_tip.ShowTip(GetLangString("IDS_TOOLTIP_RECORD"));
    if (HasWindow(m_pToolbar))
        m_pToolbar->OnRecordStateChanged(1);
    if (HasWindow(m_pInfoBar))
        m_pInfoBar->SetRecording(TRUE);
    return TRUE;
}

void VMainFrame::StopRecordConf()
{
    if (m_pRecordSink != NULL)
    {
        TraceLog("VMainFrame::StopRecordConf 1\n");
        for (ISonoveilMedia* pMedia : m_recordedMedia)
            pMedia->SetRecorder(0, NULL);
        m_recordedMedia.clear();
        TraceLog("VMainFrame::StopRecordConf 2\n");
        if (m_pScreenRecorder != NULL)
        {
            m_pScreenRecorder->Stop();
            ReleaseScreenRecorder(m_pScreenRecorder);
            m_pScreenRecorder = NULL;
        }
        if (m_pMediaPlayer != NULL)
            m_pMediaPlayer->SetRecordSink(0, NULL);
        TraceLog("VMainFrame::StopRecordConf 3\n");
        m_pRecordSink->Close();
        delete m_pRecordSink;
        m_pRecordSink = NULL;
        TraceLog("VMainFrame::StopRecordConf 4\n");
        m_tip.ShowTip(GetLangString("IDS_TOOLTIP_UNRECORD"));
    }
    if (HasWindow(m_pToolbar))
        m_pToolbar->OnRecordStateChanged(0);
    if (HasWindow(m_pInfoBar))
        m_pInfoBar->SetRecording(FALSE);
}

void VMainFrame::StartConfRecordCmd()
{
    // The file is named from the login record, which the relogin thread replaces meanwhile.
    if (m_bRelogin)
    {
        TraceLog("VMainFrame: no recording starts while the conference is restored\n");
        return;
    }
    StartRecordConf();
    if (IsRecording() && HasWindow(m_pToolbar))
        m_pToolbar->ShowRecording(TRUE);
}

void VMainFrame::StopConfRecordCmd()
{
    StopRecordConf();
    if (!IsRecording() && HasWindow(m_pToolbar))
        m_pToolbar->ShowRecording(FALSE);
}

void VMainFrame::OnRecordSizeLimit()
{
    // The file is full: the recording goes on in a new file named from the new time.
    if (!IsRecording())
        return;
    StopRecordConf();
    StartRecordConf();
}

RECT VMainFrame::RecordedScreenRect()
{
    RECT rc = {0, 0, 0, 0};
    const int nDisplay = GetMainDisplay();
    if (nDisplay != 2 && nDisplay != 8)
        rc = m_rcLayout[VideoLayout::RECT_DATA];
    if (GetSafeHwnd() != NULL)
        ::MapWindowPoints(m_hWnd, NULL, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

void VMainFrame::RefreshRecordedGeometry()
{
    RECT rcWork = {0, 0, 0, 0};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &rcWork, 0);
    m_layout.wRefHeight = (uint16_t)(rcWork.bottom - rcWork.top);
    if (GetSafeHwnd() == NULL)
        return;
    CRect rcClient;
    GetClientRect(&rcClient);
    const int nWidth = rcClient.Width() - m_wLeftMargin, nHeight = rcClient.Height() - m_wTopMargin - m_wBottomMargin;
    m_layout.wAreaWidth = (uint16_t)(nWidth > 0 ? nWidth : 0);
    m_layout.wAreaHeight = (uint16_t)(nHeight > 0 ? nHeight : 0);
}

void VDlgMain::BuildLayoutRecord(char pOut[CONF_LAYOUT_RECORD_BYTES]) const
{
    CString titles[CONF_LAYOUT_SLOTS];
    const char* pszTitles[CONF_LAYOUT_SLOTS] = {};
    for (int i = 0; i < CONF_LAYOUT_SLOTS; i++)
    {
        const Vdlgbase* pVideo = GetVideoWindow(i);
        titles[i] = pVideo != NULL ? pVideo->GetTitle() : CString("Test");
        pszTitles[i] = titles[i];
    }
    ConfLayoutRecord record;
    BuildConfLayoutRecord(m_layout, pszTitles, record);
    memcpy(pOut, &record, sizeof(record));
}

void VMainFrame::WriteLayoutRecord()
{
    if (m_pRecordSink == NULL)
        return;
    char record[CONF_LAYOUT_RECORD_BYTES];
    BuildLayoutRecord(record);
    m_pRecordSink->WriteCommand(1, record, sizeof(record));
}

void VMainFrame::RecordLayout(int nBytes)
{
    if (m_pRecordSink == NULL)
        return;
    if (nBytes == CONF_LAYOUT_BLOCK_BYTES)
    {
        m_pRecordSink->WriteCommand(1, &m_layout, sizeof(m_layout));
        return;
    }
    // A new layout: the screen recorder follows the main display's rectangle, and the layout is recorded.
    if (m_pScreenRecorder != NULL)
    {
        const RECT rc = RecordedScreenRect();
        m_pScreenRecorder->Start(rc.left, rc.top, rc.right, rc.bottom, m_pRecordSink);
    }
    WriteLayoutRecord();
}

void VMainFrame::RecordLayoutOnTime()
{
    const DWORD dwNow = BaseGetTickCount();
    if (m_pRecordSink == NULL || dwNow - m_dwLastLayoutRecord < kLayoutRecordIntervalMs)
        return;
    m_dwLastLayoutRecord = dwNow;
    WriteLayoutRecord();
}

void VMainFrame::RecordChatValues(uint32_t dwHeaderColour, uint32_t dwTextColour)
{
    WriteChatRecord(1, &dwHeaderColour, sizeof(dwHeaderColour));
    WriteChatRecord(2, &dwTextColour, sizeof(dwTextColour));
}

void VMainFrame::RecordChatString(int nKind, const char* pszText)
{
    if (pszText != NULL)
        WriteChatRecord(nKind, pszText, (int)strlen(pszText));
}

void VMainFrame::WriteChatRecord(int nKind, const void* pData, int nLength)
{
    if (m_pRecordSink == NULL || nLength < 0 || nLength > 0xffff)
        return;
    m_pRecordSink->WriteChat((uint32_t)nKind, pData, (uint16_t)nLength);
}
