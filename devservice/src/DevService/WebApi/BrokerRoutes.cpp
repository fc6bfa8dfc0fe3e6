/*
 * Serves the same four routes for two services and keeps their links, access tokens and link
 * states in the module's store. A link starts in authorize, which hands out an address with a
 * random state; pending can look at that state without using it, and completeLink consumes it and
 * writes the link. From then on account describes the link and token issues tokens that accountOf
 * maps back to the subscription, until unlink removes both. The route handlers first identify the
 * subscription by its bearer token, while accountOf, pending and completeLink rely on the token or
 * state alone.
 */
#include "DevService/WebApi/BrokerRoutes.h"

#include "DevService/WebApi/Crypto.h"
#include "DevService/WebApi/JsonReply.h"
#include "DevService/WebApi/Module.h"

namespace DevService::WebApi {

namespace {

// The key of the link table allows one link per service and subscription, which the insert in
// completeLink relies on. Every statement tolerates an existing table, so the script can run again
// on a filled store.
const char* kSchema = R"SQL(
CREATE TABLE IF NOT EXISTS webapi_broker_links(
  service TEXT NOT NULL, subscription_id INTEGER NOT NULL, account_id TEXT NOT NULL,
  PRIMARY KEY(service, subscription_id));
CREATE TABLE IF NOT EXISTS webapi_broker_tokens(
  hash TEXT PRIMARY KEY, service TEXT NOT NULL, subscription_id INTEGER NOT NULL, expires INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS webapi_broker_states(
  hash TEXT PRIMARY KEY, service TEXT NOT NULL, subscription_id INTEGER NOT NULL, expires INTEGER NOT NULL);
)SQL";

// These words are stored in the rows, and pending and completeLink compare against "sign"
// directly, so changing one here would cut off the rows already written.
const char* nameOf(BrokerRoutes::Service s)
{
    return s == BrokerRoutes::Service::sign ? "sign" : "cloud";
}

} // namespace

BrokerRoutes::BrokerRoutes(Module& module, std::string authorizeBase, Settings settings)
    : m_module(module), m_authorizeBase(std::move(authorizeBase)), m_settings(settings)
{
    // Done on construction so that the tables exist before a route or a check can query them.
    m_module.m_server.store().execScript(kSchema);
}

void BrokerRoutes::install()
{
    for (Service s : {Service::cloudFile, Service::sign}) {
        const std::string base = s == Service::sign ? "/tallik/dropbox_sign" : "/tallik/dropbox";
        // Turns a member function into a route handler bound to one service. The service and
        // function pointer are copied because the loop variable is gone when a request comes; this
        // is kept as a pointer, so the object must outlive its routes.
        auto bind = [this, s](void (BrokerRoutes::*fn)(Service, const HttpRequest&, HttpResponse&)) {
            return [this, s, fn](const HttpRequest& q, HttpResponse& r) { (this->*fn)(s, q, r); };
        };
        m_module.apiRoute("GET", base + "/account", bind(&BrokerRoutes::account));
        m_module.apiRoute("DELETE", base + "/account", bind(&BrokerRoutes::unlink));
        m_module.apiRoute("POST", base + "/oauth2/token", bind(&BrokerRoutes::token));
        m_module.apiRoute("GET", base + "/oauth2/authorize", bind(&BrokerRoutes::authorize));
    }
}

uint64_t BrokerRoutes::now() const
{
    return m_module.now();
}

// An empty result means checkBearer has already written the error reply, so the handlers return
// without writing another.
std::optional<int64_t> BrokerRoutes::caller(const HttpRequest& req, HttpResponse& res)
{
    auto c = m_module.checkBearer(req, res);
    if (!c) return std::nullopt;
    return c->subscriptionId;
}

bool BrokerRoutes::linked(Service s, int64_t subscriptionId)
{
    return !m_module.m_server.store()
                .query("SELECT 1 FROM webapi_broker_links WHERE service = ? AND subscription_id = ?",
                       {std::string(nameOf(s)), subscriptionId})
                .empty();
}

void BrokerRoutes::account(Service s, const HttpRequest& req, HttpResponse& res)
{
    auto id = caller(req, res);
    if (!id) return;
    // The join also requires the subscription row: a link whose subscription no longer exists
    // gives no rows and is reported as not linked.
    auto rows = m_module.m_server.store().query(
        "SELECT l.account_id, s.first_name, s.last_name, s.email FROM webapi_broker_links l "
        "JOIN webapi_subscriptions s ON s.id = l.subscription_id WHERE l.service = ? AND l.subscription_id = ?",
        {std::string(nameOf(s)), *id});
    if (rows.empty()) return fail(res, 200, 1, "no account is linked", "not_linked");
    const std::string accountId = Store::text(rows[0][0]);
    std::string email = Store::text(rows[0][3]);
    // Subscription 42 without an email gets the local part user42. The .invalid domain is reserved
    // and never resolves, so the made-up address cannot reach a real mailbox.
    if (email.empty()) email = "user" + std::to_string(*id) + "@devservice.invalid";
    // The two services answer in different shapes: this one names the field email_address and adds
    // fixed quotas, where the null goes out as JSON null.
    if (s == Service::sign) {
        reply(res, 200,
              {{"retcode", 0},
               {"account",
                {{"account_id", accountId},
                 {"email_address", email},
                 {"quotas",
                  {{"templates_left", 5},
                   {"templates_total", 5},
                   {"documents_left", nullptr},
                   {"api_signature_requests_left", 100}}}}}});
        return;
    }
    std::string name = Store::text(rows[0][1]);
    // The space is added only along with a last name, so a single name carries no trailing blank.
    if (const std::string last = Store::text(rows[0][2]); !last.empty()) name += " " + last;
    reply(res, 200,
          {{"retcode", 0},
           {"account", {{"account_id", accountId}, {"name", {{"display_name", name}}}, {"email", email}}}});
}

void BrokerRoutes::token(Service s, const HttpRequest& req, HttpResponse& res)
{
    auto id = caller(req, res);
    if (!id) return;
    if (!linked(s, *id)) return fail(res, 200, 1, "no account is linked", "not_linked");
    // Each call issues a further token and leaves earlier ones valid until they expire. The prefix
    // is part of what is hashed, so accountOf needs the full string.
    const std::string token = (s == Service::sign ? "dbs." : "sl.") + randomHex(24);
    const int64_t expires = static_cast<int64_t>(now() + m_settings.tokenTtlSec);
    m_module.m_server.store().exec(
        "INSERT INTO webapi_broker_tokens(hash, service, subscription_id, expires) VALUES(?, ?, ?, ?)",
        {sha256Hex(token), std::string(nameOf(s)), *id, expires});
    // expires_at is a point in time, not a duration: with the default lifetime, a token issued at
    // 1000 reports 15400.
    reply(res, 200, {{"retcode", 0}, {"access_token", token}, {"expires_at", expires}});
}

void BrokerRoutes::authorize(Service s, const HttpRequest& req, HttpResponse& res)
{
    auto id = caller(req, res);
    if (!id) return;
    const std::string state = randomHex(16);
    // The row ties the state to this subscription, which is how completeLink knows whom to link
    // without a bearer token. No existing link is needed here.
    m_module.m_server.store().exec(
        "INSERT INTO webapi_broker_states(hash, service, subscription_id, expires) VALUES(?, ?, ?, ?)",
        {sha256Hex(state), std::string(nameOf(s)), *id, static_cast<int64_t>(now() + m_settings.stateTtlSec)});
    reply(res, 200, {{"retcode", 0}, {"uri", m_authorizeBase + "/oauth2/authorize?response_type=code&state=" + state}});
}

void BrokerRoutes::unlink(Service s, const HttpRequest& req, HttpResponse& res)
{
    auto id = caller(req, res);
    if (!id) return;
    Store& st = m_module.m_server.store();
    st.exec("DELETE FROM webapi_broker_links WHERE service = ? AND subscription_id = ?", {std::string(nameOf(s)), *id});
    // Tokens have to go too, because accountOf reads only the token table and would still accept
    // them after the link is gone. Unlinking when nothing is linked succeeds as well.
    st.exec("DELETE FROM webapi_broker_tokens WHERE service = ? AND subscription_id = ?",
            {std::string(nameOf(s)), *id});
    reply(res, 200, {{"retcode", 0}});
}

std::optional<int64_t> BrokerRoutes::accountOf(Service s, const std::string& token)
{
    if (token.empty()) return std::nullopt;
    auto rows = m_module.m_server.store().query(
        "SELECT subscription_id, expires FROM webapi_broker_tokens WHERE hash = ? AND service = ?",
        {sha256Hex(token), std::string(nameOf(s))});
    // A token is dead from its expiry second on. The service is part of the lookup, so a token
    // issued for one service is unknown to the other.
    if (rows.empty() || Store::integer(rows[0][1]) <= static_cast<int64_t>(now())) return std::nullopt;
    return Store::integer(rows[0][0]);
}

// Only reads, so it can be asked repeatedly before completeLink uses the state up. Unknown and
// expired states both give an empty result.
std::optional<BrokerRoutes::Service> BrokerRoutes::pending(const std::string& state)
{
    auto rows = m_module.m_server.store().query("SELECT service, expires FROM webapi_broker_states WHERE hash = ?",
                                                {sha256Hex(state)});
    if (rows.empty() || Store::integer(rows[0][1]) <= static_cast<int64_t>(now())) return std::nullopt;
    return Store::text(rows[0][0]) == "sign" ? Service::sign : Service::cloudFile;
}

std::optional<int64_t> BrokerRoutes::completeLink(const std::string& state)
{
    Store& st = m_module.m_server.store();
    auto rows = st.query("SELECT service, subscription_id, expires FROM webapi_broker_states WHERE hash = ?",
                         {sha256Hex(state)});
    if (rows.empty()) return std::nullopt;
    // A state links once.
    st.exec("DELETE FROM webapi_broker_states WHERE hash = ?", {sha256Hex(state)});
    // Tested after the delete, so an expired state is removed as well and cannot be tried again.
    if (Store::integer(rows[0][2]) <= static_cast<int64_t>(now())) return std::nullopt;
    const std::string service = Store::text(rows[0][0]);
    const int64_t id = Store::integer(rows[0][1]);
    // If the subscription is already linked, the insert is ignored and the old account_id stays;
    // the caller still gets the subscription back as a success.
    st.exec("INSERT OR IGNORE INTO webapi_broker_links(service, subscription_id, account_id) VALUES(?, ?, ?)",
            {service, id, (service == "sign" ? "dbs-" : "dbid:") + randomHex(8)});
    return id;
}

} // namespace DevService::WebApi
