/*
 * Picks a list of named steps by the marker files in the run folder and drives it on the
 * scheduler. runNext starts a step under a time limit; the step ends in pass, which queues the
 * next one, or in fail, which goes to finish. m_current is the running step's index and -1 between
 * steps, so late events and web completions are checked against it. finish takes down listeners,
 * models and the native session through release, writes the end line and asks the host to close
 * the window.
 */
#include "TKD/Driver/Scenario.h"

#include "TKD/TkdDeviceSessionList.h"
#include "TKD/TkdMainRequests.h"
#include "TKD/TkdUserSession.h"
#include "TKD/TkdWallet.h"
#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazChat.h"
#include "TKD/Zaz/ZazChatsList.h"
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazContactsFilter.h"
#include "TKD/Zaz/ZazContactsList.h"
#include "TKD/Zaz/ZazPersona.h"
#include "TKD/Zaz/ZazSearchRequest.h"
#include "TKD/Zaz/ZazPhoneNumberManager.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdlib>
#include <dlfcn.h>

namespace TKD::Driver {

namespace {

// The UI never stops the native session (the shell does when the window closes); the driver ends
// its own before the window goes, so it looks the export up itself.
void stopSession(tkd_us* session)
{
    using Stop = decltype(&::tkd_us_stop);
    // dlsym gives null when no loaded library exports the name; the session is then left running.
    if (auto stop = reinterpret_cast<Stop>(::dlsym(RTLD_DEFAULT, "tkd_us_stop"))) stop(session);
}

QString env(const char* name, const QString& fallback = {})
{
    const char* v = std::getenv(name);
    // A variable that is set but empty counts as unset and gives the fallback.
    return v && *v ? QString::fromUtf8(v) : fallback;
}

} // namespace

Scenario::Scenario(UiContext& ctx) : m_ctx(ctx)
{
    m_dir = env("TK_DRIVER_DIR");
    m_phone = env("TK_DRIVER_PHONE", "+15550100");
    m_link = env("TK_DRIVER_LINK", "https://localhost/");
    m_stepMs = env("TK_DRIVER_STEP_MS", "30000").toInt();
    // toInt gives 0 for text that is not a number, so "abc", "0" and "-5" all end up as 30000 ms.
    if (m_stepMs <= 0) m_stepMs = 30000;
    m_client2WaitMs = env("TK_DRIVER_CLIENT2_MS", "5000").toInt();
    // The run after the restart starts the session from the stored identity; window 2 serves
    // window 1's asks.
    m_restarted = QFile::exists(m_dir + "/restarted");
    if (m_ctx.windowId() != 1) return;
    // The logout marker is looked at first, so it decides the steps even when the restarted file
    // is there too.
    if (QFile::exists(m_dir + "/" + kLoggedOutMarker))
        m_steps = {{"logout", [this] { afterLogout(); }}};
    else if (!m_restarted)
        m_steps = {
            {"channels", [this] { authChannels(); }}, {"requestCode", [this] { requestCode(); }},
            {"verify", [this] { verifyCode(); }},     {"identity", [this] { readIdentity(); }},
            {"restart", [this] { restart(); }},
        };
    else
        m_steps = {
            {"startDefaultSession", [this] { startDefaultSession(); }},
            {"mainPersona", [this] { mainPersona(); }},
            {"recentChats", [this] { recentChats(); }},
            {"wallet", [this] { walletChange(); }},
            {"sendText", [this] { sendText(); }},
            {"sendImage", [this] { sendImage(); }},
            {"edit", [this] { editText(); }},
            {"react", [this] { react(); }},
            {"search", [this] { search(); }},
            {"injectedKinds", [this] { injectedKinds(); }},
            {"contacts", [this] { contacts(); }},
            {"filter", [this] { contactsFilter(); }},
            {"favourite", [this] { favourite(); }},
            {"numbers", [this] { numbers(); }},
            {"expiredToken", [this] { expiredToken(); }},
            {"secondWindow", [this] { secondWindow(); }},
            {"logout", [this] { logout(); }},
        };
}

Scenario::~Scenario()
{
    // The deadline's callback captures this, so it must not outlive the run.
    if (m_deadline) m_ctx.scheduler().cancel(m_deadline);
    if (m_request) m_ctx.rest.destroy(m_request);
    release();
    if (m_config) m_ctx.main.cfg_destroy(m_config);
}

// Runs from finish and again from the destructor. The pointers and flags it tests are reset on the
// way, so the second pass finds nothing left to remove, destroy or stop. m_config is not touched
// here, only in the destructor.
void Scenario::release()
{
    if (m_searchModel) {
        m_searchModel->removeListener(m_searchListener);
        m_searchModel->destroy();
    }
    m_searchModel = nullptr;
    if (m_filterModel) {
        m_filterModel->removeListener(m_filterListener);
        m_filterModel->destroy();
    }
    if (m_contactsList) m_contactsList->removeListener(m_contactsListener);
    if (m_client2Filter) {
        m_client2Filter->removeListener(m_client2Listener);
        m_client2Filter->destroy();
    }
    m_filterModel = m_client2Filter = nullptr;
    m_contactsList = m_client2Contacts = nullptr;
    for (tkd_zaz_msg* m : m_kept) m_ctx.zaz.msg_release(m);
    m_kept.clear();
    if (m_listening)
        if (Zaz::ZazClient* client = Zaz::ZazClient::single(m_ctx)) client->delListener(&m_watch);
    m_listening = false;
    if (m_chatsList) m_chatsList->delListener(&m_watch);
    if (m_chatModel) m_chatModel->delListener(&m_watch);
    if (m_walletListener) TkdWallet::instance(m_ctx).removeListener(m_walletListener);
    if (m_devicesListener)
        if (TkdUserSession* session = TkdUserSession::current(m_ctx))
            if (session->deviceSessions()) session->deviceSessions()->removeListener(m_devicesListener);
    if (m_pnmListener)
        if (Zaz::ZazClient* client = Zaz::ZazClient::single(m_ctx))
            if (client->pnm()) client->pnm()->removeListener(m_pnmListener);
    m_pnmListener = nullptr;
    m_walletListener = nullptr;
    m_devicesListener = nullptr;
    m_chatModel = nullptr;
    m_chatsList = nullptr;
    m_mainPersona = nullptr;
    // Stopped only after the listeners are off and the kept messages released, as those calls
    // still work on the session's objects. The raw pointers below are just cleared, not released.
    if (m_session) stopSession(m_session);
    m_search = nullptr;
    m_filter = nullptr;
    m_contacts = nullptr;
    m_session = nullptr;
    m_client = nullptr;
    m_persona = nullptr;
    m_chats = nullptr;
    m_chat = nullptr;
    m_sent = m_image = nullptr;
}

const char* Scenario::currentName() const
{
    // Between steps the name is empty, so an event handler that compares it with its step's name
    // does nothing then.
    return m_current >= 0 ? m_steps[static_cast<size_t>(m_current)].name : "";
}

tkd_cfg* Scenario::config()
{
    tkd_cfg_Link none{};
    if (!m_config) m_config = m_ctx.main.cfg_create(m_ctx.channel.queue(), &none);
    return m_config;
}

bool Scenario::configured()
{
    return !env("TK_DRIVER_DIR").isEmpty();
}

void Scenario::start()
{
    m_trace = std::make_unique<Trace>(m_dir + "/trace.jsonl");
    m_control = std::make_unique<ControlLink>(m_dir, *m_trace);
    if (m_ctx.windowId() != 1) return serveSecondWindow();
    // Window 1's requests reach the main window's handler; the run hears the token codes from its
    // hooks and serves its own codes there.
    TkdMainRequests& requests = TkdMainRequests::of(m_ctx);
    // Wraps a hook that is already installed: the code is recorded, the earlier hook runs, and
    // only then is the waiting check tried, so it sees what that hook changed.
    auto heard = [this](int32_t code, std::function<void()> next) {
        return [this, code, next] {
            m_windowRequests.push_back(code);
            if (next) next();
            recheck();
        };
    };
    requests.onRefreshStarted = heard(TkdMainRequests::kTokenRefreshStarted, requests.onRefreshStarted);
    requests.onTokenUpdated = heard(TkdMainRequests::kTokenUpdated, requests.onTokenUpdated);
    // The driver's own codes are answered here; other codes go to the handler that was there
    // before, or get no answer if there was none.
    requests.other = [this, next = requests.other](int32_t code, const QString& text) -> std::optional<QString> {
        if (isDriverRequest(code)) return onDriverRequest(code, text);
        return next ? next(code, text) : std::nullopt;
    };
    requests.install();
    m_trace->write({{"step", "start"},
                    {"window", m_ctx.windowId()},
                    {"pid", static_cast<qint64>(QCoreApplication::applicationPid())},
                    {"restarted", m_restarted}});
    m_ctx.scheduler().after(0, [this] { runNext(); });
}

void Scenario::runNext()
{
    if (m_done) return;
    if (m_next >= m_steps.size()) return finish();
    m_current = static_cast<int32_t>(m_next++);
    // Set before the step runs, because a step may pass or fail before it returns, and that must
    // find the deadline to cancel it.
    m_deadline = m_ctx.scheduler().after(m_stepMs, [this] {
        // The timer has already fired, so its id is cleared to keep fail from cancelling it.
        m_deadline = 0;
        fail("timed out");
    });
    m_ctx.guard(m_steps[static_cast<size_t>(m_current)].name, m_steps[static_cast<size_t>(m_current)].run);
}

void Scenario::pass(QJsonObject fields)
{
    // A second pass for the same step finds m_current at -1 and is dropped, so no step is reported
    // or advanced twice.
    if (m_done || m_current < 0) return;
    if (m_deadline) m_ctx.scheduler().cancel(m_deadline);
    m_deadline = 0;
    m_check = nullptr;
    fields["step"] = currentName();
    fields["ok"] = true;
    m_trace->write(fields);
    m_current = -1;
    // The next step starts from the scheduler, after the callback that called pass has returned.
    m_ctx.scheduler().after(0, [this] { runNext(); });
}

void Scenario::fail(const QString& reason)
{
    // Ends the whole run: later steps are not started. With no step running, the trace line is
    // named "run".
    if (m_done) return;
    if (m_deadline) m_ctx.scheduler().cancel(m_deadline);
    m_deadline = 0;
    m_check = nullptr;
    m_trace->write({{"step", m_current >= 0 ? currentName() : "run"}, {"ok", false}, {"error", reason}});
    finish();
}

void Scenario::finish()
{
    if (m_done) return;
    // Set before release, so that anything heard during the teardown can no longer pass, fail or
    // start a step.
    m_done = true;
    // The session ends before the window does.
    release();
    m_trace->write({{"step", "end"}});
    m_ctx.sendToHost("closeWindow");
}

void Scenario::__onRestCompleted(UiContext& ctx, int32_t refId)
{
    Scenario& self = ctx.single<Scenario>();
    // The reference id is the index of the step that made the request. If step 1 made it and step
    // 2 is running, 1 != 2 and the completion is ignored.
    if (refId != self.m_current || !self.m_request) return;
    tkd_rest* request = self.m_request;
    std::function<void(tkd_rest*)> then = std::move(self.m_then);
    // Both members are emptied before the continuation runs, so it can start a follow-up request
    // through restRequest without having it overwritten. The request stays valid while the
    // continuation runs, which must not keep the pointer afterwards.
    self.m_request = nullptr;
    // Destroyed after the native side has left its callback.
    ctx.scheduler().after(0, [&ctx, request] { ctx.rest.destroy(request); });
    ctx.guard("request completion", [&] { then(request); });
}

void Scenario::restRequest(tkd_rest* request, const std::function<void(tkd_rest*)>& start,
                           std::function<void(tkd_rest*)> then)
{
    if (!request) return fail("request not made");
    // A failure has no callback here: the step's limit ends it.
    tkd_rest_Link link{};
    link.refId = m_current;
    link.onCompleted = m_ctx.callables.get<&Scenario::__onRestCompleted>();
    m_ctx.rest.setLink(request, &link);
    m_ctx.rest.setRefId(request, m_current);
    // Stored before start, so a completion that arrives during start finds its request and
    // continuation. There is one slot for each, so a step makes its requests one after another.
    m_request = request;
    m_then = std::move(then);
    start(request);
}

} // namespace TKD::Driver
