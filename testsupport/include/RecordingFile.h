// A written conference recording read back (tests), raw or through the reader library: the description, the
// registered streams and the data records.
#pragma once

#include <stdint.h>
#include <windows.h>

#include <string>
#include <vector>

struct RecordingFile
{
    struct Stream
    {
        uint16_t wID;
        std::string strDesc; // up to its NUL
    };
    struct Record
    {
        uint16_t wStreamID;
        uint32_t dwFlags;
        uint32_t dwTime;
        std::string strPayload;
    };

    bool bRead = false;
    std::string strError; // why it could not be read
    std::string strHeader; // the raw header bytes (up to the header length)
    uint32_t dwLayoutVersion = 0;
    uint32_t dwConfID = 0;
    std::string strConfName;
    std::vector<Stream> streams;
    std::vector<Record> records; // in file order, index blocks left out

    // The records of one stream, in file order.
    std::vector<Record> Of(uint16_t wStreamID) const;
};

// Reads a finished recording (after the writer was closed).
RecordingFile ReadRecordingFile(const std::string& strPath);
// Reads it through Tapescan.dll (bound by ordinal, as the player does): the description, the streams the
// reader lists and the records in the order it delivers them (strHeader stays empty). The reader plays at the
// recording's own pace: a recording of n seconds takes n seconds, within the guard time.
RecordingFile ReadRecordingWithReader(const std::string& strPath, DWORD dwGuardMs = 30000);
