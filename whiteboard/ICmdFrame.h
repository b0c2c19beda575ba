// ICmdFrame: what the whiteboard's command channel needs of the frame window.
#pragma once

#include <windows.h>

// The frame takes received record runs from the channel's record queue on its own timer; the channel
// only posts to its window and sets its uploading flag.
class ICmdFrame
{
public:
    virtual HWND GetFrameHwnd() = 0;
    virtual void SetUploading(BOOL bUploading) = 0;
    // TRUE: each accepted login also queues an empty run in the record queue, so that the frame clears its
    // boards where the login stands in the record stream (the replayed history follows it), not when the
    // posted login message happens to arrive.
    virtual BOOL TakesLoginMarkers() { return FALSE; }

protected:
    ~ICmdFrame() {}
};
