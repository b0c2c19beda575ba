// IPageTransfer: what a whiteboard view asks of the download or upload of its board's page files.
#pragma once

class IPageTransfer
{
public:
    // Moves a page to the front of the transfer queue; pages outside the board are ignored.
    virtual void PrioritizePage(int nPage) = 0;
    // The view that owns a download is being destroyed: the transfer ends and frees itself.
    virtual void OnViewDestroyed() = 0;

protected:
    virtual ~IPageTransfer() {}
};
