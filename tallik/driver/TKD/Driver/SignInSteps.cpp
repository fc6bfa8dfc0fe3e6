// The sign-in steps of the scenario, through the sign-in request models and the configuration
// model: channels, the code request, the code from the service's control call, the verification
// and the identity it flushes, and the restart into the session.
#include "TKD/Driver/Scenario.h"

#include "TKD/Rest/TkdRESTGetAuthChannels.h"
#include "TKD/Rest/TkdRESTRequestVerificationCode.h"
#include "TKD/Rest/TkdRESTVerifyCodeRequest.h"
#include "TKD/TkdAppConfig.h"
#include "TKD/UiContext.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>

namespace TKD::Driver {

namespace {

// Channel types of the sign-in requests.
constexpr int32_t kChannelSms = 1;

// The failure's text for the trace.
QString failure(const Rest::TkdRESTError& e)
{
    return QString("request failed: %1 %2").arg(e.type).arg(e.code);
}

} // namespace

void Scenario::authChannels()
{
    auto request = Rest::TkdRESTGetAuthChannels::create(m_ctx);
    m_signIn = request;
    request->start(
        "US", [this](Rest::TkdRESTRequest&, const Rest::TkdRESTError& e) { fail(failure(e)); },
        [this](Rest::TkdRESTRequest&, const Rest::TkdAuthChannelInfo& info) {
            QJsonArray channels, captcha;
            for (int32_t c : info.channels) channels.append(c);
            for (int32_t c : info.captchaChannels) captcha.append(c);
            pass({{"channels", channels}, {"captcha", captcha}});
        });
}

void Scenario::requestCode()
{
    auto request = Rest::TkdRESTRequestVerificationCode::create(m_ctx, kChannelSms, false);
    m_signIn = request;
    request->start(
        QString(), "US", m_phone, [this](Rest::TkdRESTRequest&, const Rest::TkdRESTError& e) { fail(failure(e)); },
        [this](Rest::TkdRESTRequest&) {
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
    auto request = Rest::TkdRESTVerifyCodeRequest::create(m_ctx);
    m_signIn = request;
    request->start(
        m_code, [this](Rest::TkdRESTRequest&, const Rest::TkdRESTError& e) { fail(failure(e)); },
        [this, request = request.get()](Rest::TkdRESTRequest&) {
            const std::optional<Rest::TkdRESTLoginInfo>& login = request->loginInfo();
            if (!login || login->subscriptionId == 0) return fail("no subscription in the sign-in answer");
            m_subscriptionId = login->subscriptionId;
            // The configuration model as the app shell makes it; the result in the identity's
            // order, flushed. The reply's lifetime becomes the expiry time.
            TkdAppConfig& cfg = TkdAppConfig::of(m_ctx);
            cfg.init();
            cfg.populateAppConfig({QString::number(login->subscriptionId), login->wsToken, login->accessToken,
                                   login->refreshToken, login->tokenType,
                                   static_cast<uint64_t>(QDateTime::currentSecsSinceEpoch()) + login->expiresIn});
            // Tokens never reach the trace: only whether they came.
            pass({{"subscriptionId", QString::number(login->subscriptionId)},
                  {"tokens",
                   !login->accessToken.isEmpty() && !login->refreshToken.isEmpty() && !login->wsToken.isEmpty()}});
        },
        m_phone, QString());
}

void Scenario::readIdentity()
{
    TkdIdentity& identity = TkdAppConfig::of(m_ctx).identity;
    identity.refresh();
    const QString id = identity.subscriptionId();
    if (id != QString::number(m_subscriptionId)) return fail("stored subscription " + id);
    pass({{"subscriptionId", id}, {"accessToken", !identity.accessToken.accessToken().isEmpty()}});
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
