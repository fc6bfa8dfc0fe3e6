#pragma once
// TKL::TklEnvironment: what the request library asks of the app: a token refresh through the
// communications client and the sink of its log lines. The main window installs it; without it an
// invalid token is reported and the lines go to the window's log directly.
#include <QString>

#include <functional>

namespace TKD {
class UiContext;
}

namespace TKL {

struct TklEnvironment {
    explicit TklEnvironment(TKD::UiContext&) {}
    std::function<void()> requestAccessTokenRefresh;
    std::function<void(const QString&)> debug;
    std::function<void(const QString&)> info;
    std::function<void(const QString&)> error;
};

} // namespace TKL
