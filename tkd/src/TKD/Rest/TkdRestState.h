#pragma once
// TKD::Rest::TkdRestState: the live web requests of one window, every kind in one registry.
#include "TKD/FFIInstances.h"

namespace TKD {
class UiContext;
}

namespace TKD::Rest {

class TkdRESTRequest;

struct TkdRestState {
    explicit TkdRestState(UiContext&) {}
    FFIInstances<TkdRESTRequest> instances;
};

} // namespace TKD::Rest
