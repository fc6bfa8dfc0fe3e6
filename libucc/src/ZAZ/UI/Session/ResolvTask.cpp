/*
 * Gives resolver tasks their route from the network loop to a UI queue. The posted function holds
 * the task and the NetClient, and checks that the client is still there before it runs the step.
 */
#include "ZAZ/UI/Session/ResolvTask.h"

#include "Log/Log.h"
#include "ZAZ/UI/Session/AClient2.h"
#include "ZAZ/UI/Session/NetClient.h"
#include "ZAZ/UI/Session/Resolver.h"

#include <atomic>

namespace ZAZ::UI {

namespace {
// Atomic because the last reference to a task may be dropped on the network loop or on a UI
// thread.
std::atomic<uint32_t> g_liveTasks{0};
} // namespace

ResolvTask::ResolvTask(const char* taskName) noexcept : name(taskName)
{
    g_liveTasks.fetch_add(1);
}

ResolvTask::~ResolvTask()
{
    g_liveTasks.fetch_sub(1);
}

void ResolvTask::requestObjects(Resolver&) {}

void ResolvTask::refresh(Resolver& resolver)
{
    (void)isReady(resolver);
}

void ResolvTask::ui_exec(NetClient&, uint64_t)
{
    LOG_PNC("ResolvTask::ui_exec() - not implemented");
}

void ResolvTask::ui2_exec(NetClient&, uint64_t)
{
    LOG_PNC("ResolvTask::ui2_exec() - not implemented");
}

void ResolvTask::scheduleUI(NetClient& netClient, Resolver& resolver)
{
    Ptr self(this);
    NetClient::Ptr nc(&netClient);
    // The id is copied and the resolver is not captured, since the resolver belongs to the network
    // loop.
    uint64_t owner = resolver.ownerId();
    netClient.postToUI(0, [self, nc, owner] {
        if (nc->isAlive()) self->ui_exec(*nc, owner);
    });
}

void ResolvTask::onDropped() {}

void ResolvTask::scheduleUI2(NetClient& netClient, Resolver& resolver)
{
    AClient2* c2 = netClient.client2();
    if (!c2) return;
    Ptr self(this);
    NetClient::Ptr nc(&netClient);
    uint64_t owner = resolver.ownerId();
    uint32_t number = c2->id();
    netClient.postToUI(number, [self, nc, owner, number] {
        // The second client may have gone or been replaced since posting; its number tells, and
        // the step is then skipped.
        if (nc->findClient2(number).second) self->ui2_exec(*nc, owner);
    });
}

uint32_t ResolvTask::liveCount() noexcept
{
    return g_liveTasks.load();
}

} // namespace ZAZ::UI
