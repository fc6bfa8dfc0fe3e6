/*
 * Chains two requests and turns their progress into change notices. A successful create request
 * starts a pull for its session id, and the pull's answer either ends the chain, starts the next
 * pull or goes back through restart(). Failures are only announced through postUpdate(): no new
 * request follows until restart() is called. Listeners get no arguments and read the requests
 * through the accessors.
 */
#include "Tallik/Login/LoginQRState.h"

#include "TKD/UiContext.h"

#include <QUrl>

#include <vector>

namespace Tallik::Login {

using TKD::Rest::TkdRESTCreateQR;
using TKD::Rest::TkdRESTPullQR;
using TKD::Rest::TkdRESTRequest;

LoginQRState::LoginQRState(TKD::UiContext& ctx) : m_ctx(ctx) {}

LoginQRState::~LoginQRState()
{
    dispose();
}

LoginQRState::ListenerId LoginQRState::addListener(Listener listener)
{
    const ListenerId id = m_nextListener++;
    m_listeners.emplace(id, std::move(listener));
    return id;
}

void LoginQRState::removeListener(ListenerId id)
{
    m_listeners.erase(id);
}

void LoginQRState::initIfNeed()
{
    if (m_create) return;
    m_create = TkdRESTCreateQR::create(m_ctx);
    m_create->start([this](TkdRESTRequest&, const TKD::Rest::TkdRESTError&) { postUpdate(); },
                    [this](TkdRESTRequest&) { onQRSessionCreated(); });
    postUpdate();
}

void LoginQRState::restart()
{
    // initIfNeed() returns early while m_create is set, so the old request must go first or no new
    // session would be asked for.
    disposeCreateRequest();
    disposePullRequest();
    initIfNeed();
    postUpdate();
}

std::optional<QString> LoginQRState::qrCodeImageURL() const
{
    if (!m_create || !m_create->succeeded()) return std::nullopt;
    // The service's id stays one path segment, whatever it holds.
    const QString id = QString::fromLatin1(QUrl::toPercentEncoding(m_create->sessionId()));
    // An id of "a/b" gives ".../qr_auth_sessions/a%2Fb/image".
    return m_ctx.tkd.apiURL() + "tallik/qr_auth_sessions/" + id + "/image";
}

void LoginQRState::dispose()
{
    m_listeners.clear();
    disposeCreateRequest();
    disposePullRequest();
}

void LoginQRState::postUpdate()
{
    if (m_updatePosted) return;
    // Changes made before the task runs share it. The flag is cleared before the listeners run, so
    // a change made by a listener posts a new task.
    m_updatePosted = true;
    TKD::Lifetime::Token alive = m_lifetime.token();
    m_ctx.scheduler().after(0, [this, alive] {
        if (alive.expired()) return;
        m_updatePosted = false;
        // A listener may remove itself or others: each is looked up again before it runs.
        std::vector<ListenerId> ids;
        for (const auto& [id, fn] : m_listeners) ids.push_back(id);
        for (ListenerId id : ids) {
            if (alive.expired()) return;
            auto it = m_listeners.find(id);
            if (it == m_listeners.end()) continue;
            // Called through a copy, because a listener that removes itself would otherwise
            // destroy the function while it runs.
            const Listener fn = it->second;
            m_ctx.guard("LoginQRState listener", fn);
        }
    });
}

void LoginQRState::onQRSessionCreated()
{
    disposePullRequest();
    m_pull = TkdRESTPullQR::create(m_ctx);
    m_pull->start([this](TkdRESTRequest&, const TKD::Rest::TkdRESTError&) { postUpdate(); },
                  [this](TkdRESTRequest&) { onPulled(); }, m_create ? m_create->sessionId() : QString());
    postUpdate();
}

void LoginQRState::onPulled()
{
    if (m_pull && m_pull->loginInfo()) {
        postUpdate();
        return;
    }
    const QString session = m_create ? m_create->sessionId() : QString();
    if (m_pull && m_pull->sessionId() == session)
        onQRSessionCreated();
    else
        restart();
}

void LoginQRState::disposeCreateRequest()
{
    if (!m_create) return;
    m_create->dispose();
    m_create.reset();
}

void LoginQRState::disposePullRequest()
{
    if (!m_pull) return;
    m_pull->dispose();
    m_pull.reset();
}

} // namespace Tallik::Login
