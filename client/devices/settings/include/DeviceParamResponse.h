// DeviceParamResponse: the 14065-byte answer to a request for another user's device settings (the own record
// and the device lists behind it), with its builder, its reader and the check of a record sent from outside.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <string>
#include <vector>

#include "DeviceParam.h"

enum
{
    DEVICE_RESPONSE_BYTES = 14065,
    RESP_VIDEO_NAMES_AT = 719,
    RESP_VIDEO_NAMES_WIDTH = 400,
    RESP_CODEC_NAMES_AT = 1119,
    RESP_CODEC_NAMES_WIDTH = 100,
    RESP_INPUTS_AT = 1219, // + 250 i
    RESP_INPUTS_WIDTH = 250,
    RESP_SIZES_AT = 9219, // + 128 i
    RESP_SIZES_WIDTH = 128,
    RESP_AUDIO_CAPTURE_AT = 13315,
    RESP_PLAYERS_AT = 13565,
    RESP_FORMATS_AT = 13815,
    RESP_AUDIO_WIDTH = 250,
    RESP_MAX_LIST = 16,         // input names and size texts kept per device
    RESP_INPUT_NAME_CHARS = 259, // longest input name kept
    RESP_SIZE_TEXT_CHARS = 35,  // longest size text kept
};

// One entry of the audio format list: the engine's id (its low byte travels) and the name.
struct AudioFormatEntry
{
    int nID;
    std::string strName;
};

// The device lists that travel with the record; inputs and sizes are per video device index.
struct DeviceParamLists
{
    std::vector<std::string> audioCapture;
    std::vector<std::string> players;
    std::vector<AudioFormatEntry> formats;
    std::vector<std::string> videoDevices;
    std::vector<std::string> codecs;
    std::vector<std::string> inputs[DEVICE_MAX_VIDEO];
    std::vector<std::string> sizes[DEVICE_MAX_VIDEO];
};

// Writes the names one after another, each with its NUL, into a zeroed field of nWidth bytes: an entry of
// length L goes in only while the bytes used plus L stay at most nWidth - 2; the first that does not fit
// ends the list.  Returns the number of entries written.
int PackNameList(uint8_t* pField, int nWidth, const std::vector<std::string>& names);

// Reads the entries of a field up to the first empty one, never past the field: an entry without its NUL
// inside the field is dropped.  At most nMax entries, each cut to nMaxChars characters.
std::vector<std::string> ReadNameList(const uint8_t* pField, int nWidth, size_t nMax = 1024,
                                      size_t nMaxChars = 1024);

// Builds the answer into pOut (DEVICE_RESPONSE_BYTES bytes, zeroed first): the record, then the lists;
// inputs and sizes under each named video device (at most 32), whatever the record's VideoCount.
void BuildDeviceParamResponse(const DeviceParam& param, const DeviceParamLists& lists, uint8_t* pOut);

// Reads an answer: FALSE (nothing written) for a missing payload or a length other than
// DEVICE_RESPONSE_BYTES.  The record's VideoCount and VideoSel are brought within their bounds, and each
// named video device (at most 32) gets its input and size lists (at most 16 entries each, cut to their widths).
bool ReadDeviceParamResponse(const uint8_t* pData, size_t nLen, DeviceParam* pParam, DeviceParamLists* pLists);

// A record from another program is used only when every field the own devices act on is in range (a list
// index may also say "nothing": 255, or 65535 in a two-byte field); nCameraModels bounds CameraType.
bool IsDeviceParamValid(const DeviceParam& param, int nCameraModels);
