// RunMainMenuCommand: the main window's menu commands without a handler of the main dialog's own, one table
// from command id to its work; a command no row handles is logged and answered FALSE.
#include "MainMenuCommands.h"

#include <afxres.h>

#include "ChatGroupCommands.h"
#include "CollabCommands.h"
#include "DevicePanelSetup.h"
#include "LanguageSwitch.h"
#include "ToolbarIds.h"
#include "TraceLog.h"
#include "DlgChangePassword.h"
#include "DlgDocList.h"
#include "DlgMainToolbar.h"
#include "DlgFileTransfer.h"
#include "DlgPassword.h"
#include "DlgUserList.h"
#include "LangText.h"
#include "ProcessControl.h"
#include "PromptDlg.h"
#include "RecordCommands.h"
#include "VMainFrame.h"

namespace
{
// Removes the user selected in the user list (no menu of the main window carries it).
const UINT ID_REMOVE_SELECTED_USER = 32784;
// Revokes the recording permission, and sets private chat by its menu item (no menu carries either).
const UINT ID_REVOKE_RECORD_PERMISSION = 33004;
const UINT ID_PRIVATE_CHAT_BY_MENU = 33008;

void Exit(VMainFrame& frame, UINT)
{
    // The close asks the exit question.
    frame.PostMessage(WM_CLOSE);
}

void Speak(VMainFrame& frame, UINT)
{
    // One toggle asks for the speech and gives it up.
    frame.RequestSpeek();
}

void ObtainLeading(VMainFrame& frame, UINT) { frame.ObtainLeading(); }
void AbandonLeading(VMainFrame& frame, UINT) { frame.AbandonLeading(); }
void AbandonChair(VMainFrame& frame, UINT)
{
    // A chair given up is not applied for again after a reconnection.
    frame.m_strChairPassword.Empty();
    frame.AbandonChair();
}
void LockConf(VMainFrame& frame, UINT) { frame.LockConf(); }
void UnlockConf(VMainFrame& frame, UINT) { frame.UnlockConf(); }
void ToggleFollow(VMainFrame& frame, UINT) { frame.ToggleFollowPresenter(); }

void ShareDocument(VMainFrame& frame, UINT) { frame.GetDocumentShare().ShareDocument(); }

void About(VMainFrame&, UINT)
{
    // The application object's own About command opens the box.
    if (AfxGetApp() != NULL)
        AfxGetApp()->OnCmdMsg(ID_APP_ABOUT, CN_COMMAND, NULL, NULL);
}

// The presenter's layout names only the videos the others receive (manual) or every video shown (automatic);
// each switches only when the mode is not already on.
void ManualSync(VMainFrame& frame, UINT)
{
    if (!frame.m_bCheckReceivers)
    {
        frame.ToggleCheckReceivers();
        frame.m_bCheckReceivers = TRUE;
    }
}

void AutoSync(VMainFrame& frame, UINT)
{
    if (frame.m_bCheckReceivers)
    {
        frame.ToggleCheckReceivers();
        frame.m_bCheckReceivers = FALSE;
    }
}

void Language(VMainFrame& frame, UINT nID)
{
    static const char* const kNames[] = {"English", "Simplified Chinese", "Traditional Chinese"};
    SwitchLanguage(frame, kNames[nID - ID_TB_LANG_ENGLISH]);
}

// The chair password prompt; a password shorter than 32 characters is kept for a later reconnection and
// asked for the chair with, a longer one does nothing.
void ApplyForChair(VMainFrame& frame, UINT)
{
    CDlgPassword dlg(GetLangString("IDS_CHAIRPWD"), GetLangString("IDS_RCHAIR"), NULL);
    if (dlg.DoModal() != IDOK || dlg.m_strPassword.GetLength() >= 32)
        return;
    char szPassword[32] = {0};
    lstrcpynA(szPassword, dlg.m_strPassword, sizeof(szPassword));
    frame.m_strChairPassword = szPassword;
    frame.ObtainChair(szPassword);
}

// The language text with its first "%s" replaced by the name; never used as a format, so a language file
// cannot steer what is read.
CString WithName(const CString& strText, const char* pszName)
{
    const int nAt = strText.Find("%s");
    if (nAt < 0)
        return strText;
    return strText.Left(nAt) + pszName + strText.Mid(nAt + 2);
}

// Asks whether the user selected in the user list is to leave, and removes the user on OK.
void RemoveSelectedUser(VMainFrame& frame, UINT)
{
    if (frame.m_pUserListDlg == NULL || frame.m_pUserListDlg->GetSafeHwnd() == NULL)
        return;
    UserNode node = {};
    const uint16_t wUserID = frame.m_pUserListDlg->GetSelectedUser(&node);
    if (wUserID == 0)
        return;
    node.szName[sizeof(node.szName) - 1] = '\0';
    CPromptDlg dlg(GetLangString("IDS_MES6"), WithName(GetLangString("IDS_MES15"), node.szName), 0, PROMPT_OKCANCEL,
                   &frame, CString());
    if (dlg.DoModal() != IDOK)
        return;
    // Answered after a loss: the removal is not sent, and the chair is told so.
    if (frame.IsReconnecting())
    {
        CPromptDlg note(GetLangString("IDS_TOLVANE"), GetLangString("IDS_RELOGIN_NOT_SENT"), 0, PROMPT_OK, &frame,
                        CString());
        note.DoModal();
        return;
    }
    frame.KickUser(wUserID, 5, "");
}

// The skin lock flips and goes to the room as its parameter.
void ToggleSkinLock(VMainFrame& frame, UINT)
{
    const BOOL bLocked = !frame.IsVersionLocked();
    frame.SetVersionLocked(bLocked);
    frame.SetSkinLockParam((uint8_t)(bLocked ? 1 : 0));
}

// The documents in a single cell, the screen in the main area, then the broadcast of that area.
void StartScreen(VMainFrame& frame, UINT)
{
    frame.SendMessage(WM_COMMAND, MAKEWPARAM(ID_TB_LAYOUT_DATA, 0), 0);
    frame.ShowMainScreen();
    frame.StartScreenBroadcast();
}

void StopScreen(VMainFrame& frame, UINT)
{
    frame.ShowMainDocuments();
    frame.StopScreenBroadcast();
}

// The main area shows the media only when a file plays.
void StartMedia(VMainFrame& frame, UINT)
{
    if (frame.StartMediaShare())
    {
        frame.ShowMainMedia();
        frame.SendMessage(WM_COMMAND, MAKEWPARAM(ID_TB_LAYOUT_DATA, 0), 0);
    }
}

void StopMedia(VMainFrame& frame, UINT)
{
    frame.ShowMainDocuments();
    frame.StopMediaShare();
}

void StartWeb(VMainFrame& frame, UINT)
{
    frame.ShowMainWeb();
    frame.StartWebShare();
    frame.SendMessage(WM_COMMAND, MAKEWPARAM(ID_TB_LAYOUT_DATA, 0), 0);
}

void StopWeb(VMainFrame& frame, UINT)
{
    frame.ShowMainDocuments();
    frame.StopWebShare();
}

// The vote commands; only the vote tools have a menu item, the others come from the main window's map.
const UINT ID_VOTE_FROM_FILE = 32895, ID_VOTE_RESULTS_TOOL = 32896, ID_VOTE_CREATE_TOOL = 32898;
void VoteFromFile(VMainFrame& frame, UINT) { frame.StartVoteFromFile(); }
void VoteResultsTool(VMainFrame& frame, UINT) { frame.ViewVoteResultsTool(); }
void VoteCreateTool(VMainFrame& frame, UINT) { frame.CreateVoteTool(); }
void VoteTools(VMainFrame& frame, UINT) { frame.OpenVoteTools(); }
void RollCall(VMainFrame& frame, UINT) { ShowRollCall(frame); }
void LocalSettings(VMainFrame& frame, UINT) { RunLocalSettings(frame); }
void RoomList(VMainFrame& frame, UINT) { ShowRoomList(frame); }
void ToggleFullScreen(VMainFrame& frame, UINT) { frame.ToggleLayoutFullScreen(); }
void ToggleChat(VMainFrame& frame, UINT) { frame.ToggleChatArea(); }

// The folder windows open through the shell's explorer with the path quoted as one argument.
void OpenRecordFolder(VMainFrame& frame, UINT) { OpenFolderWindow(frame.m_strRecordPath); }
void OpenReceivedFolder(VMainFrame& frame, UINT) { OpenFolderWindow(frame.m_strReceivePath); }
void OpenSnapshotFolder(VMainFrame& frame, UINT) { OpenFolderWindow(frame.m_strPhotoPath); }

// The room's recording permission flips; the revoke command clears it.
void ToggleRecordPermission(VMainFrame& frame, UINT) { frame.SetRecordAllowed(frame.IsRecordAllowed() ? 0 : 1); }
void RevokeRecordPermission(VMainFrame& frame, UINT) { frame.SetRecordAllowed(0); }

// The chat permission byte: bit 0 private chat, bit 1 public chat. A bit follows the toolbar's management
// menu: set when the command's item reads the key's text, cleared otherwise (an item the menu lacks).
const uint8_t kPrivateChat = 1;
const uint8_t kPublicChat = 2;

uint8_t ChatBitByMenuText(VMainFrame& frame, UINT nID, const char* pszKey, uint8_t bBit, uint8_t bValue)
{
    CString strText;
    if (frame.m_pToolbar != NULL && frame.m_pToolbar->GetSafeHwnd() != NULL)
        strText = frame.m_pToolbar->GetMenuText(nID);
    return strText == GetLangString(pszKey) ? (uint8_t)(bValue | bBit) : (uint8_t)(bValue & ~bBit);
}

// 33007 turns private chat on, or (when it is on) decides by the menu item 33008, which the menu lacks, so
// it goes off; public chat alone (2) becomes both (3).
void PrivateChatPermission(VMainFrame& frame, UINT)
{
    const uint8_t bFirst = frame.GetChatMode();
    uint8_t bValue = (bFirst & kPrivateChat)
                         ? ChatBitByMenuText(frame, ID_PRIVATE_CHAT_BY_MENU, "IDS_MENU_WORD_CHAT", kPrivateChat, bFirst)
                         : kPrivateChat;
    if (bFirst == kPublicChat)
        bValue = kPrivateChat | kPublicChat;
    frame.SetChatMode(bValue);
}

void TogglePrivateChatPermission(VMainFrame& frame, UINT nID)
{
    frame.SetChatMode(ChatBitByMenuText(frame, nID, "IDS_MENU_WORD_CHAT", kPrivateChat, frame.GetChatMode()));
}

// 33127 turns public chat off when it is on, else on by its menu item's text.
void PublicChatPermission(VMainFrame& frame, UINT nID)
{
    const uint8_t bValue = frame.GetChatMode();
    if (bValue == kPublicChat || bValue == (kPrivateChat | kPublicChat))
        frame.SetChatMode(bValue & kPrivateChat);
    else
        frame.SetChatMode(ChatBitByMenuText(frame, nID, "IDS_MENU_PUB_WORD_CHAT", kPublicChat, bValue));
}

// The change-password dialog; on OK the three texts (up to 32 characters each, in buffers that hold them with
// their terminator) go to the server, whose answer comes back as a conference event.
void RunChangePassword(VMainFrame& frame, UINT)
{
    CDlgChangePassword dlg(&frame);
    if (dlg.DoModal() != IDOK)
        return;
    char szOld[PASSWORD_BUFFER_SIZE] = {0};
    char szNew[PASSWORD_BUFFER_SIZE] = {0};
    char szRepeat[PASSWORD_BUFFER_SIZE] = {0};
    lstrcpynA(szOld, dlg.m_strOld, sizeof(szOld));
    lstrcpynA(szNew, dlg.m_strNew, sizeof(szNew));
    lstrcpynA(szRepeat, dlg.m_strRepeat, sizeof(szRepeat));
    frame.m_strPendingPassword = szNew;
    frame.ChangePassword(szOld, szNew, szRepeat);
    SecureZeroMemory(szOld, sizeof(szOld));
    SecureZeroMemory(szNew, sizeof(szNew));
    SecureZeroMemory(szRepeat, sizeof(szRepeat));
}

// The file window, shown in the middle of the main window.
void SendFile(VMainFrame& frame, UINT)
{
    if (frame.m_pFileTransfer != NULL)
        frame.m_pFileTransfer->ShowCentred(&frame);
}

// The chair's dismissal: the question, or at once with the room closed; silence-all withdraws the speech.
const UINT ID_DISMISS_AND_CLOSE = 32891;
void Dismiss(VMainFrame& frame, UINT) { frame.DismissConference(); }
void DismissAndClose(VMainFrame& frame, UINT) { frame.DismissAndCloseRoom(); }
void SilenceAll(VMainFrame& frame, UINT) { frame.SilenceAll(); }
void CreateChatGroup(VMainFrame& frame, UINT) { OpenCreateChatGroup(frame); }
void ManageChatGroups(VMainFrame& frame, UINT) { OpenManageChatGroup(frame); }
void ManageTVWall(VMainFrame& frame, UINT) { frame.OnTVWallCommand(); }
// The mute items press the audio panel's own mute buttons.
void MuteMic(VMainFrame& frame, UINT) { frame.ToggleMicMute(); }
void MuteSpeaker(VMainFrame& frame, UINT) { frame.ToggleSpeakerMute(); }

struct CommandRow
{
    UINT nFirst;
    UINT nLast;
    void (*pfnRun)(VMainFrame& frame, UINT nID);
};

void DeviceSettings(VMainFrame& frame, UINT) { ShowDevicePanelFor(frame.m_pDevice, frame.GetOwnUserId()); }

const CommandRow kCommands[] = {
    {ID_TB_EXIT, ID_TB_EXIT, Exit},
    {ID_TB_ABOUT, ID_TB_ABOUT, About},
    {ID_TB_LANG_ENGLISH, ID_TB_LANG_TRADITIONAL, Language},
    {ID_TB_APPLY_SPEAK, ID_TB_APPLY_SPEAK, Speak},
    {ID_TB_GIVEUP_SPEAK, ID_TB_GIVEUP_SPEAK, Speak},
    {ID_TB_APPLY_PRESENTER, ID_TB_APPLY_PRESENTER, ObtainLeading},
    {ID_TB_GIVEUP_PRESENTER, ID_TB_GIVEUP_PRESENTER, AbandonLeading},
    {ID_TB_GIVEUP_CHAIR, ID_TB_GIVEUP_CHAIR, AbandonChair},
    {ID_TB_LOCK, ID_TB_LOCK, LockConf},
    {ID_TB_UNLOCK, ID_TB_UNLOCK, UnlockConf},
    {ID_TB_NOT_FOLLOW, ID_TB_NOT_FOLLOW, ToggleFollow},
    {ID_TB_MANUAL_SYNC, ID_TB_MANUAL_SYNC, ManualSync},
    {ID_TB_AUTO_SYNC, ID_TB_AUTO_SYNC, AutoSync},
    {ID_TB_APPLY_CHAIR, ID_TB_APPLY_CHAIR, ApplyForChair},
    {ID_REMOVE_SELECTED_USER, ID_REMOVE_SELECTED_USER, RemoveSelectedUser},
    {ID_TB_VERSION_LOCK, ID_TB_VERSION_LOCK, ToggleSkinLock},
    {ID_TB_START_SCREEN, ID_TB_START_SCREEN, StartScreen},
    {ID_TB_STOP_SCREEN, ID_TB_STOP_SCREEN, StopScreen},
    {ID_TB_START_MEDIA, ID_TB_START_MEDIA, StartMedia},
    {ID_TB_STOP_MEDIA, ID_TB_STOP_MEDIA, StopMedia},
    {ID_TB_START_WEBSHARE, ID_TB_START_WEBSHARE, StartWeb},
    {ID_TB_STOP_WEBSHARE, ID_TB_STOP_WEBSHARE, StopWeb},
    {ID_VOTE_FROM_FILE, ID_VOTE_FROM_FILE, VoteFromFile},
    {ID_VOTE_RESULTS_TOOL, ID_VOTE_RESULTS_TOOL, VoteResultsTool},
    {ID_VOTE_CREATE_TOOL, ID_VOTE_CREATE_TOOL, VoteCreateTool},
    {ID_TB_VOTE_TOOLS, ID_TB_VOTE_TOOLS, VoteTools},
    {ID_TB_ROLL_CALL, ID_TB_ROLL_CALL, RollCall},
    {ID_TB_RECORD_PATH, ID_TB_RECORD_PATH, LocalSettings},
    {ID_SHOW_ROOM_LIST, ID_SHOW_ROOM_LIST, RoomList},
    {ID_TB_LAYOUT_FULL, ID_TB_LAYOUT_FULL, ToggleFullScreen},
    {ID_TB_SHOW_CHAT, ID_TB_SHOW_CHAT, ToggleChat},
    {ID_TB_OPEN_RECORDINGS, ID_TB_OPEN_RECORDINGS, OpenRecordFolder},
    {ID_TB_OPEN_RECEIVED, ID_TB_OPEN_RECEIVED, OpenReceivedFolder},
    {ID_TB_OPEN_SNAPSHOTS, ID_TB_OPEN_SNAPSHOTS, OpenSnapshotFolder},
    {ID_TB_RECORD_PERMISSION, ID_TB_RECORD_PERMISSION, ToggleRecordPermission},
    {ID_REVOKE_RECORD_PERMISSION, ID_REVOKE_RECORD_PERMISSION, RevokeRecordPermission},
    {ID_TB_CHAT_PERMISSION, ID_TB_CHAT_PERMISSION, PrivateChatPermission},
    {ID_PRIVATE_CHAT_BY_MENU, ID_PRIVATE_CHAT_BY_MENU, TogglePrivateChatPermission},
    {ID_TB_PUBLIC_CHAT_PERMISSION, ID_TB_PUBLIC_CHAT_PERMISSION, PublicChatPermission},
    {ID_TB_CHANGE_PASSWORD, ID_TB_CHANGE_PASSWORD, RunChangePassword},
    {ID_TB_SEND_FILE, ID_TB_SEND_FILE, SendFile},
    {ID_TB_OPTION, ID_TB_OPTION, DeviceSettings},
    {ID_TB_DISMISS, ID_TB_DISMISS, Dismiss},
    {ID_DISMISS_AND_CLOSE, ID_DISMISS_AND_CLOSE, DismissAndClose},
    {ID_TB_SILENCE, ID_TB_SILENCE, SilenceAll},
    {ID_TB_CREATE_GROUP, ID_TB_CREATE_GROUP, CreateChatGroup},
    {ID_TB_MANAGE_GROUPS, ID_TB_MANAGE_GROUPS, ManageChatGroups},
    {ID_TB_STOP_RECORD, ID_TB_START_RECORD, RunRecordCommand},
    {ID_TB_OPEN_PLAYER, ID_TB_OPEN_PLAYER, OpenRecordingList},
    {ID_TB_TV_TERMINALS, ID_TB_TV_TERMINALS, ManageTVWall},
    {ID_TB_SHARE_DOC, ID_TB_SHARE_DOC, ShareDocument},
    {ID_TB_MIC_MUTE, ID_TB_MIC_MUTE, MuteMic},
    {ID_TB_SPEAKER_MUTE, ID_TB_SPEAKER_MUTE, MuteSpeaker},
};
} // namespace

