// Codes of the data messages clients send each other through the conference (code = 257 + type).
#pragma once

enum
{
    DM_BASE = 257,
    DM_CHAT = 257,
    DM_LAYOUT = 258,
    DM_DEVICE_GETPARAM = 259,
    DM_DEVICE_RESPPARAM = 260,
    DM_DEVICE_SETPARAM = 261,
    DM_PTZ = 263,
    DM_SCREEN_BROADCAST = 264,
    DM_MEDIA_SHARE = 266,
    DM_SCREEN_CONTROL = 267,
    DM_REMOTE_CONTROL_REQUEST = 268,
    DM_REMOTE_CONTROL_ANSWER = 269,
    DM_FILE_SEND = 270,
    DM_FILE_RECV = 271,
    DM_SWITCH_CONF = 272,
    DM_PRIVATE_SPEAK_LEAVE = 274,
    DM_PRIVATE_SPEAK_ENTER = 275,
    DM_PRIVATE_SPEAK_EXIT = 276,
    DM_TV_USER = 277,
    DM_TVWALL_CONFIG = 278,
    DM_TVWALL_QUERY = 279,
    DM_TVWALL_REPORT = 280,
    DM_DISMISS = 288,
    DM_COBROWSE = 291,
    DM_VOTE_START = 292,
    DM_VOTE_CAST = 293,
    DM_SKIN_CHANGE = 294,
    DM_VOTE_NOTE = 295,
    DM_CLAP = 296,
};

// Whether the message is meant for one user, its target that user's id: a ballot, an answer, a file notice, a
// device or TV-wall exchange, a private-speech invitation. The session never sends one to a group target (0
// everyone, 1 the chairs): it would reach the whole room. A file offer (kind 0, the payload's first byte) may go
// to everyone at once; the file window's notices (other kinds) go to one receiver.
inline bool IsOneUserMessage(unsigned short wCode, const void* pData, unsigned short wLen)
{
    switch (wCode)
    {
    case DM_FILE_SEND:
        return pData == nullptr || wLen == 0 || *static_cast<const unsigned char*>(pData) != 0;
    case DM_DEVICE_GETPARAM:
    case DM_DEVICE_RESPPARAM:
    case DM_DEVICE_SETPARAM:
    case DM_PTZ:
    case DM_SCREEN_CONTROL:
    case DM_REMOTE_CONTROL_REQUEST:
    case DM_REMOTE_CONTROL_ANSWER:
    case DM_FILE_RECV:
    case DM_PRIVATE_SPEAK_ENTER:
    case DM_PRIVATE_SPEAK_EXIT:
    case DM_TVWALL_CONFIG:
    case DM_TVWALL_QUERY:
    case DM_TVWALL_REPORT:
    case DM_VOTE_CAST:
        return true;
    default:
        return false;
    }
}
