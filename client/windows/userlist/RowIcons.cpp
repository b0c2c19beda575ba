// The icon choice of a user row.
#include "RowIcons.h"

RowIcons ChooseRowIcons(const UserNode& node, const PrivateSpeakBlock* pUserSpeak,
                        const PrivateSpeakBlock* pOwnSpeak)
{
    // A non-zero receive mask picks variant 1: every chosen id becomes its base id + 1, so each
    // skin bitmap has its paired variant at the next id. For a node with every field 0 the
    // background is IDB_TREE_ROW and the type icon is IDB_TREE_CHAIR.
    const UINT nVariant = node.bRecvMask != 0 ? 1 : 0;
    RowIcons icons = {};
    icons.nBackground = IDB_TREE_ROW + nVariant;

    if (node.bUserType == 0)
        icons.nType = IDB_TREE_CHAIR;
    else if (node.bUserType == 1)
        icons.nType = IDB_TREE_USER;
    else
        icons.nType = IDB_TREE_OTHER_TYPE;
    icons.nType += nVariant;

    // Lead states other than 1 and 2 leave nLead 0, so no lead icon is drawn.
    if (node.bLeadState == 1)
        icons.nLead = IDB_TREE_LEAD_WAIT + nVariant;
    else if (node.bLeadState == 2)
        icons.nLead = IDB_TREE_LEAD + nVariant;

    // Speech is shown only between members of the same private-speak group (0 = the public conference).
    if (pUserSpeak != NULL && pOwnSpeak != NULL && pUserSpeak->dwGroupID == pOwnSpeak->dwGroupID &&
        node.bAudio != 0)
    {
        // Inside a private group only speak state 2 shows an icon; in the public conference state
        // 1 shows the request icon and state 2 the speaking icon.
        if (pUserSpeak->dwGroupID != 0)
        {
            if (node.bSpeakState == 2)
                icons.nSpeech = IDB_TREE_SPEAK_PRIVATE + nVariant;
        }
        else if (node.bSpeakState == 1)
            icons.nSpeech = IDB_TREE_SPEAK_APPLY + nVariant;
        else if (node.bSpeakState == 2)
            icons.nSpeech = IDB_TREE_SPEAK + nVariant;
    }

    // Broadcasting takes precedence over plain video, and more than one camera picks the "many"
    // icon of either kind.
    const bool bMany = node.bVideoCount > 1;
    if (node.bBroadcastMask != 0)
        icons.nVideo = (bMany ? IDB_TREE_BROADCAST_MANY : IDB_TREE_BROADCAST_ONE) + nVariant;
    else if (node.bVideoMask != 0)
        icons.nVideo = (bMany ? IDB_TREE_VIDEO_MANY : IDB_TREE_VIDEO_ONE) + nVariant;
    return icons;
}
