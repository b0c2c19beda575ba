// SonoveilLog: one line per call of the stand-in engine, into the file SONOVEIL_LOG names (nothing without it).
#pragma once

void SonoveilLog(const char* pszFormat, ...);
