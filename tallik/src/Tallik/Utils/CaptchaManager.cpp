/*
 * Runs one captcha flow at a time: it starts a session with the service, opens the session's page
 * in the browser and polls until there is an answer, a failure or a cancel. A flow ends through
 * finish(), which clears its state before running the callback. Requests remember the generation
 * they were sent in, so late answers can be told from those of the current flow.
 */
#include "Tallik/Utils/CaptchaManager.h"

#include "TKD/UiContext.h"
#include "Tallik/Widgets/Dialogs/ProgressHold.h"
#include "TallikRest/AccessToken.h"
#include "TallikRest/RestApi.h"

namespace Tallik::Utils {

using TallikRest::AccessToken;
using TallikRest::Captcha::CaptchaSession;

namespace {

bool isWebAddress(const QString& url)
{
    // The address comes from the service and goes to the system's opener, so other schemes are
    // refused.
    return url.startsWith("https://", Qt::CaseInsensitive) || url.startsWith("http://", Qt::CaseInsensitive);
}

} // namespace

CaptchaManager::~CaptchaManager()
{
    if (m_timer) m_ctx.scheduler().cancel(*m_timer);
}

CaptchaManager& CaptchaManager::shared(TKD::UiContext& ctx)
{
    return ctx.single<CaptchaManager>();
}

bool CaptchaManager::passCaptchaWith(Callback callback)
{
    if (m_running) return false;
    m_running = true;
    ++m_generation;
    m_callback = std::move(callback);
    _initSession();
    return true;
}

void CaptchaManager::_initSession()
{
    m_progress = Widgets::ProgressHold::show(m_ctx, {"Complete captcha in web browser", [this] { cancel(); }, nullptr});
    const uint64_t gen = m_generation;
    TallikRest::RestApi::get(m_ctx)
        .captcha.startSession(AccessToken::fromAppConfig(m_ctx))
        ->then([this, gen](const std::optional<CaptchaSession>* s, std::exception_ptr) {
            if (gen != m_generation || !m_running) return; // the flow ended meanwhile
            m_session = s ? *s : std::nullopt;
            if (!m_session || !m_session->url || !isWebAddress(*m_session->url)) {
                finish(gen, std::nullopt, true);
                return;
            }
            // The native opener directly: the manager itself logs nothing.
            m_ctx.main.openUrl(m_ctx.tkd.tmpStr1(*m_session->url));
            m_timer = m_ctx.scheduler().every(kPollMs, [this] { poll(); });
        });
}

void CaptchaManager::poll()
{
    // Every tick asks, also while an earlier status request is still out.
    if (!m_session) return;
    ++m_pollsOut;
    const uint64_t gen = m_generation;
    TallikRest::RestApi::get(m_ctx)
        .captcha.getSessionStatus(AccessToken::fromAppConfig(m_ctx), m_session->id)
        ->then([this, gen](const std::optional<CaptchaSession>* s, std::exception_ptr) {
            if (gen != m_generation) return; // an answer of an ended flow
            // Counted only for the current flow: _tearDown() has set the count to 0, and a late
            // answer would take it below that.
            --m_pollsOut;
            if (!m_running) return;
            // A session without response data is not solved yet; nothing happens and the next tick
            // asks again.
            if (!s || !*s)
                finish(gen, std::nullopt, true);
            else if ((*s)->gRecaptchaResponseData)
                finish(gen, (*s)->gRecaptchaResponseData, false);
        });
}

void CaptchaManager::cancel()
{
    hideDialog();
    if (m_running) finish(m_generation, std::nullopt, false);
}

void CaptchaManager::finish(uint64_t gen, const std::optional<QString>& answer, bool failed)
{
    if (gen != m_generation || !m_running) return;
    // The flow is fully ended before the callback runs, so the callback may start a new one at
    // once.
    _tearDown();
    ++m_generation; // drops whatever of this flow is still out
    if (m_callback) {
        auto callback = m_callback; // kept: the next start replaces it
        callback(answer, failed);
    }
}

void CaptchaManager::_tearDown()
{
    m_running = false;
    m_session.reset();
    m_pollsOut = 0;
    if (m_timer) m_ctx.scheduler().cancel(*m_timer);
    m_timer.reset();
    hideDialog();
}

void CaptchaManager::hideDialog()
{
    if (m_progress) m_progress->hide();
    m_progress.reset();
}

} // namespace Tallik::Utils
