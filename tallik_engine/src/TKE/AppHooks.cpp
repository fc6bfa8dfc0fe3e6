#include "TKE/AppHooks.h"

#include <atomic>

namespace TKE::Hooks {

namespace {
std::atomic<MediaSettings*> g_mediaSettings{nullptr};
}

MediaSettings* MediaSettings::instance() noexcept
{
    return g_mediaSettings.load(std::memory_order_acquire);
}

void MediaSettings::setInstance(MediaSettings* settings) noexcept
{
    g_mediaSettings.store(settings, std::memory_order_release);
}

} // namespace TKE::Hooks
