/*
 * Queues downloads on a semaphore shared through the context and gives each holder a release for
 * its slot.
 */
#include "Tallik/ProfileCards/UgcDownloadSlots.h"

#include "TKD/UiContext.h"

#include <exception>
#include <memory>
#include <variant>

namespace Tallik::ProfileCards {

UgcDownloadSlots& UgcDownloadSlots::of(TKD::UiContext& ctx)
{
    return ctx.single<UgcDownloadSlots>();
}

void UgcDownloadSlots::acquire(std::function<void(Release)> work)
{
    m_downloadSemaphore.acquire()->then([this, work = std::move(work)](const std::monostate*, std::exception_ptr) {
        // Copies of the release share this flag, so a second call does not free a slot twice.
        auto released = std::make_shared<bool>(false);
        work([this, released] {
            if (*released) return;
            *released = true;
            m_downloadSemaphore.release();
        });
    });
}

} // namespace Tallik::ProfileCards
