// The maker library stand-ins' call log: one line per call, appended to the file CAMERA_MAKER_LOG names.
#pragma once

void MakerLog(const char* pszFormat, ...);
