// CFrameSourceRegistration: makes the test capture source a video input device of this process for its lifetime.
#pragma once

#include <windows.h>
#include <dshow.h>

#include <string>
#include <vector>

#include "MediaTypes.h"

// Registers the class object in the process (no DLL, nothing in the class registry) and lists the source
// in the video input device category under a friendly name, through the filter mapper; undoes both.
class CFrameSourceRegistration
{
public:
    CFrameSourceRegistration(const std::vector<SourceFormat>& formats, const wchar_t* pszFriendlyName);
    ~CFrameSourceRegistration();

    // The results of the two steps, for a test to report.
    HRESULT ClassObjectResult() const { return m_hrClass; }
    HRESULT CategoryResult() const { return m_hrCategory; }
    bool Ok() const { return SUCCEEDED(m_hrClass) && SUCCEEDED(m_hrCategory); }

private:
    CFrameSourceRegistration(const CFrameSourceRegistration&) = delete;
    CFrameSourceRegistration& operator=(const CFrameSourceRegistration&) = delete;

    std::wstring m_strName;
    DWORD m_dwCookie;
    HRESULT m_hrClass;
    HRESULT m_hrCategory;
};
