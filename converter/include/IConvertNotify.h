// IConvertNotify: how a conversion reports its progress and outcome to the converter's task channel.
#pragma once

class IConvertNotify
{
public:
    virtual ~IConvertNotify() {}
    virtual void OnStarted() = 0;
    virtual void OnDone() = 0;
    virtual void OnPageCount(int nPages) = 0;
    virtual void OnPageDone(int nPage) = 0;
    // The converter's notifier ends the process in these two.
    virtual void OnSuccess() = 0;
    virtual void OnFailed(int nCode) = 0;
    virtual void OnHide() = 0;
};
