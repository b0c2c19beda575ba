// The switch program's arguments, built from a chair's 768-byte conference switch order.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <string>

// The five texts at offsets 64, 320, 512, 384 and 448 (each bounded to its field), after the process id, each
// quoted, as "\"<pid>\" \"t1\" \"t2\" \"t3\" \"t4\" \"t5\" ". False, *pstrArgs untouched, for another length
// or a text holding a quote or a control character or ending in a backslash (either would change how the
// program splits its arguments).
bool BuildSwitchArguments(const uint8_t* pOrder, size_t nLen, unsigned long dwProcessId, std::string* pstrArgs);
