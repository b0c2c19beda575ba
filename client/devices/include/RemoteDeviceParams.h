// CRemoteDeviceParams: reading and changing device settings across programs: the request for another user's
// settings, the answer with the own record and lists, taking that answer, and applying a record sent back.
#pragma once

#include <stdint.h>

#include "DeviceParamResponse.h"

class CDeviceControl;
class IConfCommand;
class IDeviceApplyHost;

class CRemoteDeviceParams
{
public:
    enum
    {
        CODE_GETPARAM = 259,
        CODE_RESPPARAM = 260,
        CODE_SETPARAM = 261,
    };

    CRemoteDeviceParams(CDeviceControl& control, IDeviceApplyHost& host);

    void SetCommand(IConfCommand* pCommand) { m_pCommand = pCommand; }

    // --- The asking side -----------------------------------------------------------------------------------
    // Shows the own devices from now on; an answer still on its way is then no longer taken.
    void SetOwnMode();
    // Asks the user (id, low three bits clear) for the settings and lists, for camera nChannel of that user.
    // FALSE when there is no command interface (the request is not sent, the dialog stays empty).
    bool Request(uint16_t wTargetUser, int nChannel);
    bool IsRemote() const { return m_bRemote; }
    bool IsAwaiting() const { return m_bAwaiting; }
    uint16_t GetTargetUser() const { return m_wTarget; }
    int GetTargetChannel() const { return m_nChannel; }
    // Takes the answer from wSender into *pEdited and the remote lists: only in remote mode, from the target
    // user, while the request is outstanding, and only an answer of the full length.  VideoSel becomes the
    // channel asked for when the answer lists that device, else 0.  TRUE when taken.
    bool OnRespParam(uint16_t wSender, const uint8_t* pData, uint16_t wLen, DeviceParam* pEdited);
    // The lists of the last answer taken.
    const DeviceParamLists& GetRemoteLists() const { return m_lists; }
    // Sends the edited record to the target user (remote Apply).
    bool SendEdited(const DeviceParam& edited);

    // --- The answering side --------------------------------------------------------------------------------
    // Answers wAsker with the own record and lists.
    bool OnGetParam(uint16_t wAsker);
    // Applies a record sent by another user (the router lets only the chair's through): refused unless it has
    // the full length and every field in range; then it becomes *pEdited, is applied to the own devices and,
    // when the own record changed, saved.  TRUE when applied.
    bool OnSetParam(const uint8_t* pData, uint16_t wLen, DeviceParam* pEdited);

private:
    CDeviceControl& m_control;
    IDeviceApplyHost& m_host;
    IConfCommand* m_pCommand;
    bool m_bRemote;
    bool m_bAwaiting;
    uint16_t m_wTarget;
    int m_nChannel;
    DeviceParamLists m_lists;
};
