// Routing of received data messages: the per-type layout checks, the sender rights and the hand-over.
#include "ConfDataRouter.h"

#include <string.h>

namespace
{
// A type is the message code minus DM_TYPE_BASE. Offsets in range without a case here (5, 8, 16,
// 21, 22, 24 to 30, 32, 33) reach the default of the route and are reported as unused types.
enum
{
    T_CHAT = 0,
    T_LAYOUT = 1,
    T_DEVICE_GETPARAM = 2,
    T_DEVICE_RESPPARAM = 3,
    T_DEVICE_SETPARAM = 4,
    T_PTZ = 6,
    T_SCREEN_BROADCAST = 7,
    T_MEDIA_SHARE = 9,
    T_SCREEN_CONTROL = 10,
    T_REMOTE_CONTROL_REQUEST = 11,
    T_REMOTE_CONTROL_ANSWER = 12,
    T_FILE_SEND = 13,
    T_FILE_RECV = 14,
    T_SWITCH_CONF = 15,
    T_PRIVATE_SPEAK_LEAVE = 17,
    T_PRIVATE_SPEAK_ENTER = 18,
    T_PRIVATE_SPEAK_EXIT = 19,
    T_TV_USER = 20,
    T_TVWALL_REPORT = 23,
    T_DISMISS = 31,
    T_COBROWSE = 34,
    T_VOTE_START = 35,
    T_VOTE_CAST = 36,
    T_SKIN_CHANGE = 37,
    T_VOTE_NOTE = 38,
    T_CLAP = 39,
};

// The sender id may be a media id: the user is the id with its low three bits cleared.
uint16_t UserOf(uint16_t wSender)
{
    // For example, sender 19 (binary 10011) gives user 16. Ids 16 to 23 all map to user 16.
    return (uint16_t)(wSender & ~7u);
}
} // namespace

// Types not named in a case may come from anyone. Cobrowse is given the presenter rule, but the
// route skips the general check for it and applies its own rule, so the chair can also send a
// stop.
SenderRule SenderRuleFor(int nType)
{
    switch (nType)
    {
    case T_LAYOUT:
        return SENDER_PRESENTER;
    case T_DEVICE_SETPARAM: // changes another user's devices and settings file
    case T_SWITCH_CONF:
    case T_PRIVATE_SPEAK_ENTER:
    case T_PRIVATE_SPEAK_EXIT:
    case T_DISMISS:
    case T_VOTE_START:
    case T_VOTE_NOTE:
        return SENDER_CHAIR;
    case T_SKIN_CHANGE:
        return SENDER_CHAIR_OR_PRESENTER;
    case T_COBROWSE: // addresses from the presenter only; "stop" also from the chair (checked in the route)
        return SENDER_PRESENTER;
    default:
        return SENDER_ANYONE;
    }
}

// The chair is bUserType 0 and the presenter is bLeadState 2. A null sender, meaning one the
// receiver could not find, fails every rule except SENDER_ANYONE, so its restricted orders are
// dropped.
bool SenderSatisfies(SenderRule rule, const ConfUserInfo* pSender)
{
    if (rule == SENDER_ANYONE)
        return true;
    if (pSender == nullptr)
        return false;
    const bool bChair = pSender->bUserType == 0;
    const bool bPresenter = pSender->bLeadState == 2;
    switch (rule)
    {
    case SENDER_CHAIR:
        return bChair;
    case SENDER_PRESENTER:
        return bPresenter;
    case SENDER_CHAIR_OR_PRESENTER:
        return bChair || bPresenter;
    default:
        return false;
    }
}

