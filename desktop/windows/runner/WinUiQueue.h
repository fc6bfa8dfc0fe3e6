#pragma once
// WinUiQueue: the UI queue of a window: the first post into an idle queue posts a main-thread
// task that sends "wakeUpQueue" on the window's channel, when the application runs and the
// channel is open. Thread: posts from any thread; the channel on the GUI thread.
#include "TKE/UIQueue.h"
#include "WinChannel.h"

#include <memory>

class WinUiQueue : public TKE::UIQueue {
public:
    explicit WinUiQueue(std::shared_ptr<WinChannel> channel) : m_channel(std::move(channel)) {}

    const std::shared_ptr<WinChannel>& channel() const { return m_channel; }

protected:
    void wakeUpInit() override { wakeUp(); }
    void wakeUp() override;
    void wakeUpSync() override { wakeUp(); }

private:
    std::shared_ptr<WinChannel> m_channel;
};
