#pragma once
// Tallik::Login::LoginQRState: the requests of a QR sign-in, kept while the sign-in screen lives:
// the session create request and the pull that waits on the session. A pull that names the same
// session is followed at once by the next one; one that names another session starts over with
// a new session; one with a sign-in result ends the polling. Listeners hear every change once
// per turn of the UI loop (a zero-delay task). Thread: its UI thread.
#include "TKD/Lifetime.h"
#include "TKD/Rest/TkdRESTCreateQR.h"
#include "TKD/Rest/TkdRESTPullQR.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace TKD {
class UiContext;
}

namespace Tallik::Login {

class LoginQRState {
public:
    using Listener = std::function<void()>;
    using ListenerId = int;

    explicit LoginQRState(TKD::UiContext& ctx);
    ~LoginQRState();
    LoginQRState(const LoginQRState&) = delete;
    LoginQRState& operator=(const LoginQRState&) = delete;

    ListenerId addListener(Listener listener);
    void removeListener(ListenerId id);
    size_t listenerCount() const { return m_listeners.size(); }

    // Asks for a QR session unless a create request exists (pending, finished or failed).
    void initIfNeed();
    // Drops both requests and asks for a new session (a new code).
    void restart();
    // The code picture's address once the session exists: API base + "tallik/qr_auth_sessions/<id>/image".
    std::optional<QString> qrCodeImageURL() const;
    // Forgets the listeners and disposes both requests.
    void dispose();

    const std::shared_ptr<TKD::Rest::TkdRESTCreateQR>& createRequest() const { return m_create; }
    const std::shared_ptr<TKD::Rest::TkdRESTPullQR>& pullRequest() const { return m_pull; }
    bool updatePosted() const { return m_updatePosted; }

private:
    void postUpdate();
    void onQRSessionCreated();
    void onPulled();
    void disposeCreateRequest();
    void disposePullRequest();

    TKD::UiContext& m_ctx;
    std::map<ListenerId, Listener> m_listeners;
    ListenerId m_nextListener = 1;
    std::shared_ptr<TKD::Rest::TkdRESTCreateQR> m_create;
    std::shared_ptr<TKD::Rest::TkdRESTPullQR> m_pull;
    bool m_updatePosted = false;
    // Ends with the state, so a posted update never reaches a dead one.
    TKD::Lifetime m_lifetime;
};

} // namespace Tallik::Login