ConfDataResult RouteConfData(IConfDataReceiver& r, uint16_t wTarget, uint16_t wSender, uint16_t wCode,
                             const uint8_t* pData, uint16_t wLen)
{
    // The range is checked before subtracting, so nType always lies between 0 and DM_TYPE_COUNT-1.
    if (wCode < DM_TYPE_BASE || wCode >= DM_TYPE_BASE + DM_TYPE_COUNT)
        return CDR_UNKNOWN_CODE;
    // A null payload is treated as zero length, so every length test below sees it as empty.
    if (pData == nullptr)
        wLen = 0;
    const int nType = wCode - DM_TYPE_BASE;

    // Orders reserved to the chair or the presenter are checked against the sender's own record.
    const SenderRule rule = SenderRuleFor(nType);
    ConfUserInfo sender;
    // The user lookup runs only when a rule applies. For SENDER_ANYONE types pSender stays null,
    // and the cases that need the sender's role look it up themselves.
    const bool bKnown = rule != SENDER_ANYONE && r.FindUser(UserOf(wSender), &sender);
    const ConfUserInfo* pSender = bKnown ? &sender : nullptr;
    // Cobrowse skips this gate because a stop is also allowed from the chair. Its case checks
    // pSender itself after reading the text.
    if (nType != T_COBROWSE && !SenderSatisfies(rule, pSender))
        return CDR_NOT_ALLOWED;

    switch (nType)
    {
    case T_CHAT:
        // A message without text is handed on all the same: the chat panel tells the user it came.
        r.OnChat(wTarget, wSender, pData, wLen);
        // OnChat has already run when CDR_MALFORMED comes back for a payload no longer than the
        // colour bytes. The result reports the bad layout; it does not mean the message was
        // dropped.
        return wLen <= CHAT_COLOR_BYTES ? CDR_MALFORMED : CDR_HANDLED;
    case T_LAYOUT:
        if (wLen != LAYOUT_BYTES)
            return CDR_MALFORMED;
        r.OnLayout(pData);
        return CDR_HANDLED;
    case T_DEVICE_GETPARAM:
        r.OnDeviceGetParam(wSender);
        return CDR_HANDLED;
    case T_DEVICE_RESPPARAM:
        // Only a minimum length is required, so a longer payload passes with its full length.
        if (wLen < DEVICE_RESPPARAM_BYTES)
            return CDR_MALFORMED;
        r.OnDeviceRespParam(wSender, pData, wLen);
        return CDR_HANDLED;
    case T_DEVICE_SETPARAM:
        if (wLen < DEVICE_SETPARAM_BYTES)
            return CDR_MALFORMED;
        r.OnDeviceSetParam(pData, wLen);
        return CDR_HANDLED;
    case T_PTZ:
    {
        PtzCommand cmd;
        if (!ReadPtzCommand(pData, wLen, &cmd))
            return CDR_MALFORMED;
        r.OnPtz(cmd);
        return CDR_HANDLED;
    }
    case T_SCREEN_BROADCAST:
    {
        ScreenBroadcastNotice n;
        if (!ReadScreenBroadcastNotice(pData, wLen, &n))
            return CDR_MALFORMED;
        // A broadcast is the presenter's own screen: a start names its sender; a stop comes from the
        // presenter or from the user whose broadcast is viewed (who may have lost the role first).
        ConfUserInfo user;
        // The lookup happens here because the broadcast type carries no sender rule, so the top of
        // the route left pSender null.
        const bool bPresenter = r.FindUser(UserOf(wSender), &user) && user.bLeadState == 2;
        const uint16_t wViewed = r.ViewedScreenSender();
        // A start (bState nonzero) needs a presenter naming itself in wUserID. A stop is always
        // allowed from a presenter. Otherwise it must come from the user currently viewed, where 0
        // means nothing is viewed, so the stop is refused.
        if (n.bState != 0 ? !bPresenter || n.wUserID != UserOf(wSender)
                          : !bPresenter && (wViewed == 0 || wViewed != UserOf(wSender)))
            return CDR_NOT_ALLOWED;
        r.OnScreenBroadcast(n);
        return CDR_HANDLED;
    }
    case T_MEDIA_SHARE:
    {
        MediaShareNotice n;
        if (!ReadMediaShareNotice(pData, wLen, &n))
            return CDR_MALFORMED;
        // A share is the presenter's own file: a start or restart names its sender; a stop comes only from
        // the user whose share is received.
        if (n.bKind != 0)
        {
            ConfUserInfo user;
            const bool bPresenter = r.FindUser(UserOf(wSender), &user) && user.bLeadState == 2;
            if (!bPresenter || n.wUserID != UserOf(wSender))
                return CDR_NOT_ALLOWED;
        }
        else
        {
            // 0 means no share is being received, so any stop is refused.
            const uint16_t wSharer = r.ReceivedMediaSharer();
            if (wSharer == 0 || wSharer != UserOf(wSender))
                return CDR_NOT_ALLOWED;
        }
        r.OnMediaShare(n);
        return CDR_HANDLED;
    }
    case T_SCREEN_CONTROL:
    case T_REMOTE_CONTROL_REQUEST:
    {
        uint8_t b;
        // Both types carry one byte, and any bytes after it are ignored.
        if (!ReadOneByte(pData, wLen, &b))
            return CDR_MALFORMED;
        if (nType == T_SCREEN_CONTROL)
        {
            // Only the user whose broadcast is viewed may grant control of it.
            const uint16_t wViewed = r.ViewedScreenSender();
            if (wViewed == 0 || wViewed != UserOf(wSender))
                return CDR_NOT_ALLOWED;
            r.OnScreenControl(b);
        }
        else
            r.OnRemoteControlRequest(wSender, b);
        return CDR_HANDLED;
    }
    case T_REMOTE_CONTROL_ANSWER:
    {
        RemoteControlAnswer a;
        if (!ReadRemoteControlAnswer(pData, wLen, &a))
            return CDR_MALFORMED;
        r.OnRemoteControlAnswer(wSender, a);
        return CDR_HANDLED;
    }
    case T_FILE_SEND:
    {
        // The first byte picks the layout: 0 is an offer. Any other first byte is read as a
        // notice, and only kinds 1 and 2 are accepted. An empty payload falls through to
        // ReadFileNotice, which rejects it.
        if (wLen >= 1 && pData[0] == 0)
        {
            FileOffer offer;
            if (!ReadFileOffer(pData, wLen, &offer))
                return CDR_MALFORMED;
            r.OnFileOffer(wSender, offer);
            return CDR_HANDLED;
        }
        uint8_t bKind;
        std::string strID;
        if (!ReadFileNotice(pData, wLen, &bKind, &strID) || (bKind != 1 && bKind != 2))
            return CDR_MALFORMED;
        r.OnFileNotice(wSender, bKind, strID);
        return CDR_HANDLED;
    }
    case T_FILE_RECV:
    {
        uint8_t bKind;
        std::string strID;
        // Answers accept kinds 0 to 2, where the file-send notice accepts only 1 and 2.
        if (!ReadFileNotice(pData, wLen, &bKind, &strID) || bKind > 2)
            return CDR_MALFORMED;
        r.OnFileAnswer(wSender, bKind, strID);
        return CDR_HANDLED;
    }
    case T_SWITCH_CONF:
        if (wLen != SWITCH_CONF_BYTES)
            return CDR_MALFORMED;
        r.OnSwitchConf(wSender, pData, wLen);
        return CDR_HANDLED;
    case T_PRIVATE_SPEAK_LEAVE:
    {
        uint16_t wUser;
        if (!ReadPrivateSpeakLeave(pData, wLen, &wUser))
            return CDR_MALFORMED;
        // Each user announces only its own leaving.
        if (wUser != UserOf(wSender))
            return CDR_NOT_ALLOWED;
        r.OnPrivateSpeakLeave(wUser);
        return CDR_HANDLED;
    }
    // Enter, exit and dismiss read no payload. The chair check at the top of the route is their
    // only gate.
    case T_PRIVATE_SPEAK_ENTER:
        r.OnPrivateSpeakEnter();
        return CDR_HANDLED;
    case T_PRIVATE_SPEAK_EXIT:
        r.OnPrivateSpeakExit();
        return CDR_HANDLED;
    case T_TV_USER:
        r.OnTVUser(wSender);
        return CDR_HANDLED;
    case T_TVWALL_REPORT:
        if (!CheckTVWallReport(pData, wLen))
            return CDR_MALFORMED;
        r.OnTVWallReport(wSender, pData, wLen);
        return CDR_HANDLED;
    case T_DISMISS:
        r.OnDismiss();
        return CDR_HANDLED;
    case T_COBROWSE:
    {
        std::string strText;
        if (!ReadCoBrowseText(pData, wLen, &strText))
            return CDR_MALFORMED;
        // Only the exact, case-sensitive text "stop" counts as a stop. A stop hands on an empty
        // address.
        const bool bStop = strText == "stop";
        if (bStop ? !SenderSatisfies(SENDER_CHAIR_OR_PRESENTER, pSender) : !SenderSatisfies(rule, pSender))
            return CDR_NOT_ALLOWED;
        if (!bStop && !IsWebAddressAllowed(strText))
            return CDR_NOT_ALLOWED;
        r.OnCoBrowse(bStop, bStop ? std::string() : strText);
        return CDR_HANDLED;
    }
    case T_VOTE_START:
        if (!CheckVoteStart(pData, wLen))
            return CDR_MALFORMED;
        r.OnVoteStart(pData, wLen);
        return CDR_HANDLED;
    case T_VOTE_CAST:
        if (!CheckVoteCast(pData, wLen))
            return CDR_MALFORMED;
        r.OnVoteCast(wSender, pData, wLen);
        return CDR_HANDLED;
    case T_VOTE_NOTE:
    {
        // A note that passes the result layout is handed on as a result with empty text. Any other
        // note is read as text bounded by its own length.
        if (wLen == 0)
            return CDR_MALFORMED;
        const bool bResult = IsVoteResult(pData, wLen);
        r.OnVoteNote(bResult, pData, wLen, bResult ? std::string() : ReadBoundedText(pData, wLen, wLen));
        return CDR_HANDLED;
    }
    case T_SKIN_CHANGE:
    {
        char c;
        // The payload must start with one ASCII digit, and bytes after it are ignored.
        if (!ReadSkinDigit(pData, wLen, &c))
            return CDR_MALFORMED;
        r.OnSkinChange(c);
        return CDR_HANDLED;
    }
    case T_CLAP:
        r.OnClap();
        return CDR_HANDLED;
    default:
        // Reached by in-range types that have no case above.
        return CDR_UNUSED_TYPE;
    }
}

// Gives text for a route result, for example for a log line. A value outside the enum gives "".
const char* ConfDataResultText(ConfDataResult result)
{
    switch (result)
    {
    case CDR_HANDLED:
        return "handled";
    case CDR_UNKNOWN_CODE:
        return "unknown code";
    case CDR_UNUSED_TYPE:
        return "unused type";
    case CDR_MALFORMED:
        return "dropped: payload does not match its layout";
    case CDR_NOT_ALLOWED:
        return "dropped: sender may not give this order";
    }
    return "";
}
