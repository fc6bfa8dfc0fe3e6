#pragma once
// TallikRest::HandlerApi and TallikRest::RestApi: the hook through which the main window asks
// for a token refresh, and the holder of a window's API families.
#include <functional>

namespace TKD {
class UiContext;
}

namespace TallikRest {

class HandlerApi {
public:
    // Set by the main window: asks the communications client for a token refresh.
    std::function<void()> refreshRequestHandler;

    // Request 10: the waiting executions go on with the stored token.
    void notifyAccessTokenRestored(TKD::UiContext& ctx);
};

class RestApi {
public:
    explicit RestApi(TKD::UiContext&) {}
    static RestApi& get(TKD::UiContext& ctx);

    HandlerApi handler;
};

} // namespace TallikRest
