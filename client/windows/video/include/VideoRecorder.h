// IVideoRecorder: the local recorder of one video window: pictures in through the renderer's frame sink.
#pragma once

#include <windows.h>
#include "Sonoveil.h"

// The window hands every picture to the recorder through ISonoveilFrameSink (on an engine thread) while a
// recording runs. The recorder takes the engine's audio itself: SetAudioCallback on the primary media
// object (the one the engine's create returned for kind 0), never on the audio part of GetAudioEngine.
class IVideoRecorder : public ISonoveilFrameSink
{
public:
    // Starts a recording of pictures of that format into the folder (created when missing); TRUE when the
    // recording runs.
    virtual BOOL Start(const BITMAPINFOHEADER* pFormat, const char* pszFolder) = 0;
    // Ends the recording; nothing when none runs.
    virtual void Stop() = 0;
};
