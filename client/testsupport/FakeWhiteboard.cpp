// The whiteboard library stand-in: the control object's own members (the library is not linked into the
// host's tests), a recording frame and file store, and the two exports.
#include "FakeWhiteboard.h"

#include <stdio.h>
#include <string.h>
#include "JournalText.h"

namespace
{
// The one journal shared by the control object, frame and file store, in call order.
std::vector<std::string> g_calls;
// Results the fakes give and what they were last passed; a test reads and sets these through
// FakeWhiteboard().
FakeWhiteboardState g_state;

void Add(const std::string& s)
{
    g_calls.push_back(s);
}

// A null text is journaled as "(null)", so entries keep their shape.
std::string Text(const char* psz)
{
    return psz != NULL ? psz : "(null)";
}

class FakeFrame final : public IWBFrame
{
public:
    HWND GetHwnd() override { return NULL; }
    // Answers the rectangle of the last non-null MoveWindow, or all zeros after a reset.
    void GetWindowRect(RECT* pRect) override
    {
        if (pRect != NULL)
            *pRect = g_state.rcMoved;
    }
    void MoveWindow(const RECT* pRect) override
    {
        // A null rectangle is ignored, and nothing is journaled for it.
        if (pRect == NULL)
            return;
        g_state.rcMoved = *pRect;
        Add(JournalText("MoveWindow %ld %ld %ld %ld", pRect->left, pRect->top, pRect->right, pRect->bottom));
    }
    void Show(BOOL bShow) override { Add(JournalText("Show %d", bShow)); }
    void EnableOperate(BOOL bAllowed) override { Add(JournalText("EnableOperate %d", bAllowed)); }
    void OnHookKey(UINT nVirtualKey) override { Add(JournalText("OnHookKey %u", nVirtualKey)); }
    void EnablePointerSync(BOOL bOn) override { Add(JournalText("EnablePointerSync %d", bOn)); }
    BOOL OpenDocument(LPCSTR lpszPath, const BYTE* pParentId, BYTE bMarker, int nValue) override
    {
        // The 16-byte parent id is kept only when given; a null id leaves the previously opened id
        // in place. The journal writes it through IdText, so MakeId(id, 1) appears as "#1".
        if (pParentId != NULL)
            memcpy(g_state.openedId, pParentId, 16);
        Add(JournalText("OpenDocument %s %s %d %d", Text(lpszPath).c_str(), IdText(pParentId).c_str(), bMarker,
                        nValue));
        return TRUE;
    }
};

class FakeFileStore final : public CFileTrsMgr
{
public:
    int SetListSink(IWBFileListSink* pSink) override
    {
        g_state.pListSink = pSink;
        Add(JournalText("SetListSink %s", pSink != NULL ? "set" : "none"));
        return 1;
    }
    BOOL BrowseAndShare() override
    {
        Add("BrowseAndShare");
        return TRUE;
    }
    BOOL ShareFile(CString strPath) override
    {
        Add("ShareFile " + std::string((LPCSTR)strPath));
        return TRUE;
    }
    BOOL OpenOrShareFile(const BYTE* pFileId, const char* pszPath, int nFlag, BYTE bOpen, int nValue) override
    {
        Add(JournalText("OpenOrShareFile %s %s %d %d %d", IdText(pFileId).c_str(), Text(pszPath).c_str(), nFlag,
                        bOpen, nValue));
        return TRUE;
    }
    BOOL CloseActiveDoc() override
    {
        Add("CloseActiveDoc");
        return TRUE;
    }
    int RenameItem(const BYTE* pId, const char* pszName) override
    {
        Add(JournalText("RenameItem %s %s", IdText(pId).c_str(), Text(pszName).c_str()));
        return 1;
    }
    int DeleteItem(const BYTE* pId) override
    {
        Add("DeleteItem " + IdText(pId));
        return 1;
    }
    int MoveItem(const BYTE* pId, const BYTE* pOldParent, const BYTE* pNewParent) override
    {
        Add(JournalText("MoveItem %s %s %s", IdText(pId).c_str(), IdText(pOldParent).c_str(),
                        IdText(pNewParent).c_str()));
        return 1;
    }
    int NewFolder(const BYTE* pParentId, const char* pszName) override
    {
        Add(JournalText("NewFolder %s %s", IdText(pParentId).c_str(), Text(pszName).c_str()));
        return 1;
    }
    BOOL OpenStoredDoc(const WBStoredFileItem* pItem) override
    {
        // A null item answers FALSE and writes no journal entry.
        if (pItem == NULL)
            return FALSE;
        g_state.stored = *pItem;
        // The texts are copied during the call, so a test can read them after the caller's strings
        // are gone.
        g_state.strStoredName = Text(pItem->pszName);
        g_state.strStoredPath = Text(pItem->pszServerPath);
        Add("OpenStoredDoc " + IdText(pItem->id) + " " + g_state.strStoredName);
        return TRUE;
    }
    BOOL RefreshList() override
    {
        Add("RefreshList");
        return TRUE;
    }
    void GetDocTitle(CString* pTitle) override
    {
        Add("GetDocTitle");
        // The fixed title "title" is written only when a place for it is given; the call is
        // journaled either way.
        if (pTitle != NULL)
            *pTitle = "title";
    }
};

class FakeDataCtr final : public CWBDataCtr
{
public:
    BOOL Login(const WBLoginInfo* pInfo) override
    {
        // A null info leaves the previous login values in place. "Login" is still journaled, and
        // bLoginResult is still answered.
        if (pInfo != NULL)
        {
            g_state.login = *pInfo;
            g_state.strLoginServer = Text(pInfo->pszServerIP);
            g_state.strLoginFileServer = Text(pInfo->pszFileServer);
            g_state.strLoginCaption = Text(pInfo->pszCaption1);
        }
        Add("Login");
        return g_state.bLoginResult;
    }
    BOOL Logout() override
    {
        Add("Logout");
        return TRUE;
    }
    BOOL SetLanguageFile(const char* pszPath) override
    {
        Add("SetLanguageFile " + Text(pszPath));
        return TRUE;
    }
    void ReloadSkin() override { Add("ReloadSkin"); }
    void SetMaxState(BOOL bMax) override { Add(JournalText("SetMaxState %d", bMax)); }
    void SetStatusSink(IDocDbEvent* pSink) override { Add(JournalText("SetStatusSink %s", pSink ? "set" : "none")); }
    // The frame and file store are members, so they live exactly as long as this control object.
    IWBFrame* GetFrameIf() override { return &m_frame; }
    CFileTrsMgr* GetFileTrsMgr() override { return &m_files; }
    void ShowSendDlg() override { Add("ShowSendDlg"); }
    BOOL IsSending() override { return g_state.bSending; }
    BOOL IsConverterRunning() override { return g_state.bConverterRunning; }
    void ShowConvertDlg() override { Add("ShowConvertDlg"); }
    void HideConvertDlg() override { Add("HideConvertDlg"); }

private:
    FakeFrame m_frame;
    FakeFileStore m_files;
};

// The parent window and "Init" are recorded even when bCreates is FALSE. nLive counts only the
// objects actually made.
CWBDataCtr* WINAPI FakeInit(CWnd* pParent)
{
    g_state.hParent = pParent != NULL ? pParent->GetSafeHwnd() : NULL;
    Add("Init");
    if (!g_state.bCreates)
        return NULL;
    g_state.nLive++;
    return new FakeDataCtr();
}

int WINAPI FakeDestroy(CWBDataCtr* pCtr)
{
    Add("Destroy");
    // Only a non-null control object lowers nLive; both cases journal "Destroy" and answer 1.
    if (pCtr != NULL)
        g_state.nLive--;
    delete pCtr;
    return 1;
}

// Init first, then Destroy, in the order FakeInit and FakeDestroy are listed.
const WhiteboardExports g_exports = {FakeInit, FakeDestroy};
} // namespace

