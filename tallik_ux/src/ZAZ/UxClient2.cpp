/*
 * Builds the conference window's client from a network client parked in g_pending by the main
 * client, and sends its tasks to that window's queue.
 */
#include "ZAZ/UxClient2.h"

#include "Log/Log.h"
#include "TKD/UxWindow.h"
#include "ZAZ/UxClientFactories.h"

#include <atomic>

namespace ZAZ {

namespace {
std::atomic<UI::NetClient*> g_pending{nullptr};
} // namespace

UxClient2::UxClient2(UI::NetClient* netClient, TKE::UIQueue::Ptr queue) : AClient2(netClient), m_queue(std::move(queue))
{}

UxClient2::~UxClient2()
{
    // Runs while m_queue still exists, since members are destroyed after this body.
    detachFromNetwork();
}

UI::BasePersona* UxClient2::createPersona(uint64_t uid)
{
    // The factory has first say; null from it falls back to the base model's persona.
    if (UI::BasePersona* persona = makePersona2(netClient(), uid, id())) return persona;
    return AClient2::createPersona(uid);
}

void UxClient2::postToUI(Callable fn)
{
    // Without a queue the task is dropped silently.
    if (m_queue) m_queue->post(std::move(fn));
}

UI::NetClient* UxClient2::pendingNetClient() noexcept
{
    return g_pending.load();
}

void UxClient2::setPendingNetClient(UI::NetClient* netClient) noexcept
{
    g_pending.store(netClient);
}

UxClient2* UxClient2::create()
{
    UI::NetClient* nc = pendingNetClient();
    if (!nc) {
        LOG_PNC("Fail create client2, netclient is NULL");
        return nullptr;
    }
    TKD::UxWindow::Ptr conference = TKD::UxWindow::find(2);
    auto* client = new UxClient2(nc, conference ? conference->queue() : nullptr);
    client->init();
    return client;
}

} // namespace ZAZ
