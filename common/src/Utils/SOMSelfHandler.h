#pragma once
// Utils::SOMSelfHandler: the registry's first handler (priorities 0, 0). Its first create()
// hands the process-wide registry to a static owner so it lives until static destruction.
#include "Utils/SOM.h"

namespace Utils {

class SOMSelfHandler : public SOM::Handler {
public:
    SOMSelfHandler() noexcept : SOM::Handler(0, 0) {}
    void create() override;
    void destroy() override {}
};

} // namespace Utils
