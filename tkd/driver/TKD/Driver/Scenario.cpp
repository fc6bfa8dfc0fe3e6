/*
 * Drives a list of steps as a chain of scheduler callbacks: runNext starts a step under a
 * deadline, the step ends through pass or fail, and pass queues the next runNext. m_current is the
 * index of the running step and -1 between steps, and web completions are matched against it. Once
 * m_done is set, runNext, pass and fail do nothing. start has to come first, since it makes the
 * trace and the control link the steps use.
 */
#include "TKD/Driver/Scenario.h"

#include <dlfcn.h>

#include "TKD/UiContext.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdlib>

namespace TKD::Driver {

namespace {

// The UI never stops the native session (the shell does when the window closes); the driver ends
// its own before the window goes, so it looks the export up itself.
void stopSession(void* session)
{
    using Stop = decltype(&::tkd_us_stop);
    // The pointer type comes from the declaration, so the two cannot drift apart. If the symbol is
    // not found, nothing is called.
    if (auto stop = reinterpret_cast<Stop>(::dlsym(RTLD_DEFAULT, "tkd_us_stop"))) stop(session);
}

} // namespace


namespace {

// An empty variable counts as unset and gives the fallback too.
QString env(const char* name, const QString& fallback = {})
{
    const char* v = std::getenv(name);
    return v && *v ? QString::fromUtf8(v) : fallback;
}

} // namespace

Scenario::Scenario(UiContext& ctx) : m_ctx(ctx)
{
    m_dir = env("TK_DRIVER_DIR");
    m_phone = env("TK_DRIVER_PHONE", "+15550100");
    m_stepMs = env("TK_DRIVER_STEP_MS", "30000").toInt();
    // Text that is no number converts to 0, so "abc" and "-5" both end up as 30000, while "500"
    // stays 500.
    if (m_stepMs <= 0) m_stepMs = 30000;
    // The run after the restart starts the session from the stored identity.
    m_restarted = QFile::exists(m_dir + "/restarted");
    if (!m_restarted)
        m_steps = {
            {"channels", [this] { authChannels(); }},
            {"requestCode", [this] { requestCode(); }},
            {"verify", [this] { verifyCode(); }},
            {"identity", [this] { readIdentity(); }},
            {"restart", [this] { restart(); }},
        };
    else
        m_steps = {
            {"startDefaultSession", [this] { startDefaultSession(); }},
            {"mainPersona", [this] { mainPersona(); }},
            {"recentChats", [this] { recentChats(); }},
            {"wallet", [this] { walletChange(); }},
        };
}

Scenario::~Scenario()
{
    // The pending timer's callback holds this object, so it is cancelled first. m_session is null
    // if finish has run, which keeps the session from being stopped twice.
    if (m_deadline) m_ctx.scheduler().cancel(m_deadline);
    if (m_request) m_ctx.rest.destroy(m_request);
    if (m_session) stopSession(m_session);
    if (m_config) m_ctx.main.cfg_destroy(m_config);
}

const char* Scenario::currentName() const
{
    return m_current >= 0 ? m_steps[static_cast<size_t>(m_current)].name : "";
}

void* Scenario::config()
{
    tkd_cfg_Link none{};
    if (!m_config) m_config = m_ctx.main.cfg_create(m_ctx.channel.queue(), &none);
    return m_config;
}

bool Scenario::configured() { return !env("TK_DRIVER_DIR").isEmpty(); }

void Scenario::start()
{
    m_trace = std::make_unique<Trace>(m_dir + "/trace.jsonl");
    // The control link is given a reference to the trace, so the trace is made first.
    m_control = std::make_unique<ControlLink>(m_dir, *m_trace);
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
    // Armed before the step runs, because a step may pass within its own call and pass must find
    // the timer to cancel.
    m_deadline = m_ctx.scheduler().after(m_stepMs, [this] {
        // This timer has fired, so its id is cleared before fail would try to cancel it.
        m_deadline = 0;
        fail("timed out");
    });
    m_ctx.guard(m_steps[static_cast<size_t>(m_current)].name, m_steps[static_cast<size_t>(m_current)].run);
}

void Scenario::pass(QJsonObject fields)
{
    // A result that comes between two steps belongs to none and is dropped.
    if (m_done || m_current < 0) return;
    if (m_deadline) m_ctx.scheduler().cancel(m_deadline);
    m_deadline = 0;
    // Read before m_current is reset, after which the name would be "".
    fields["step"] = currentName();
    fields["ok"] = true;
    m_trace->write(fields);
    m_current = -1;
    // Queued rather than called, so steps that pass at once do not pile up on the stack.
    m_ctx.scheduler().after(0, [this] { runNext(); });
}

// Unlike pass, also works between steps, where the trace line names "run" instead of a step.
void Scenario::fail(const QString& reason)
{
    if (m_done) return;
    if (m_deadline) m_ctx.scheduler().cancel(m_deadline);
    m_deadline = 0;
    m_trace->write({{"step", m_current >= 0 ? currentName() : "run"}, {"ok", false}, {"error", reason}});
    finish();
}

void Scenario::finish()
{
    if (m_done) return;
    m_done = true;
    // The session ends before the window does.
    if (m_session) stopSession(m_session);
    m_session = m_client = m_persona = m_chats = nullptr;
    m_trace->write({{"step", "end"}});
    m_ctx.sendToHost("closeWindow");
}

void Scenario::__onRestCompleted(UiContext& ctx, int32_t refId)
{
    Scenario& self = ctx.single<Scenario>();
    // A completion from an earlier step carries another index and is ignored.
    if (refId != self.m_current || !self.m_request) return;
    void* request = self.m_request;
    // Both members are emptied before the completion runs, because it may call restRequest again
    // and fill them anew.
    std::function<void(void*)> then = std::move(self.m_then);
    self.m_request = nullptr;
    // Destroyed after the native side has left its callback.
    ctx.scheduler().after(0, [&ctx, request] { ctx.rest.destroy(request); });
    ctx.guard("request completion", [&] { then(request); });
}

void Scenario::restRequest(void* request, const std::function<void(void*)>& start, std::function<void(void*)> then)
{
    if (!request) return fail("request not made");
    // A failure has no callback here: the step's limit ends it.
    tkd_rest_Link link{};
    link.refId = m_current;
    link.onCompleted = m_ctx.callables.get<&Scenario::__onRestCompleted>();
    m_ctx.rest.setLink(request, &link);
    m_ctx.rest.setRefId(request, m_current);
    // Request and completion are stored before start, so a completion reported during start finds
    // them. There is one slot, so one web request is tracked at a time.
    m_request = request;
    m_then = std::move(then);
    start(request);
}

} // namespace TKD::Driver
