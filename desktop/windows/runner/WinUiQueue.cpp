#include "WinUiQueue.h"

#include "TKE/Application.h"

void WinUiQueue::wakeUp()
{
    TKE::Application* app = TKE::Application::instance();
    if (!app) return;
    std::weak_ptr<WinChannel> channel = m_channel;
    app->postToMain([channel] {
        if (!TKE::Application::isRunning()) return;
        if (auto ch = channel.lock()) ch->wakeUp();
    });
}
