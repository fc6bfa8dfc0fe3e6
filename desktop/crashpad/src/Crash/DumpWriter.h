#pragma once
// Crash::DumpWriter: writes the dump of a crashed process (Crash::DumpFormat) from its crash
// message, /proc (threads, maps, executable) and a window of the crashed thread's stack read with
// process_vm_readv. The process must be alive and let this one read it (PR_SET_PTRACER).
// Thread: any, one dump at a time.
#include "Crash/CrashMessage.h"

#include <string>
#include <sys/types.h>

namespace Crash {

class DumpWriter {
public:
    // Writes the dump to path (mode 0600); false with the reason in error.
    static bool write(pid_t pid, const CrashMessage& message, const std::string& path, std::string& error);
};

} // namespace Crash
