// ConfLayoutBlock: the 96-byte layout block of the main window, defined with the layout record it heads.
#pragma once

#include "ConfLayoutRecord.h"
