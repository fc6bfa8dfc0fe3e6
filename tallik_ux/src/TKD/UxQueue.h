#pragma once
// TKD::UxQueue: the UI queue of a window. The first post into an idle queue posts one task to the
// main thread that, while the application runs and the channel is open, wakes the window's UI;
// the UI then drains the queue on its own thread (tkd_runAll). A dropped wake-up leaves the queue
// busy: its tasks wait for the next drain (the UI drains once when it starts).
#include "TKD/UxChannel.h"
#include "TKE/UIQueue.h"

namespace TKD {

class UxQueue : public TKE::UIQueue {
public:
    using Ptr = RefObj::Ptr<UxQueue>;

    explicit UxQueue(UxChannel::Ptr channel);
    ~UxQueue() override;

    const UxChannel::Ptr& channel() const noexcept { return m_channel; }

protected:
    void wakeUpInit() override { postWakeUp(); }
    void wakeUp() override { postWakeUp(); }
    void wakeUpSync() override { postWakeUp(); }

private:
    void postWakeUp();

    UxChannel::Ptr m_channel;
};

} // namespace TKD
