// The capture library's static initialisation: the global log first, then the choice of the copy routine.
#include "lensgrab/Log.h"
#include "lensgrab/PictureRoutines.h"

namespace lensgrab
{

// File output without a file: every line is discarded until the library's init opens the log.
Log g_Log(Log::LOG_FILE, 1, NULL, 0);

namespace
{
struct CopyRoutineChooser
{
    CopyRoutineChooser() { SelectCopyRoutine(); }
} s_chooser;
} // namespace

} // namespace lensgrab
