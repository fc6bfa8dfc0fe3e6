#pragma once
// Qorvane::DCTaskThread: a task queue whose tasks run on the screen-capture thread, so that a
// desktop host encodes where the screen is grabbed. While no capture thread takes tasks (a
// headless process) they run on a fallback thread of the process instead, so sync never hangs.
#include "Qorvane/ATaskThread.h"

namespace Qorvane {

class DCTaskThread : public ATaskThread {
public:
    DCTaskThread();
    ~DCTaskThread() override;

protected:
    void wake() override;
};

} // namespace Qorvane