namespace
{
const CommandRow* FindCommand(UINT nID)
{
    for (const CommandRow& row : kCommands)
        if (nID >= row.nFirst && nID <= row.nLast)
            return &row;
    return NULL;
}
} // namespace

BOOL IsMainMenuCommand(UINT nID)
{
    return FindCommand(nID) != NULL;
}

BOOL RunMainMenuCommand(VMainFrame& frame, UINT nID)
{
    if (nID < ID_TB_OPTION || nID > ID_TB_SPEAKER_MUTE)
        return FALSE;
    if (const CommandRow* pRow = FindCommand(nID))
    {
        pRow->pfnRun(frame, nID);
        return TRUE;
    }
    TraceLog("VMainFrame: menu command %u has no handler\n", nID);
    return FALSE;
}

BOOL RunLeftColumnTab(VDlgMain& dlg, UINT nID)
{
    if (nID != VDlgMain::IDC_TAB_USERLIST && nID != VDlgMain::IDC_TAB_FILELIST)
        return FALSE;
    const int nPage = nID == VDlgMain::IDC_TAB_USERLIST ? 1 : 2;
    if (dlg.m_nLeftPage == nPage)
        return TRUE;
    dlg.m_nLeftPage = nPage;
    CToolButton& shown = nPage == 1 ? dlg.m_btnUserListTab : dlg.m_btnFileListTab;
    CToolButton& other = nPage == 1 ? dlg.m_btnFileListTab : dlg.m_btnUserListTab;
    shown.SetDown();
    other.SetUp();
    CWnd* pShown = nPage == 1 ? (CWnd*)dlg.m_pUserListDlg : (CWnd*)dlg.m_pDocList;
    CWnd* pHidden = nPage == 1 ? (CWnd*)dlg.m_pDocList : (CWnd*)dlg.m_pUserListDlg;
    if (pShown != NULL && pShown->GetSafeHwnd() != NULL)
        pShown->ShowWindow(SW_SHOW);
    if (pHidden != NULL && pHidden->GetSafeHwnd() != NULL)
        pHidden->ShowWindow(SW_HIDE);
    return TRUE;
}
