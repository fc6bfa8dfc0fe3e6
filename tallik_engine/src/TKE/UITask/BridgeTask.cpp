#include "TKE/UITask/BridgeTask.h"

namespace TKE::UITask {

void BridgeTask::post(Ptr task)
{
    UIQueue* queue = task->m_bridge->queue();
    const bool initial = task->initial();
    UIQueue::Task run = [task] { task->run(); };
    if (initial)
        queue->post(std::move(run));
    else
        queue->postSync(std::move(run));
}

void BridgeTask::run()
{
    if (m_bridge->isAlive())
        apply(*m_bridge);
    else
        bridgeGone();
}

} // namespace TKE::UITask
