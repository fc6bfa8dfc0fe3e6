#pragma once
// qv::SSE::QVCodecThread: the process-wide task thread "QVC" on which participant and
// whiteboard-host streams decode, draw and call their agents. The static-object manager makes and
// starts it at the program's start (priority 75) and stops it at the end; a process without that
// start makes it on first use.
#include "Qorvane/StdTaskThread.h"
#include "Utils/Mutex.h"

namespace qv::SSE {

class QVCodecThread : public Qorvane::StdTaskThread {
public:
    QVCodecThread();
    ~QVCodecThread() override;

    // The started instance (made now when there is none).
    static RefObj::Ptr<Qorvane::ATaskThread> get() TK_EXCLUDES(s_lock);
    // The instance, or null; makes nothing.
    static RefObj::Ptr<Qorvane::ATaskThread> current() TK_EXCLUDES(s_lock);
    // Stops the instance and lets it go (the program's end); the next get() makes another.
    static void stopInstance() TK_EXCLUDES(s_lock);

private:
    static Utils::Mutex s_lock;
    static QVCodecThread* instance TK_GUARDED_BY(s_lock);
};

} // namespace qv::SSE
