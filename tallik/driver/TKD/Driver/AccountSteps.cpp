// The account steps of the scenario: the account's numbers from the service (through the number
// manager model), an expired access
// token renewed by the client while a web request waits (window requests 8, then 10), and the
// logout through the user session (the client disconnects, this device's session is revoked, the
// identity cleared and the program restarted), checked by the restarted program.
#include "TKD/Driver/Scenario.h"

#include "TKD/TkdAppConfig.h"
#include "TKD/TkdDeviceSessionList.h"
#include "TKD/TkdMainRequests.h"
#include "TKD/TkdUserSession.h"
#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazPhoneNumberManager.h"

#include <QFile>
#include <QJsonArray>

namespace TKD::Driver {

namespace {

// Window requests of the token refresh (window 2 hears them itself).
constexpr int32_t kRefreshStarted = TkdMainRequests::kTokenRefreshStarted;
constexpr int32_t kTokenRevoked = TkdMainRequests::kTokenRevoked;
constexpr int32_t kTokenUpdated = TkdMainRequests::kTokenUpdated;

} // namespace

void Scenario::numbers()
{
    Zaz::ZazClient* client = Zaz::ZazClient::single(m_ctx);
    std::shared_ptr<Zaz::ZazPhoneNumberManager> pnm = client ? client->pnm() : nullptr;
    if (!pnm || !pnm->handle()) return fail("no number manager");
    m_pnm = pnm->handle();
    m_pnmListener = pnm->createListener([this] { recheck(); }, [this](uint32_t) { recheck(); },
                                        [this](const Zaz::Api::ZazError&) { fail("number request failed"); });
    m_control->call("putNumbers", {{"user", QString::number(m_uid)}}, [this, pnm](const QJsonObject& answer) {
        const int expected = answer.value("numbers").toInt(-1);
        if (expected <= 0) return fail("no numbers put");
        pnm->tryUpdate();
        awaitEvents([this, pnm, expected]() -> std::optional<QJsonObject> {
            const uint32_t size = pnm->size();
            if (static_cast<int>(size) < expected || pnm->isHavePendingRequest()) return std::nullopt;
            QJsonArray numbers, models;
            for (uint32_t i = 0; i < size; ++i) {
                const tkd_zaz_PNMNumber n = m_ctx.zaz.pnm_number(m_pnm, i);
                numbers.append(QJsonObject{{"id", QString::number(n.id)},
                                           {"international", Tkd::str(n.international)},
                                           {"type", static_cast<int>(n.type)},
                                           {"state", static_cast<int>(n.state)}});
                // The number as the manager model reads it.
                if (const std::optional<Zaz::ZazPNMNumber> m = pnm->findNumber(n.id))
                    models.append(QJsonObject{{"id", QString::number(m->id)},
                                              {"name", m->name},
                                              {"number", m->number},
                                              {"active", m->isActive()}});
            }
            return QJsonObject{{"numbers", numbers}, {"slots", pnm->slotsCount()}, {"models", models}};
        });
    });
}

std::optional<QString> Scenario::onWindowRequest(int32_t code, const QString& text)
{
    if (code == kRefreshStarted || code == kTokenRevoked || code == kTokenUpdated) {
        m_windowRequests.push_back(code);
        recheck();
        return std::nullopt;
    }
    return onDriverRequest(code, text);
}

void Scenario::expiredToken()
{
    m_control->call("expireToken", {{"subscription", QString::number(m_subscriptionId)}},
                    [this](const QJsonObject& answer) {
                        if (answer.value("sessions").toInt() <= 0) return fail("no token expired");
                        const size_t before = m_windowRequests.size();
                        // A web request with the expired token: it waits for the client's refresh.
                        restRequest(
                            m_ctx.rest.su_create(m_ctx.channel.queue(), m_subscriptionId),
                            [this](tkd_rest* r) { m_ctx.rest.su_start(r); },
                            [this, before](tkd_rest*) {
                                QJsonArray codes;
                                for (size_t i = before; i < m_windowRequests.size(); ++i)
                                    codes.append(m_windowRequests[i]);
                                pass({{"windowRequests", codes}});
                            });
                    });
}

void Scenario::logout()
{
    TkdUserSession* session = TkdUserSession::current(m_ctx);
    std::shared_ptr<TkdDeviceSessionList> devices = session ? session->deviceSessions() : nullptr;
    if (!devices) return fail("no device sessions");
    m_devicesListener = devices->createListener([this] {
        m_devicesLoaded = true;
        recheck();
    });
    devices->load();
    // Once the list is in (the logout finds this device's session in it): the user session's
    // logout disconnects the client, revokes this device, clears the identity and restarts the
    // program, whose run checks the identity (afterLogout).
    awaitEvents([this, devices]() -> std::optional<QJsonObject> {
        if (!m_devicesLoaded) return std::nullopt;
        m_check = nullptr;
        const uint32_t sessionId = devices->currentDevice().sessionId;
        if (sessionId == 0) {
            fail("this device has no session");
            return std::nullopt;
        }
        QFile marker(m_dir + "/" + kLoggedOutMarker);
        if (!marker.open(QIODevice::WriteOnly)) {
            fail("no logout marker");
            return std::nullopt;
        }
        marker.write(QByteArray::number(sessionId));
        marker.close();
        if (m_deadline) m_ctx.scheduler().cancel(m_deadline);
        m_deadline = 0;
        m_done = true;
        m_trace->write({{"step", "restart"}, {"after", "logout"}, {"sessionId", static_cast<qint64>(sessionId)}});
        TkdUserSession::current(m_ctx)->logout();
        return std::nullopt;
    });
}

void Scenario::afterLogout()
{
    QFile marker(m_dir + "/" + kLoggedOutMarker);
    if (!marker.open(QIODevice::ReadOnly)) return fail("no logout marker");
    const qint64 sessionId = marker.readAll().toLongLong();
    TkdIdentity& identity = TkdAppConfig::of(m_ctx).identity;
    identity.refresh();
    pass({{"sessionId", sessionId},
          {"identityCleared", identity.subscriptionId().isEmpty() && identity.wsToken().isEmpty()}});
}

} // namespace TKD::Driver
