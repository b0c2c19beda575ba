// CWebShareHostImpl: what the co-browsing frame and its pages need of the main frame, answered by it.
#pragma once

#include "WebShareHost.h"

class VMainFrame;

class CWebShareHostImpl : public IWebShareHost
{
public:
    explicit CWebShareHostImpl(VMainFrame& frame) : m_frame(frame) {}
    BOOL IsPresenter() override;
    BOOL IsOperator() override;
    BOOL IsWebShareOn() override;
    void SetWebShareUrl(const CString& strAddress) override;
    void ClearWebShareUrl() override;
    CString GetLoginWebShareUrl() override;

private:
    VMainFrame& m_frame;
};
