// Packing and reading the device settings answer, and the range check of a record sent from outside.
#include "DeviceParamResponse.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace
{
// Every format entry begins with exactly this many digits, which ReadFormats splits off again.
const int kFormatDigits = 3;
const int kLevelCount = 21; // entry 0 (unlimited) and at most 20 levels

// Each entry travels as the id's low byte in three zero-padded digits followed by the name: id 7
// with the name Mono becomes 007Mono.
void PackFormats(uint8_t* pField, const std::vector<AudioFormatEntry>& formats)
{
    std::vector<std::string> texts;
    for (const AudioFormatEntry& f : formats)
    {
        char szID[8];
        snprintf(szID, sizeof(szID), "%03d", f.nID & 0xFF);
        texts.push_back(szID + f.strName);
    }
    PackNameList(pField, RESP_AUDIO_WIDTH, texts);
}

std::vector<AudioFormatEntry> ReadFormats(const uint8_t* pField)
{
    std::vector<AudioFormatEntry> formats;
    // An entry shorter than three characters still yields one format: atoi reads whatever digits
    // are there and the name stays empty.
    for (const std::string& s : ReadNameList(pField, RESP_AUDIO_WIDTH))
    {
        const std::string strDigits = s.substr(0, kFormatDigits);
        AudioFormatEntry f;
        f.nID = atoi(strDigits.c_str());
        f.strName = s.size() > kFormatDigits ? s.substr(kFormatDigits) : std::string();
        formats.push_back(f);
    }
    return formats;
}

// True for an index below nLimit or for the marker nNothing: limit 4 with marker 255 accepts 0-3
// and 255 but rejects 4-254.
bool IndexOrNothing(unsigned nValue, unsigned nLimit, unsigned nNothing)
{
    return nValue < nLimit || nValue == nNothing;
}
} // namespace

int PackNameList(uint8_t* pField, int nWidth, const std::vector<std::string>& names)
{
    int nUsed = 0, nCount = 0;
    for (const std::string& s : names)
    {
        const int nLen = (int)s.size();
        // The bound keeps at least one zero byte after the last NUL in a zeroed field, so the
        // reader meets an empty entry there: width 10 takes abc (bytes 0-3) and defg (bytes 4-8),
        // and byte 9 stays zero.
        if (nUsed + nLen > nWidth - 2)
            break;
        // An empty name would end the list early: the list ends here as it would for the reader.
        if (nLen == 0)
            break;
        memcpy(pField + nUsed, s.data(), nLen);
        pField[nUsed + nLen] = 0;
        nUsed += nLen + 1;
        ++nCount;
    }
    return nCount;
}

std::vector<std::string> ReadNameList(const uint8_t* pField, int nWidth, size_t nMax, size_t nMaxChars)
{
    std::vector<std::string> names;
    int nPos = 0;
    while (nPos < nWidth && names.size() < nMax)
    {
        // The NUL is searched only in the bytes left in the field; an entry running to the field's
        // end has none and ends the list.
        const void* pEnd = memchr(pField + nPos, 0, nWidth - nPos);
        if (pEnd == NULL)
            break;
        const int nLen = (int)((const uint8_t*)pEnd - (pField + nPos));
        if (nLen == 0)
            break;
        names.push_back(std::string((const char*)pField + nPos, nLen < (int)nMaxChars ? nLen : nMaxChars));
        nPos += nLen + 1;
    }
    return names;
}

