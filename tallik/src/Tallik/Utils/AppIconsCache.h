#pragma once
// Tallik::Utils::AppIconsCache: the icons of one list of applications, by the key that names an
// application in the display-capture list; disposed with the list.
#include "Tallik/Utils/AppIcon.h"

#include <QString>

#include <map>
#include <memory>

namespace Tallik::Utils {

class AppIconsCache {
public:
    explicit AppIconsCache(TKD::UiContext& ctx);
    ~AppIconsCache();

    // The icon of key, made (and its loading started) on first use.
    std::shared_ptr<AppIcon> getIcon(const QString& key);
    // Destroys every icon; the cache is not used afterwards.
    void dispose();

private:
    TKD::UiContext& m_ctx;
    std::map<QString, std::shared_ptr<AppIcon>> m_icons;
    bool m_disposed = false;
};

} // namespace Tallik::Utils
