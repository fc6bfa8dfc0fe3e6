/*
 * Turns the three wake-up hooks of the queue into the same main-thread task.
 */
#include "TKD/UxQueue.h"

#include "TKE/Application.h"

namespace TKD {

UxQueue::UxQueue(UxChannel::Ptr channel) : m_channel(std::move(channel)) {}

UxQueue::~UxQueue() = default;

void UxQueue::postWakeUp()
{
    TKE::Application* app = TKE::Application::instance();
    if (!app) return;
    // The task holds a reference, so the queue outlives the wait; running and open are checked
    // when it runs.
    Ptr self(this);
    app->postToMain([self] {
        if (!TKE::Application::isRunning()) return;
        const UxChannel::Ptr& channel = self->m_channel;
        if (channel && channel->isOpen()) channel->wakeUp();
    });
}

} // namespace TKD
