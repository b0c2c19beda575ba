// CWBDataCtr: the whiteboard library's control object, made by export 1 and deleted by export 2.
#pragma once

#include <windows.h>

#include "IDocDbEvent.h"
#include "IWBFrame.h"
#include "WBLoginInfo.h"

class CCmdMgr;
class CFileTrsMgr;
class CWBFileTrsMgr;
class CWBFrame;
class CDlgDownload;
class CDlgConvert;
class CDlgTransferBar;
class CWnd;

// The host calls every operation on its user-interface thread and only through the virtual slots, whose
// order is fixed: the host and the library are built separately.
class CWBDataCtr
{
public:
    CWBDataCtr();

    // Starts the channel to the whiteboard server; the login completes later (status 2 through the sink).
    // FALSE for a NULL record, an object not initialised, or a channel that cannot start.
    virtual BOOL Login(const WBLoginInfo* pInfo);
    virtual BOOL Logout();
    // NULL: the system's icon-title font; TRUE when the new font was made.
    virtual BOOL SetFont(const LOGFONTA* pFont);
    virtual BOOL SetLanguageFile(const char* pszPath);
    virtual void ReloadSkin();
    virtual void SetMaxState(BOOL bMax);
    virtual void SetStatusSink(IDocDbEvent* pSink);
    virtual IWBFrame* GetFrameIf();
    virtual CFileTrsMgr* GetFileTrsMgr();
    virtual void ShowSendDlg();
    virtual BOOL IsSending();
    virtual BOOL IsConverterRunning();
    virtual void ShowConvertDlg();
    virtual void HideConvertDlg();
    virtual ~CWBDataCtr();
    virtual int LoadSkinConfig();
    virtual void RequestNewBoard();

    // Used by the library's exports.
    BOOL Init(HWND hWndParent);
    int Uninit();

private:
    CWBDataCtr(const CWBDataCtr&) = delete;
    CWBDataCtr& operator=(const CWBDataCtr&) = delete;
    void Teardown();

    CCmdMgr* m_pCmdMgr;
    CWBFrame* m_pWbFrm;
    CWBFileTrsMgr* m_pFileTrsMgr;
    CDlgDownload* m_pDownload;
    CDlgConvert* m_pConvert;
    CDlgTransferBar* m_pTransferBar;
    IDocDbEvent* m_pSink;
    BOOL m_bInit;
    DWORD m_dwUserId;
    DWORD m_dwMeetingId;
    WORD m_wServerPort;
    const char* m_pszServer;
    DWORD m_dwExtra;
    BOOL m_bTransport; // the TCP transport was initialised by Init
};
