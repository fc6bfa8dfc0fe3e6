#include "TKE/UIQueue.h"

#include "ASIO/Timer.h"
#include "Log/Log.h"
#include "TKE/Application.h"
#include "TKE/EngineThread.h"

namespace TKE {

UIQueue::UIQueue()
{
    LOG_MA1("TKE::UIQueue[%p]::UIQueue()", static_cast<void*>(this));
}

UIQueue::~UIQueue()
{
    LOG_MA1("TKE::UIQueue[%p]::~UIQueue()", static_cast<void*>(this));
}

void UIQueue::post(Task task)
{
    if (m_fifo.append(std::move(task))) wakeUp();
}

void UIQueue::postInit(Task task)
{
    if (m_fifo.append(std::move(task))) wakeUpInit();
}

void UIQueue::postSync(Task task)
{
    if (m_fifo.append(std::move(task))) wakeUpSync();
}

void UIQueue::postDelayed(const Ptr& queue, uint32_t delayMs, Task task)
{
    EngineThread* engine = EngineThread::instance();
    if (!engine || !queue) return;
    ASIO::Timer::schedule(engine->ioContext(), delayMs, [queue, task = std::move(task)]() mutable {
        if (!Application::isRunning()) return;
        queue->post([task = std::move(task)]() {
            if (Application::isRunning()) task();
        });
    });
}

} // namespace TKE
