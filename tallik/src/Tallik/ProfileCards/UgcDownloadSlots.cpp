#include "Tallik/ProfileCards/UgcDownloadSlots.h"

#include "TKD/UiContext.h"

#include <memory>

namespace Tallik::ProfileCards {

UgcDownloadSlots& UgcDownloadSlots::of(TKD::UiContext& ctx)
{
    return ctx.single<UgcDownloadSlots>();
}

void UgcDownloadSlots::acquire(std::function<void(Release)> work)
{
    if (m_running < kLimit)
        start(std::move(work));
    else
        m_waiting.push_back(std::move(work));
}

void UgcDownloadSlots::start(std::function<void(Release)> work)
{
    ++m_running;
    auto released = std::make_shared<bool>(false);
    work([this, released] {
        if (*released) return;
        *released = true;
        --m_running;
        if (!m_waiting.empty() && m_running < kLimit) {
            auto next = std::move(m_waiting.front());
            m_waiting.pop_front();
            start(std::move(next));
        }
    });
}

} // namespace Tallik::ProfileCards
