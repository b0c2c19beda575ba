// CRemoteDeviceParams: the three device-parameter messages of the settings dialog.
#include "RemoteDeviceParams.h"

#include <string.h>
#include <vector>

#include "CameraFactory.h"
#include "ConfCommand.h"
#include "DeviceControl.h"
#include "TraceLog.h"

// The object starts in own mode with no command channel. Until m_pCommand is set, Request,
// SendEdited and OnGetParam refuse to work.
CRemoteDeviceParams::CRemoteDeviceParams(CDeviceControl& control, IDeviceApplyHost& host)
    : m_control(control), m_host(host), m_pCommand(NULL), m_bRemote(false), m_bAwaiting(false), m_wTarget(0),
      m_nChannel(0)
{
}

void CRemoteDeviceParams::SetOwnMode()
{
    // Dropping the target and the awaiting flag makes OnRespParam reject any answer that arrives
    // later.
    m_bRemote = false;
    m_bAwaiting = false;
    m_wTarget = 0;
}

bool CRemoteDeviceParams::Request(uint16_t wTargetUser, int nChannel)
{
    // Remote mode is entered even when nothing can be sent. m_bAwaiting becomes true only after
    // the request has gone out.
    m_bRemote = true;
    m_wTarget = wTargetUser;
    // Only the low three bits are kept. For example, channel 10 becomes 2.
    m_nChannel = nChannel & 7;
    m_bAwaiting = false;
    if (m_pCommand == NULL)
        return false;
    m_pCommand->SendData(wTargetUser, CODE_GETPARAM, NULL, 0);
    m_bAwaiting = true;
    return true;
}

bool CRemoteDeviceParams::OnRespParam(uint16_t wSender, const uint8_t* pData, uint16_t wLen, DeviceParam* pEdited)
{
    if (pData == NULL || wLen != DEVICE_RESPONSE_BYTES)
    {
        TraceLog("CDlgDevice::OnHandleRespParam receive datasize=%d, needsize=%d\n", int(wLen),
                 int(DEVICE_RESPONSE_BYTES));
        return false;
    }
    // Only the answer to the request in force: another user's, or one arriving after the dialog turned to
    // the own devices, would otherwise end up applied to the own devices.
    if (!m_bRemote || !m_bAwaiting || uint16_t(wSender & ~7u) != m_wTarget)
    {
        TraceLog("CDlgDevice::OnHandleRespParam answer of %u not asked for\n", unsigned(wSender));
        return false;
    }
    DeviceParam param;
    if (!ReadDeviceParamResponse(pData, wLen, &param, &m_lists))
        return false;
    // The flag is cleared only after a record has been read, so an answer that cannot be read
    // leaves the request waiting.
    m_bAwaiting = false;
    // The asked-for channel becomes the selected camera when the remote user has that many
    // cameras, and camera 0 otherwise.
    param.VideoSel = uint8_t(m_nChannel < (int)m_lists.videoDevices.size() ? m_nChannel : 0);
    *pEdited = param;
    return true;
}

bool CRemoteDeviceParams::SendEdited(const DeviceParam& edited)
{
    if (m_pCommand == NULL || !m_bRemote)
        return false;
    m_pCommand->SendData(m_wTarget, CODE_SETPARAM, &edited, uint16_t(sizeof(edited)));
    return true;
}

// The own record and device lists are packed into a buffer of exactly DEVICE_RESPONSE_BYTES. That
// is the only size OnRespParam accepts on the other side.
bool CRemoteDeviceParams::OnGetParam(uint16_t wAsker)
{
    if (m_pCommand == NULL)
    {
        TraceLog("CDlgDevice::OnHandleGetParam() ConfManager is Null \n");
        return false;
    }
    DeviceParamLists lists;
    m_control.CollectDeviceLists(&lists);
    std::vector<uint8_t> buffer(DEVICE_RESPONSE_BYTES);
    BuildDeviceParamResponse(m_control.OwnParam(), lists, buffer.data());
    m_pCommand->SendData(wAsker, CODE_RESPPARAM, buffer.data(), uint16_t(buffer.size()));
    return true;
}

bool CRemoteDeviceParams::OnSetParam(const uint8_t* pData, uint16_t wLen, DeviceParam* pEdited)
{
    if (pData == NULL || wLen != sizeof(DeviceParam))
    {
        TraceLog("CDlgDevice::OnHandleSetParam receive size=%d and sizeof=%d\n", int(wLen), int(sizeof(DeviceParam)));
        return false;
    }
    DeviceParam param;
    // The record arrives as raw bytes and is checked against the number of camera models before it
    // replaces *pEdited.
    memcpy(&param, pData, sizeof(param));
    if (!IsDeviceParamValid(param, GetCameraModelCount()))
    {
        TraceLog("CDlgDevice::OnHandleSetParam record out of range, not applied\n");
        return false;
    }
    *pEdited = param;
    bool bChanged = false;
    m_control.ApplyDeviceParam(pEdited, m_host, &bChanged);
    // Settings are saved only when applying changed something. A failed save is logged, but the
    // call still returns true.
    if (bChanged && !m_control.SaveSettings())
        TraceLog("CDlgDevice::OnHandleSetParam settings not saved\n");
    return true;
}
