#pragma once
// qv::SSE::QVCodecThread: the process-wide task thread "QVC" on which participant and
// whiteboard-host streams decode, draw and call their agents. Made on first use; the static-object
// manager stops it at the program's end.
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