// The control object's own members: the stand-in's objects override every slot the host calls.
CWBDataCtr::CWBDataCtr()
    : m_pCmdMgr(NULL), m_pWbFrm(NULL), m_pFileTrsMgr(NULL), m_pSink(NULL), m_bInit(FALSE), m_dwUserId(0),
      m_dwMeetingId(0), m_wServerPort(0), m_pszServer(NULL), m_dwExtra(0), m_bTransport(FALSE)
{
}
CWBDataCtr::~CWBDataCtr() {}
// These base answers apply to members FakeDataCtr does not override, such as SetFont,
// LoadSkinConfig and RequestNewBoard, which answer FALSE, 0 or nothing and journal nothing.
BOOL CWBDataCtr::Login(const WBLoginInfo*) { return FALSE; }
BOOL CWBDataCtr::Logout() { return FALSE; }
BOOL CWBDataCtr::SetFont(const LOGFONTA*) { return FALSE; }
BOOL CWBDataCtr::SetLanguageFile(const char*) { return FALSE; }
void CWBDataCtr::ReloadSkin() {}
void CWBDataCtr::SetMaxState(BOOL) {}
void CWBDataCtr::SetStatusSink(IDocDbEvent*) {}
IWBFrame* CWBDataCtr::GetFrameIf() { return NULL; }
CFileTrsMgr* CWBDataCtr::GetFileTrsMgr() { return NULL; }
void CWBDataCtr::ShowSendDlg() {}
BOOL CWBDataCtr::IsSending() { return FALSE; }
BOOL CWBDataCtr::IsConverterRunning() { return FALSE; }
void CWBDataCtr::ShowConvertDlg() {}
void CWBDataCtr::HideConvertDlg() {}
int CWBDataCtr::LoadSkinConfig() { return 0; }
void CWBDataCtr::RequestNewBoard() {}

std::vector<std::string>& WhiteboardCalls()
{
    return g_calls;
}

// Matches from the start of each entry. The prefix "Show" counts "Show 1", "ShowSendDlg" and
// "ShowConvertDlg" alike.
int CountWhiteboardCalls(const std::string& strPrefix)
{
    int n = 0;
    for (const std::string& s : g_calls)
        n += s.compare(0, strPrefix.size(), strPrefix) == 0;
    return n;
}

FakeWhiteboardState& FakeWhiteboard()
{
    return g_state;
}

void ResetFakeWhiteboard()
{
    g_calls.clear();
    // Replaces the whole state with its defaults, including nLive set to 0 and bCreates set to
    // TRUE.
    g_state = FakeWhiteboardState();
}

const WhiteboardExports* FakeWhiteboardExports()
{
    return &g_exports;
}

// An id whose bytes 1 to 15 are all zero prints as "#" followed by its first byte in decimal:
// MakeId(id, 12) gives "#12". Any other id prints all 16 bytes as 32 lowercase hex digits, and a
// null id prints "null".
std::string IdText(const BYTE* pId)
{
    if (pId == NULL)
        return "null";
    for (int i = 1; i < 16; i++)
        if (pId[i] != 0)
        {
            std::string s;
            // Room for two hex digits and the terminator.
            char sz[3];
            for (int j = 0; j < 16; j++)
            {
                snprintf(sz, sizeof(sz), "%02x", pId[j]);
                s += sz;
            }
            return s;
        }
    return JournalText("#%d", pId[0]);
}

void MakeId(BYTE* pId, int n)
{
    memset(pId, 0, 16);
    // n is cut to one byte, so 257 gives the same id as 1.
    pId[0] = (BYTE)n;
}
