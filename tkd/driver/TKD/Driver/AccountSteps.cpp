// The account steps of the scenario: the account's numbers from the service, an expired access
// token renewed by the client while a web request waits (window requests 8, then 10), and the
// logout that disconnects, revokes this device's session and clears the identity.
#include "TKD/Driver/Scenario.h"

#include "TKD/UiContext.h"

#include <QJsonArray>

namespace TKD::Driver {

namespace {

// Window requests of the token refresh.
constexpr int32_t kRefreshStarted = 8;
constexpr int32_t kTokenRevoked = 9;
constexpr int32_t kTokenUpdated = 10;

} // namespace

// The link callbacks are static and carry no object, so each finds the scenario through the
// context. This one ends the step at once instead of leaving it to run into the step limit.
void Scenario::__onPnmFailed(UiContext& ctx, void*) { ctx.single<Scenario>().fail("number request failed"); }

// Neither a completion nor a change settles the step; both only rerun the waiting check, which
// reads the manager's state afresh.
void Scenario::__onPnmCompleted(UiContext& ctx, uint32_t) { ctx.single<Scenario>().recheck(); }

void Scenario::__onPnmChanged(UiContext& ctx) { ctx.single<Scenario>().recheck(); }

// Links the manager first, then has the service put numbers, and asks for the update only in the
// service's answer, so the update cannot run ahead of the data it should bring.
void Scenario::numbers()
{
    m_pnm = m_ctx.zaz.cli_pnm(m_client);
    if (!m_pnm) return fail("no number manager");
    const tkd_zaz_PNMLink link{m_ctx.callables.get<&Scenario::__onPnmFailed>(),
                               m_ctx.callables.get<&Scenario::__onPnmCompleted>(),
                               m_ctx.callables.get<&Scenario::__onPnmChanged>()};
    m_ctx.zaz.pnm_setLink(m_pnm, &link);
    m_control->call("putNumbers", {{"user", QString::number(m_uid)}}, [this](const QJsonObject& answer) {
        // A missing count reads as -1 and fails the same way as 0, so the wait below has at least
        // one number to look for.
        const int expected = answer.value("numbers").toInt(-1);
        if (expected <= 0) return fail("no numbers put");
        m_ctx.zaz.pnm_tryUpdate(m_pnm, 0);
        awaitEvents([this, expected]() -> std::optional<QJsonObject> {
            const uint32_t size = m_ctx.zaz.pnm_size(m_pnm);
            // Enough numbers and no request in flight are both needed. With 3 expected, a size of
            // 2 waits, 3 with a pending request still waits, and 3 or more without one passes.
            if (static_cast<int>(size) < expected || m_ctx.zaz.pnm_isHavePendingRequest(m_pnm)) return std::nullopt;
            QJsonArray numbers;
            for (uint32_t i = 0; i < size; ++i) {
                const tkd_zaz_PNMNumber n = m_ctx.zaz.pnm_number(m_pnm, i);
                numbers.append(QJsonObject{{"id", QString::number(n.id)},
                                           {"international", Tkd::str(n.international)},
                                           {"type", static_cast<int>(n.type)},
                                           {"state", static_cast<int>(n.state)}});
            }
            return QJsonObject{{"numbers", numbers}, {"slots", m_ctx.zaz.pnm_slotsCount(m_pnm)}};
        });
    });
}

// Takes the three refresh codes for itself and gives them no answer; any other code goes on to
// onDriverRequest, whose answer is returned as it is. The code is stored before recheck so that a
// waiting check already sees it.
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
                        // Marks where this step's codes begin. If two codes were stored earlier
                        // and 8 and 10 follow, before is 2 and the trace gets [8, 10].
                        const size_t before = m_windowRequests.size();
                        // A web request with the expired token: it waits for the client's refresh.
                        restRequest(
                            m_ctx.rest.su_create(m_ctx.channel.queue(), m_subscriptionId),
                            [this](void* r) { m_ctx.rest.su_start(r); },
                            [this, before](void*) {
                                // The codes are reported, not judged: the step passes because the
                                // request completed, whichever codes came meanwhile.
                                QJsonArray codes;
                                for (size_t i = before; i < m_windowRequests.size(); ++i) codes.append(m_windowRequests[i]);
                                pass({{"windowRequests", codes}});
                            });
                    });
}

void Scenario::__onDeviceRevoked(UiContext& ctx, uint32_t) { ctx.single<Scenario>().recheck(); }

void Scenario::__onDevicesChanged(UiContext& ctx)
{
    Scenario& self = ctx.single<Scenario>();
    // Set before recheck, because logout's check returns early while the flag is false and would
    // waste this event.
    self.m_devicesLoaded = true;
    self.recheck();
}

// Runs as a chain in which each link starts the next: list loaded, client disconnected, state 0
// seen, session revoked, identity reset. The first two waits share m_check, the second check
// replacing the first; the rest hangs on the web request's completion.
void Scenario::logout()
{
    m_devices = m_ctx.us.deviceSessions(m_session);
    if (!m_devices) return fail("no device sessions");
    const tkd_dsl_Link link{m_ctx.callables.get<&Scenario::__onDeviceRevoked>(),
                            m_ctx.callables.get<&Scenario::__onDevicesChanged>()};
    // The link goes in before the load, so the load's callbacks have somewhere to arrive.
    m_ctx.us.dsl_setLink(m_devices, &link);
    m_ctx.us.dsl_load(m_devices);
    // This device's session, once the list is in; then the client disconnects.
    awaitEvents([this]() -> std::optional<QJsonObject> {
        if (!m_devicesLoaded) return std::nullopt;
        void* cfg = config();
        const int32_t pos = m_ctx.us.dsl_findDevicePos(m_devices, m_ctx.tkd.tmpStr1(Tkd::str(m_ctx.main.cfg_identity_getDeviceId(cfg))));
        if (pos < 0) {
            // fail has already ended the run here; the empty result only keeps recheck from
            // calling pass as well.
            fail("this device has no session");
            return std::nullopt;
        }
        const uint32_t sessionId = m_ctx.us.dsl_at(m_devices, pos).id;
        // Remembers how many states came before the disconnect, so that an older 0 is not taken
        // for this one. With states {1, 2} the count is 2, and {1, 2, 0} then satisfies the check
        // below.
        const size_t states = m_states.size();
        m_ctx.zaz.cli_disconnect(m_client);
        // Replacing m_check from inside the running check works only because recheck runs a copy;
        // otherwise the assignment would destroy the lambda being executed.
        m_check = [this, sessionId, states]() -> std::optional<QJsonObject> {
            if (m_states.size() <= states || m_states.back() != 0) return std::nullopt;
            // Cleared before the request is made, so a further event cannot send a second
            // revocation.
            m_check = nullptr;
            restRequest(
                m_ctx.rest.dsrr_create(m_ctx.channel.queue(), sessionId),
                [this](void* r) {
                    m_ctx.rest.dsrr_setDeviceSessionList(r, m_devices);
                    m_ctx.rest.dsrr_start(r);
                },
                [this, sessionId](void*) {
                    // The identity goes only once the revocation has completed, and the flush
                    // follows the reset so that it is the cleared identity that is flushed.
                    void* cfg = config();
                    m_ctx.main.cfg_identity_reset(cfg);
                    m_ctx.main.cfg_identity_flush(cfg);
                    // Widened to a signed 64-bit value, as a cast to int would turn ids above
                    // 2147483647 negative.
                    pass({{"sessionId", static_cast<qint64>(sessionId)}});
                });
            return std::nullopt;
        };
        return std::nullopt;
    });
}

} // namespace TKD::Driver
