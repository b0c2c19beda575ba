// A stream engine for the frame's tests that plays whatever it is given (SetFlumecastApi), and an answer of
// the open-file dialog with a path (empty: cancelled).
#pragma once

#include "FlumecastApi.h"
#include "ScopedModalHook.h"

extern const FlumecastApi kPlayingEngine;

ScopedModalHook::Fn ChooseFile(const char* pszPath);
