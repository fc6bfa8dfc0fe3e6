#pragma once
// ConfigPlacement: window placement kept in the configuration's "placement" section; a change is
// written 10 seconds later (the configuration's placement delay), one write for the changes made
// meanwhile.
#include "WindowPlacement.h"

namespace TKE {
class AppConfig;
}

class ConfigPlacement : public WindowPlacement {
public:
    QRect load(uint32_t windowId) override;
    void save(uint32_t windowId, const QRect& rect) override;
};
