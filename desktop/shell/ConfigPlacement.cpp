/*
 * Maps window ids to the two rectangles of the placement section: 1 is main, 2 is conf; another id
 * loads as a null rectangle and saves nothing.
 */
#include "ConfigPlacement.h"

#include "TKD/PlacementSection.h"
#include "TKD/UxAppConfig.h"
#include "TKE/AppConfig.h"

namespace {

QRect toRect(const TKD::PlacementSection::Rect& r)
{
    return QRect(r.x, r.y, static_cast<int>(r.width), static_cast<int>(r.height));
}

} // namespace

QRect ConfigPlacement::load(uint32_t windowId)
{
    TKE::AppConfig* config = TKE::AppConfig::instance();
    if (!config) return QRect();
    TKD::PlacementSection s;
    config->loadSection(s);
    return windowId == 1 ? toRect(s.main) : windowId == 2 ? toRect(s.conf) : QRect();
}

void ConfigPlacement::save(uint32_t windowId, const QRect& rect)
{
    // load() needs only the base configuration, but the delayed saves belong to TKD::UxAppConfig,
    // hence the cast.
    auto* config = dynamic_cast<TKD::UxAppConfig*>(TKE::AppConfig::instance());
    // Negative sizes stop here: the casts below would turn -1 into 4294967295.
    if (!config || rect.width() < 0 || rect.height() < 0) return;
    const auto w = static_cast<uint32_t>(rect.width());
    const auto h = static_cast<uint32_t>(rect.height());
    // One write 10 s later for every change meanwhile; the other window's rectangle is kept.
    if (windowId == 1)
        config->saveMainPlacement(rect.x(), rect.y(), w, h);
    else if (windowId == 2)
        config->saveConfPlacement(rect.x(), rect.y(), w, h);
}
