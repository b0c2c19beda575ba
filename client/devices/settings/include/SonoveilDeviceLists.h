// CSonoveilDeviceLists: the device and format lists of a loaded Sonoveil library, through its exports by
// ordinal; a missing export reads as an empty list.
#pragma once

#include <windows.h>

#include "MediaDeviceLists.h"
#include "Sonoveil.h"

// Every list getter forwards to one export pointer held below, through the helpers Count and Name,
// so the interface methods add no logic of their own.
class CSonoveilDeviceLists : public IMediaDeviceLists
{
public:
    // hSonoveil: the loaded library (kept loaded by the caller), or NULL for empty lists.
    explicit CSonoveilDeviceLists(HMODULE hSonoveil);

    // Count calls the export only when its pointer is set; with a NULL pointer the caller gets 0
    // capture devices.
    int GetAudioCaptureCount() override { return Count(m_pfnAudioCaptureCount); }
    int GetAudioCaptureName(int nIndex, char* pszBuffer, int nSize) override
    {
        return Name(m_pfnAudioCaptureName, nIndex, pszBuffer, nSize);
    }
    int GetAudioFormatCount() override { return Count(m_pfnAudioFormatCount); }
    int GetAudioFormat(int nIndex, int* pnFormatID, char* pszBuffer, int nSize) override;
    int GetAudioPlayerCount() override { return Count(m_pfnAudioPlayerCount); }
    int GetAudioPlayerName(int nIndex, char* pszBuffer, int nSize) override
    {
        return Name(m_pfnAudioPlayerName, nIndex, pszBuffer, nSize);
    }
    int GetVideoCodecCount() override { return Count(m_pfnVideoCodecCount); }
    int GetVideoCodecName(int nIndex, char* pszBuffer, int nSize) override
    {
        return Name(m_pfnVideoCodecName, nIndex, pszBuffer, nSize);
    }
    int GetVideoDeviceCount() override { return Count(m_pfnVideoDeviceCount); }
    int GetVideoDeviceName(int nIndex, char* pszBuffer, int nSize) override
    {
        return Name(m_pfnVideoDeviceName, nIndex, pszBuffer, nSize);
    }

private:
    // Returns 0 for a NULL export, which is how a library without a count export reads as an empty
    // list.
    static int Count(PFN_SonoveilGetCount pfn) { return pfn ? pfn() : 0; }
    // One helper serves the four name getters: the export to call comes in as the first argument,
    // so the lists differ only in which stored pointer they pass.
    static int Name(PFN_SonoveilGetName pfn, int nIndex, char* pszBuffer, int nSize);

    // One pointer per export, paired per list: the count pointers feed Count, the name pointers
    // feed Name, and m_pfnAudioFormat backs GetAudioFormat.
    PFN_SonoveilGetCount m_pfnAudioCaptureCount;
    PFN_SonoveilGetName m_pfnAudioCaptureName;
    PFN_SonoveilGetCount m_pfnAudioFormatCount;
    PFN_SonoveilGetAudioFormat m_pfnAudioFormat;
    PFN_SonoveilGetCount m_pfnAudioPlayerCount;
    PFN_SonoveilGetName m_pfnAudioPlayerName;
    PFN_SonoveilGetCount m_pfnVideoCodecCount;
    PFN_SonoveilGetName m_pfnVideoCodecName;
    PFN_SonoveilGetCount m_pfnVideoDeviceCount;
    PFN_SonoveilGetName m_pfnVideoDeviceName;
};
