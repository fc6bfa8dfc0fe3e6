// The sign-in steps of the scenario: channels, the code request, the code from the service's
// control call, the verification and the identity it flushes, and the restart into the session.
#include "TKD/Driver/Scenario.h"

#include "TKD/UiContext.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>

namespace TKD::Driver {

namespace {

// Channel types of the sign-in requests.
constexpr int32_t kChannelSms = 1;

} // namespace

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
            void* cfg = config();
            Tkd& t = m_ctx.tkd;
            m_ctx.main.cfg_identity_setSubscriptionId(cfg, t.tmpStr1(QString::number(login.subscriptionId)));
            m_ctx.main.cfg_identity_setWSToken(cfg, t.tmpStr1(Tkd::str(login.wsToken)));
            m_ctx.main.cfg_identity_setAccessToken(cfg, t.tmpStr1(Tkd::str(login.accessToken)));
            m_ctx.main.cfg_identity_setRefreshToken(cfg, t.tmpStr1(Tkd::str(login.refreshToken)));
            m_ctx.main.cfg_identity_setTokenType(cfg, t.tmpStr1(Tkd::str(login.tokenType)));
            m_ctx.main.cfg_identity_setExpiresAt(
                m_config, static_cast<uint64_t>(QDateTime::currentSecsSinceEpoch()) + login.expiresIn);
            m_ctx.main.cfg_identity_flush(cfg);
            // Tokens never reach the trace: only whether they came.
            pass({{"subscriptionId", QString::number(login.subscriptionId)},
                  {"tokens", login.accessToken.len > 0 && login.refreshToken.len > 0 && login.wsToken.len > 0}});
        });
}

void Scenario::readIdentity()
{
    void* cfg = config();
    m_ctx.main.cfg_identity_refresh(cfg);
    const QString id = Tkd::str(m_ctx.main.cfg_identity_getSubscriptionId(cfg));
    if (id != QString::number(m_subscriptionId)) return fail("stored subscription " + id);
    pass({{"subscriptionId", id}, {"accessToken", !Tkd::str(m_ctx.main.cfg_identity_getAccessToken(cfg)).isEmpty()}});
}

void Scenario::restart()
{
    // The next start of the program runs the session steps.
    QFile marker(m_dir + "/restarted");
    if (!marker.open(QIODevice::WriteOnly)) return fail("no restart marker");
    marker.close();
    pass();
    m_done = true;
    m_ctx.main.restartApplication();
}

} // namespace TKD::Driver
