#include "TKD/Driver/Scenario.h"

#include "TKD/UiContext.h"

#include <QDateTime>
#include <QJsonArray>
#include <QDir>

#include <cstdlib>

namespace TKD::Driver {

namespace {

QString env(const char* name, const QString& fallback = {})
{
    const char* v = std::getenv(name);
    return v && *v ? QString::fromUtf8(v) : fallback;
}

// Channel types of the sign-in requests.
constexpr int32_t kChannelSms = 1;

} // namespace

Scenario::Scenario(UiContext& ctx) : m_ctx(ctx)
{
    m_dir = env("TK_DRIVER_DIR");
    m_phone = env("TK_DRIVER_PHONE", "+15550100");
    m_stepMs = env("TK_DRIVER_STEP_MS", "30000").toInt();
    if (m_stepMs <= 0) m_stepMs = 30000;
    m_steps = {
        {"channels", [this] { authChannels(); }},
        {"requestCode", [this] { requestCode(); }},
        {"verify", [this] { verifyCode(); }},
        {"identity", [this] { readIdentity(); }},
    };
}

Scenario::~Scenario()
{
    if (m_deadline) m_ctx.scheduler().cancel(m_deadline);
    if (m_request) m_ctx.rest.destroy(m_request);
    if (m_config) m_ctx.main.cfg_destroy(m_config);
}

bool Scenario::configured() { return !env("TK_DRIVER_DIR").isEmpty(); }

void Scenario::start()
{
    m_trace = std::make_unique<Trace>(m_dir + "/trace.jsonl");
    m_control = std::make_unique<ControlLink>(m_dir, *m_trace);
    m_trace->write({{"step", "start"}, {"window", m_ctx.windowId()}});
    m_ctx.scheduler().after(0, [this] { runNext(); });
}

void Scenario::runNext()
{
    if (m_done) return;
    if (m_next >= m_steps.size()) return finish();
    m_current = static_cast<int32_t>(m_next++);
    m_deadline = m_ctx.scheduler().after(m_stepMs, [this] {
        m_deadline = 0;
        fail("timed out");
    });
    m_ctx.guard(m_steps[static_cast<size_t>(m_current)].name, m_steps[static_cast<size_t>(m_current)].run);
}

void Scenario::pass(QJsonObject fields)
{
    if (m_done || m_current < 0) return;
    if (m_deadline) m_ctx.scheduler().cancel(m_deadline);
    m_deadline = 0;
    fields["step"] = m_steps[static_cast<size_t>(m_current)].name;
    fields["ok"] = true;
    m_trace->write(fields);
    m_current = -1;
    m_ctx.scheduler().after(0, [this] { runNext(); });
}

void Scenario::fail(const QString& reason)
{
    if (m_done) return;
    if (m_deadline) m_ctx.scheduler().cancel(m_deadline);
    m_deadline = 0;
    const char* name = m_current >= 0 ? m_steps[static_cast<size_t>(m_current)].name : "run";
    m_trace->write({{"step", name}, {"ok", false}, {"error", reason}});
    finish();
}

void Scenario::finish()
{
    if (m_done) return;
    m_done = true;
    m_trace->write({{"step", "end"}});
    m_ctx.sendToHost("closeWindow");
}

void Scenario::__onRestCompleted(UiContext& ctx, int32_t refId)
{
    Scenario& self = ctx.single<Scenario>();
    if (refId != self.m_current || !self.m_request) return;
    void* request = self.m_request;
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
    m_request = request;
    m_then = std::move(then);
    start(request);
}

void Scenario::authChannels()
{
    restRequest(
        m_ctx.rest.gac_create(m_ctx.channel.queue()),
        [this](void* r) { m_ctx.rest.gac_start(r, m_ctx.tkd.tmpStr1("US")); },
        [this](void* r) {
            const tkd_rest_AuthChannelsInfo info = m_ctx.rest.gac_info(r);
            pass({{"channels", QJsonArray{info.channel0, info.channel1}},
                  {"captcha", QJsonArray{info.captchaChannel0, info.captchaChannel1}}});
        });
}

void Scenario::requestCode()
{
    restRequest(
        m_ctx.rest.rvc_create(m_ctx.channel.queue()),
        [this](void* r) {
            m_ctx.rest.rvc_start(r, kChannelSms, m_ctx.tkd.tmpStr1("US"), m_ctx.tkd.tmpStr2(m_phone),
                                 m_ctx.tkd.tmpStr3(QString()));
        },
        [this](void*) {
            // The code comes from the service's control call, never from the reply or a log.
            m_control->call("verificationCode", {{"phone", m_phone}}, [this](const QJsonObject& answer) {
                m_code = answer.value("code").toString();
                if (m_code.isEmpty()) return fail("no verification code");
                pass();
            });
        });
}

void Scenario::verifyCode()
{
    restRequest(
        m_ctx.rest.vcr_create(m_ctx.channel.queue()),
        [this](void* r) {
            m_ctx.rest.vcr_start(r, m_ctx.tkd.tmpStr1(QString()), m_ctx.tkd.tmpStr2(m_phone), m_ctx.tkd.tmpStr3(m_code));
        },
        [this](void* r) {
            const tkd_rest_LoginInfo login = m_ctx.rest.vcr_loginInfo(r);
            if (login.subscriptionId == 0) return fail("no subscription in the sign-in answer");
            m_subscriptionId = login.subscriptionId;
            // The identity in the order the session reads it, then flushed.
            tkd_cfg_Link none{};
            if (!m_config) m_config = m_ctx.main.cfg_create(m_ctx.channel.queue(), &none);
            Tkd& t = m_ctx.tkd;
            m_ctx.main.cfg_identity_setSubscriptionId(m_config, t.tmpStr1(QString::number(login.subscriptionId)));
            m_ctx.main.cfg_identity_setWSToken(m_config, t.tmpStr1(Tkd::str(login.wsToken)));
            m_ctx.main.cfg_identity_setAccessToken(m_config, t.tmpStr1(Tkd::str(login.accessToken)));
            m_ctx.main.cfg_identity_setRefreshToken(m_config, t.tmpStr1(Tkd::str(login.refreshToken)));
            m_ctx.main.cfg_identity_setTokenType(m_config, t.tmpStr1(Tkd::str(login.tokenType)));
            m_ctx.main.cfg_identity_setExpiresAt(
                m_config, static_cast<uint64_t>(QDateTime::currentSecsSinceEpoch()) + login.expiresIn);
            m_ctx.main.cfg_identity_flush(m_config);
            // Tokens never reach the trace: only whether they came.
            pass({{"subscriptionId", QString::number(login.subscriptionId)},
                  {"tokens", login.accessToken.len > 0 && login.refreshToken.len > 0 && login.wsToken.len > 0}});
        });
}

void Scenario::readIdentity()
{
    if (!m_config) return fail("no configuration");
    m_ctx.main.cfg_identity_refresh(m_config);
    const QString id = Tkd::str(m_ctx.main.cfg_identity_getSubscriptionId(m_config));
    if (id != QString::number(m_subscriptionId)) return fail("stored subscription " + id);
    pass({{"subscriptionId", id}, {"accessToken", !Tkd::str(m_ctx.main.cfg_identity_getAccessToken(m_config)).isEmpty()}});
}

} // namespace TKD::Driver
