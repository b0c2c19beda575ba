// Fakes of the device settings' tests: the state sink, and a camera factory whose controllers write their
// calls into the journal.
#pragma once

#include <string>
#include <vector>

#include "CameraCtrl.h"
#include "CameraCtrlFactory.h"
#include "DeviceStateSink.h"
#include "JournalText.h"

// Shared call log: the factory and every camera it creates append to the same vector, so a test
// can check the order of calls across creation, movement and destruction.
typedef std::vector<std::string> Journal;

// Holds the six arguments of one UpdateDevice call in argument order, widened from uint8_t to int
// so tests can compare them with plain integers.
struct UpdateCall
{
    int mask, audio, count, videoIndex, audioCount, audioIndex;
};

class FakeSink : public IDeviceStateSink
{
public:
    // Stores each call's bytes in argument order and always answers 1, so a caller sees every
    // update as accepted.
    int UpdateDevice(uint8_t a, uint8_t b, uint8_t c, uint8_t d, uint8_t e, uint8_t f) override
    {
        m_calls.push_back(UpdateCall{a, b, c, d, e, f});
        return 1;
    }
    std::vector<UpdateCall> m_calls;
};

class FakeCamera : public CCameraCtrl
{
public:
    // The journal must outlive the camera, because the destructor writes to it as well; the
    // creation entry carries model and address, e.g. "camera.Create(4,1)".
    FakeCamera(Journal* pJournal, int nModel, int nAddress) : m_pJournal(pJournal)
    {
        m_pJournal->push_back(JournalText("camera.Create(%d,%d)", nModel, nAddress));
    }
    ~FakeCamera() override { m_pJournal->push_back("camera.Destroy"); }
    void SetBaudRate(int n) override { m_pJournal->push_back(JournalText("camera.SetBaudRate(%d)", n)); }
    BOOL OpenPort(int n) override
    {
        m_pJournal->push_back(JournalText("camera.OpenPort(%d)", n));
        return TRUE;
    }
    // Closing the port leaves no journal entry, so an expected journal never lists it.
    void ClosePort() override {}
    BOOL PanLeft() override { return Log("camera.PanLeft"); }
    BOOL PanRight() override { return Log("camera.PanRight"); }
    BOOL TiltUp() override { return Log("camera.TiltUp"); }
    BOOL TiltDown() override { return Log("camera.TiltDown"); }
    BOOL ZoomWide() override { return Log("camera.ZoomWide"); }
    BOOL ZoomTele() override { return Log("camera.ZoomTele"); }
    void Stop() override { Log("camera.Stop"); }

private:
    // Every movement and Stop go through here and report success, so a caller never takes a
    // failure path.
    BOOL Log(const char* pszCall)
    {
        m_pJournal->push_back(pszCall);
        return TRUE;
    }
    Journal* m_pJournal;
};

class FakeFactory : public ICameraCtrlFactory
{
public:
    explicit FakeFactory(Journal* pJournal) : m_pJournal(pJournal) {}
    // The window argument is ignored and the byte address widens to int; the camera belongs to the
    // caller until it goes back through Destroy.
    CCameraCtrl* Create(int nModel, BYTE byAddress, CWnd*) override
    {
        return new FakeCamera(m_pJournal, nModel, byAddress);
    }
    // Clears the caller's pointer after deleting, so a second Destroy through the same pointer
    // deletes NULL and does nothing.
    void Destroy(CCameraCtrl** ppCtrl) override
    {
        delete *ppCtrl;
        *ppCtrl = NULL;
    }

private:
    Journal* m_pJournal;
};

