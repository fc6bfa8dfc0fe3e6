/*
 * Hands out one shared icon per key, made on the first request; dispose() destroys them all, even
 * while others still hold a pointer to one.
 */
#include "Tallik/Utils/AppIconsCache.h"

#include "TKD/UiContext.h"

namespace Tallik::Utils {

AppIconsCache::AppIconsCache(TKD::UiContext& ctx) : m_ctx(ctx)
{
    m_ctx.log.debug("AppIconsCache has been created");
}

AppIconsCache::~AppIconsCache()
{
    // An earlier explicit dispose() has already destroyed the icons.
    if (!m_disposed) dispose();
}

std::shared_ptr<AppIcon> AppIconsCache::getIcon(const QString& key)
{
    auto it = m_icons.find(key);
    if (it != m_icons.end()) return it->second;
    auto icon = AppIcon::make(m_ctx, key);
    m_icons.emplace(key, icon);
    return icon;
}

void AppIconsCache::dispose()
{
    m_disposed = true;
    for (auto& [key, icon] : m_icons) icon->_destroy();
    m_ctx.log.debug("AppIconsCache has been disposed");
}

} // namespace Tallik::Utils
