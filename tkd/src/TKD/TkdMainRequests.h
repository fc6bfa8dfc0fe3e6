#pragma once
// TKD::TkdMainRequests: the main window's handler of requests from other windows for the token
// codes: 8 refresh started, 9 token revoked, 10 token updated (the identity is read again). The
// request frameworks hang their waits on the hooks; every other code goes to the app shell's
// handler. install() makes it the window channel's request handler. One per UI context.
// Thread: its UI thread.
#include "TKD/TkdWindowChannel.h"

#include <functional>

namespace TKD {

class TkdMainRequests {
public:
    static constexpr int32_t kTokenRefreshStarted = 8;
    static constexpr int32_t kTokenRevoked = 9;
    static constexpr int32_t kTokenUpdated = 10;

    explicit TkdMainRequests(UiContext& ctx) : m_ctx(ctx) {}
    static TkdMainRequests& of(UiContext& ctx);

    void install();
    std::optional<QString> onIPCCall(int32_t code, const QString& text);

    // The callback requests' access-token wait: false on code 8, true on code 10, each just before
    // onRefreshStarted or onTokenUpdated.
    std::function<void(bool available)> onTokenAvailability;
    // Told on code 8, after the log line.
    std::function<void()> onRefreshStarted;
    // Told on code 10, after the identity is read again.
    std::function<void()> onTokenUpdated;
    // Code 9; without a hook the user session logs out.
    std::function<void()> onTokenRevoked;
    // Every other code.
    TkdWindowChannel::RequestHandler other;

private:
    UiContext& m_ctx;
};

} // namespace TKD
