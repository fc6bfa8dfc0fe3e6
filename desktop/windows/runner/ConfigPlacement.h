#pragma once
// ConfigPlacement: window placement kept in the configuration's "placement" section; a change is
// written 10 seconds later, one write for the changes made meanwhile.
#include "WindowPlacement.h"

namespace TKE { class AppConfig; }

class ConfigPlacement : public WindowPlacement {
public:
    static constexpr uint32_t kSaveDelaySeconds = 10;

    QRect load(uint32_t windowId) override;
    void save(uint32_t windowId, const QRect& rect) override;
};