void BuildDeviceParamResponse(const DeviceParam& param, const DeviceParamLists& lists, uint8_t* pOut)
{
    // Zeroing is needed because PackNameList writes no end marker and relies on the zero bytes
    // after the last entry.
    memset(pOut, 0, DEVICE_RESPONSE_BYTES);
    // The packed record fills the first 719 bytes, exactly up to RESP_VIDEO_NAMES_AT.
    memcpy(pOut, &param, sizeof(param));
    PackNameList(pOut + RESP_AUDIO_CAPTURE_AT, RESP_AUDIO_WIDTH, lists.audioCapture);
    PackFormats(pOut + RESP_FORMATS_AT, lists.formats);
    PackNameList(pOut + RESP_PLAYERS_AT, RESP_AUDIO_WIDTH, lists.players);
    const int nNamed = PackNameList(pOut + RESP_VIDEO_NAMES_AT, RESP_VIDEO_NAMES_WIDTH, lists.videoDevices);
    PackNameList(pOut + RESP_CODEC_NAMES_AT, RESP_CODEC_NAMES_WIDTH, lists.codecs);
    // The lists go under the device they belong to, for every device named: VideoCount counts the started
    // devices, which a barred device shifts against the device numbers.
    const int nCount = nNamed < DEVICE_MAX_VIDEO ? nNamed : int(DEVICE_MAX_VIDEO);
    for (int i = 0; i < nCount; ++i)
    {
        PackNameList(pOut + RESP_INPUTS_AT + RESP_INPUTS_WIDTH * i, RESP_INPUTS_WIDTH, lists.inputs[i]);
        PackNameList(pOut + RESP_SIZES_AT + RESP_SIZES_WIDTH * i, RESP_SIZES_WIDTH, lists.sizes[i]);
    }
}

bool ReadDeviceParamResponse(const uint8_t* pData, size_t nLen, DeviceParam* pParam, DeviceParamLists* pLists)
{
    if (pData == NULL || nLen != DEVICE_RESPONSE_BYTES)
        return false;
    memcpy(pParam, pData, sizeof(*pParam));
    // The bytes come from another program, so VideoCount and VideoSel are bounded before the
    // caller uses the record.
    ClampDeviceParam(pParam);
    *pLists = DeviceParamLists();
    pLists->audioCapture = ReadNameList(pData + RESP_AUDIO_CAPTURE_AT, RESP_AUDIO_WIDTH);
    pLists->formats = ReadFormats(pData + RESP_FORMATS_AT);
    pLists->players = ReadNameList(pData + RESP_PLAYERS_AT, RESP_AUDIO_WIDTH);
    pLists->videoDevices = ReadNameList(pData + RESP_VIDEO_NAMES_AT, RESP_VIDEO_NAMES_WIDTH);
    pLists->codecs = ReadNameList(pData + RESP_CODEC_NAMES_AT, RESP_CODEC_NAMES_WIDTH);
    const int nNamed = (int)pLists->videoDevices.size();
    // The per-device lists follow the number of names read, not the record's VideoCount, the same
    // way BuildDeviceParamResponse wrote them.
    for (int i = 0; i < nNamed && i < DEVICE_MAX_VIDEO; ++i)
    {
        pLists->inputs[i] = ReadNameList(pData + RESP_INPUTS_AT + RESP_INPUTS_WIDTH * i, RESP_INPUTS_WIDTH,
                                         RESP_MAX_LIST, RESP_INPUT_NAME_CHARS);
        pLists->sizes[i] = ReadNameList(pData + RESP_SIZES_AT + RESP_SIZES_WIDTH * i, RESP_SIZES_WIDTH,
                                        RESP_MAX_LIST, RESP_SIZE_TEXT_CHARS);
    }
    return true;
}

bool IsDeviceParamValid(const DeviceParam& p, int nCameraModels)
{
    // VideoCount is checked first so the loop never reads past the 32 entries of Video; entries
    // beyond VideoCount are not checked.
    if (p.VideoCount > DEVICE_MAX_VIDEO || !IndexOrNothing(p.VideoSel, DEVICE_MAX_VIDEO, 255))
        return false;
    for (int i = 0; i < p.VideoCount; ++i)
    {
        const VideoConfig& v = p.Video[i];
        // CommAddr passes for 0-15, the 65535 marker or exactly 64; LevelSelect and MaxBitrate
        // index a table of 21 entries.
        if (v.Size >= VIDEO_SIZE_COUNT || !IndexOrNothing(v.EncodeMode, 2, 255) ||
            !IndexOrNothing(v.NetStatus, 4, 255) || v.LevelSelect >= kLevelCount ||
            !IndexOrNothing(v.MaxBitrate, kLevelCount, 65535) ||
            !(IndexOrNothing(v.CommAddr, 16, 65535) || v.CommAddr == 64))
            return false;
        // CameraType holds the model plus one, so nCameraModels itself is the highest value
        // allowed; -1 marks a field never set.
        if (v.CommPort < -1 || v.CommPort > 4 || v.CameraType < -1 || v.CameraType > nCameraModels)
            return false;
    }
    return true;
}
