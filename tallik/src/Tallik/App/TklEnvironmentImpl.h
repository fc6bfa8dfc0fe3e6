#pragma once
// Tallik::App::TklEnvironmentImpl: what the request library asks of window 1: its log lines go to
// the native log, and a request that found its access token invalid makes the client ask for a
// refresh (the new token comes back as request code 10). init fills the library's slots once
// (the environment's and TklUtilsImpl's); a second call keeps the first instances.
#include <QString>

namespace TKD {
class UiContext;
}

namespace Tallik::App {

class TklEnvironmentImpl {
public:
    explicit TklEnvironmentImpl(TKD::UiContext& ctx) : m_ctx(ctx) {}

    static void init(TKD::UiContext& ctx);
    // The window's instance once init ran, else null.
    static TklEnvironmentImpl* instance(TKD::UiContext& ctx);

    void debug(const QString& text);
    void info(const QString& text);
    void error(const QString& text);
    void requestAccessTokenRefresh();

private:
    TKD::UiContext& m_ctx;
};

} // namespace Tallik::App
