// CSonoveilVideo: the capture part of a media object over the configured fake video devices.
#pragma once

#include <functional>
#include "Sonoveil.h"

// The capture state is held only in m_bCapturing. A successful StartCapture sets it and Stop
// clears it, and the constructor's callback reports each change.
class CSonoveilVideo final : public ISonoveilVideo
{
public:
    // onState(true) when capture starts, onState(false) when it stops.
    explicit CSonoveilVideo(std::function<void(bool)> onState) : m_onState(std::move(onState)) {}

    // Only the device index and the picture size decide the result; the codec, rate, preset and
    // bitrate arguments are accepted and dropped.
    int StartCapture(int nDevice, int nCodec, int nEncodeMode, int nFrameRate, int nPresetB, int nPresetD,
                     int nPresetA, int nPresetC, int nMaxBitrate, int nWidth, int nHeight) override;
    // Only the latest value is kept; each call overwrites the one before.
    void OnDeviceEvent(uint8_t bValue) override { m_bLastEvent = bValue; }
    void ShowProperties(HWND) override {}
    // One input, index 0, which is the only index GetInputName accepts.
    int GetInputCount() override { return 1; }
    int GetInputName(int nIndex, char* pszBuffer, int nSize) override;
    void SelectInput(uint8_t bInput) override { m_bInput = bInput; }
    int GetSizeCount() override;
    int GetSize(int nIndex, int32_t* pnWidth, int32_t* pnHeight) override;
    void SetNetStatus(int, int, int) override {}
    void Stop() override;

    bool IsCapturing() const { return m_bCapturing; }

private:
    // This may be empty; StartCapture and Stop test it before calling it.
    std::function<void(bool)> m_onState;
    bool m_bCapturing = false;
    uint8_t m_bInput = 0;
    uint8_t m_bLastEvent = 0;
};
