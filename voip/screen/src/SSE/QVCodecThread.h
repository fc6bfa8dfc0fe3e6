#pragma once
// qv::SSE::QVCodecThread: the process-wide task thread "QVC" on which participant and
// whiteboard-host streams decode, draw and call their agents. Made by the static-object manager
// at program start, or on first use in a process that does not run it.
#include "Qorvane/StdTaskThread.h"

namespace qv::SSE {

class QVCodecThread : public Qorvane::StdTaskThread {
public:
    QVCodecThread();
    ~QVCodecThread() override;

    // The started instance.
    static RefObj::Ptr<Qorvane::ATaskThread> get();
    static QVCodecThread* instance;
};

} // namespace qv::SSE
