#pragma once
// TKL::Ivr::IvrWidget: the editor's record of one call flow: its widget id and its document.
#include "TKL/Ivr/IvrRootConfig.h"

#include <cstdint>

namespace TKL::Ivr {

struct IvrWidget {
    int64_t widgetId = 0;
    IvrRootConfig config;
};

} // namespace TKL::Ivr
