// ToolbarMenuState: what the toolbar's menus and rules read at the moment they are built.
#pragma once

#include <afx.h>
#include <stdint.h>
#include "Moothub.h"

class CConfSession;

struct ToolbarMenuState
{
    // The own user and the room (the session).
    uint8_t bLeadState = 0;        // presenter state 0 none, 1 applying, 2 presenting
    uint8_t bSpeakState = 0;       // 0 none, 1 applying, 2 speaking
    uint8_t bUserType = 1;         // 0 chair
    uint8_t bOwnInfoLeadState = 0; // presenter byte of the own user record
    BOOL bRecordAllowed = FALSE;   // attendees may record
    BOOL bConfLocked = FALSE;
    uint8_t bChatMode = 0;         // bit 0 chat, bit 1 public chat allowed
    int nTVUserCount = 0;
    BOOL bLoginAsChair = FALSE;    // joined the room as chair
    BOOL bUseMp = FALSE;           // client INI [appinfo] usemp
    BOOL bUseFileSend = FALSE;     // client INI [appinfo] usefilesend
    ConfOptions options = {};

    // The main frame.
    BOOL bRecording = FALSE;       // a conference recording runs
    int nScreenBroadcastState = 0; // 1 sending
    BOOL bWebShareOn = FALSE;
    int nMediaShareState = 0;      // 1 on
    BOOL bOperator = FALSE;        // may change the layout
    BOOL bNotFollowing = FALSE;    // the layout does not follow the presenter

    // The main dialog.
    int nLayoutMode = 0;           // 0 to 13
    int nMainDisplay = 2;          // 2 video
    int nSecondDisplayMode = 0;
    BOOL bChatAreaShown = FALSE;
    BOOL bCanToggleChatArea = FALSE;
    BOOL bHasSecondMonitor = FALSE;
    BOOL bManualVideoSync = FALSE;
    BOOL bMicMuted = FALSE;
    BOOL bSpeakerMuted = FALSE;
    BOOL bVersionLocked = FALSE;

    // The program and the toolbar.
    CString strLanguage;           // "English", "Simplified Chinese", "Traditional Chinese"
    int nSkinIndex = 0;            // 1 to 4 name the four skins of the menu
    BOOL bMultiSkin = FALSE;       // configuration INI [MultiSkins] bMultiSkin
    int nGLVer = 0;                // configuration INI [OEMVersion] GLVer
    BOOL bLeader = FALSE;          // the application's bLeader flag
    BOOL bSpeakButtonEnabled = FALSE;
};

// Fills the session's part of the state: the own user, the room's options and record, the client INI's
// usemp and usefilesend; the rest stays as it is.
void ReadSessionMenuState(CConfSession& session, ToolbarMenuState& state);
