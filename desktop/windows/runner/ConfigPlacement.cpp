#include "ConfigPlacement.h"

#include "PlacementSection.h"
#include "TKE/AppConfig.h"

QRect ConfigPlacement::load(uint32_t windowId)
{
    TKE::AppConfig* config = TKE::AppConfig::instance();
    if (!config) return QRect();
    PlacementSection s;
    config->loadSection(s);
    return windowId == 1 ? s.main : windowId == 2 ? s.conf : QRect();
}

void ConfigPlacement::save(uint32_t windowId, const QRect& rect)
{
    TKE::AppConfig* config = TKE::AppConfig::instance();
    if (!config || (windowId != 1 && windowId != 2)) return;
    // The other window's rectangle is kept.
    PlacementSection s;
    config->loadSection(s);
    (windowId == 1 ? s.main : s.conf) = rect;
    config->saveSection(s, kSaveDelaySeconds);
}
