// CTVWallHostImpl: the TV-wall windows' requests answered by the main frame.
#pragma once

#include "TVWallHost.h"

// Answers the TV-wall windows' requests through the main frame it holds by reference. Each
// ITVWallHost override is carried out against that frame.
class VMainFrame;

class CTVWallHostImpl : public ITVWallHost
{
public:
    explicit CTVWallHostImpl(VMainFrame& frame) : m_frame(frame) {}
    std::vector<ConfUserInfo> CopyUsers() override;
    std::vector<uint16_t> TVUsers() override;
    void RequestConfig(uint16_t wTerminal) override;
    void SendConfig(uint16_t wTerminal, const uint8_t* pData, uint16_t wLen) override;
    void OpenVideoSelect() override;
    CWnd* PromptParent() override;

private:
    // A reference, so the frame must outlive this object.
    VMainFrame& m_frame;
};
