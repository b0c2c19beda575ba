// ToolbarMenuState: reading the session's part of what the toolbar's menus show.
#include "ToolbarMenuState.h"

#include "ConfSession.h"

void ReadSessionMenuState(CConfSession& session, ToolbarMenuState& state)
{
    state.bUseMp = session.m_bUseMp;
    state.bUseFileSend = session.m_bUseFileSend;
    // Before a login the session's own-user answers mean nothing (its user type 0 would read as chair).
    if (session.GetLoginInfo() == NULL)
        return;
    state.bLeadState = session.GetOwnLeadState();
    state.bSpeakState = session.GetOwnSpeakState();
    state.bUserType = session.GetOwnUserType();
    ConfUserInfo info;
    memset(&info, 0, sizeof(info));
    state.bOwnInfoLeadState = session.GetOwnUserInfo(&info) ? info.bLeadState : 0;
    state.bRecordAllowed = session.IsRecordAllowed();
    state.bConfLocked = session.IsConfLocked() != 0;
    state.bChatMode = session.GetChatMode();
    state.nTVUserCount = session.GetTVUserCount();
    // The own user joined as chair (the session notes it at the login).
    state.bLoginAsChair = session.IsOwnChair();
    if (session.GetConfOptions() != NULL)
        state.options = *session.GetConfOptions();
}
