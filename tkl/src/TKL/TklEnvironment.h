#pragma once
// TKL::TklEnvironment: what the request library asks of the app: a token refresh through the
// communications client. The main window installs it; without it an invalid token is reported.
#include <functional>

namespace TKD {
class UiContext;
}

namespace TKL {

struct TklEnvironment {
    explicit TklEnvironment(TKD::UiContext&) {}
    std::function<void()> requestAccessTokenRefresh;
};

} // namespace TKL
