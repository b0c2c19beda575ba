// IWebShareHost: what the co-browsing frame and its pages need of the main window (roles, the co-browse flag,
// the conference's shared address).
#pragma once

#include <afxwin.h>

class IWebShareHost
{
public:
    // The own user leads the conference.
    virtual BOOL IsPresenter() = 0;
    // Logged in and the conference in free mode, or the own user the presenter or the chair.
    virtual BOOL IsOperator() = 0;
    virtual BOOL IsWebShareOn() = 0;
    // The shared address (or "stop") into the conference's co-browse parameter.
    virtual void SetWebShareUrl(const CString& strAddress) = 0;
    // Clears the conference's shared address (the presenter stopped its own page).
    virtual void ClearWebShareUrl() = 0;
    // The co-browse address the conference held at login (empty when none or refused).
    virtual CString GetLoginWebShareUrl() = 0;

protected:
    ~IWebShareHost() {}
};
