#include "DevService/WebApi/Module.h"

#include "DevService/WebApi/BrowserPages.h"
#include "DevService/WebApi/Crypto.h"
#include "DevService/WebApi/DownloadHost.h"
#include "DevService/WebApi/FlowRoutes.h"
#include "DevService/WebApi/GroupRoutes.h"
#include "DevService/WebApi/IvrCallRoutes.h"
#include "DevService/WebApi/JsonReply.h"
#include "DevService/WebApi/QrRoutes.h"
#include "DevService/WebApi/UiRoutes.h"

#include <ctime>
#include <iostream>

namespace DevService::WebApi {

namespace {

const char* kSchema = R"SQL(
CREATE TABLE IF NOT EXISTS webapi_subscriptions(
  id INTEGER PRIMARY KEY AUTOINCREMENT, owner INTEGER, category TEXT, phone TEXT,
  first_name TEXT NOT NULL DEFAULT '', last_name TEXT NOT NULL DEFAULT '', bio TEXT NOT NULL DEFAULT '',
  email TEXT NOT NULL DEFAULT '', avatar_url TEXT NOT NULL DEFAULT '', country_id TEXT NOT NULL DEFAULT '',
  meeting_url TEXT NOT NULL DEFAULT '', deny_search INTEGER NOT NULL DEFAULT 0,
  messengers TEXT NOT NULL DEFAULT '[]', configuration TEXT, created INTEGER);
CREATE UNIQUE INDEX IF NOT EXISTS webapi_subscriptions_phone ON webapi_subscriptions(phone);
CREATE TABLE IF NOT EXISTS webapi_numbers(
  id INTEGER PRIMARY KEY AUTOINCREMENT, subscription_id INTEGER NOT NULL, international_format TEXT NOT NULL,
  country_code TEXT NOT NULL DEFAULT '');
CREATE TABLE IF NOT EXISTS webapi_sessions(
  id INTEGER PRIMARY KEY AUTOINCREMENT, subscription_id INTEGER NOT NULL, device_id TEXT, device_name TEXT,
  platform TEXT, created INTEGER, last_access INTEGER, state TEXT NOT NULL, access_hash TEXT,
  access_expires INTEGER, refresh_hash TEXT, ws_hash TEXT);
CREATE TABLE IF NOT EXISTS webapi_used_refresh(hash TEXT PRIMARY KEY, session_id INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS webapi_codes(
  phone TEXT PRIMARY KEY, code_hash TEXT NOT NULL, expires INTEGER NOT NULL, attempts INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS webapi_challenges(
  session_id TEXT PRIMARY KEY, phone TEXT NOT NULL, completed INTEGER NOT NULL DEFAULT 0, expires INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS webapi_pow(nonce TEXT PRIMARY KEY, difficulty INTEGER NOT NULL, expires INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS webapi_qr(id TEXT PRIMARY KEY, subscription_id INTEGER, expires INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS webapi_files(
  id TEXT PRIMARY KEY, subscription_id INTEGER NOT NULL, resource_type TEXT, filename TEXT, content BLOB,
  polls_left INTEGER NOT NULL, created INTEGER);
CREATE TABLE IF NOT EXISTS webapi_shared_configs(id TEXT PRIMARY KEY, json TEXT NOT NULL);
)SQL";

// Deterministic stand-in bytes for an installer.
std::string fakeInstaller(size_t size, uint32_t seed)
{
    std::string out(size, '\0');
    uint32_t x = seed;
    for (auto& c : out) {
        x = x * 1664525u + 1013904223u;
        c = static_cast<char>(x >> 24);
    }
    return out;
}

} // namespace

template <class F>
auto Module::onIo(F&& fn) const -> decltype(fn())
{
    return m_server.call(std::forward<F>(fn));
}

Module::Module(Server& server, Settings settings)
    : m_server(server), m_settings(std::move(settings)), m_held(server.io())
{
    m_signupKey = m_settings.signupKey.empty() ? randomHex(32) : m_settings.signupKey;
    createSchema();
    createDemo();
    m_installers[m_settings.stableInstaller] = {fakeInstaller(300000, 7), {}};
    m_installers[m_settings.stableInstaller].sha256 = sha256Hex(m_installers[m_settings.stableInstaller].bytes);
    if (m_settings.downloadHost) {
        m_downloads = std::make_unique<DownloadHost>(
            m_server,
            [this](const HttpRequest& req, HttpResponse& res) {
                record(req);
                if (m_unavailable > 0) {
                    --m_unavailable;
                    return fail(res, 503, 503, "service unavailable");
                }
                if ((req.method != "GET" && req.method != "HEAD") || req.path.rfind("/desktopApp/app/", 0) != 0)
                    return fail(res, 404, 404, "not found");
                download(req, res);
            },
            [this]() {
                auto d = m_dropAfter;
                m_dropAfter.reset();
                return d;
            });
    }
    installRoutes();
}

Module::~Module() = default;

std::shared_ptr<Module> install(Server& server, Settings settings)
{
    return std::make_shared<Module>(server, std::move(settings));
}

void Module::createSchema()
{
    m_server.store().execScript(kSchema);
}

void Module::createDemo()
{
    Store& st = m_server.store();
    if (auto id = subscriptionByPhone(m_settings.demoPhone)) {
        m_demoId = *id;
    } else {
        m_demoId = createSubscription(m_settings.demoPhone, "Demo", "User", "Demo account", false);
        st.exec("INSERT INTO webapi_subscriptions(owner, category, first_name, bio, configuration, created) "
                "VALUES(?, 'persona', 'Demo persona', 'A persona of the demo account', '{}', ?)",
                {m_demoId, static_cast<int64_t>(now())});
        st.exec("INSERT INTO webapi_shared_configs(id, json) VALUES(?, ?)",
                {std::string("demo-call"), Json{{"phone_action", "call"},
                                                {"phone", m_settings.demoPhone},
                                                {"subscription_id", ""},
                                                {"target_subscription_id", std::to_string(m_demoId)}}
                                               .dump()});
    }
    std::cerr << "devservice: web API demo account " << m_settings.demoPhone << " (subscription " << m_demoId
              << "); verification codes are printed on the console\n";
}

uint64_t Module::now() const
{
    return static_cast<uint64_t>(static_cast<int64_t>(::time(nullptr)) + m_skew);
}

void Module::record(const HttpRequest& req)
{
    if (m_log.size() < kMaxLog) m_log.push_back(req.method + " " + req.path);
}

void Module::guarded(const std::string& method, const std::string& path, Handler h)
{
    m_server.route(
        method, path,
        [this, h = std::move(h)](const HttpRequest& req, HttpResponse& res) {
            record(req);
            if (m_ui) m_ui->observe(req);
            if (m_unavailable > 0) {
                --m_unavailable;
                return fail(res, 503, 503, "service unavailable");
            }
            if (m_silent > 0) {
                --m_silent;
                res.silent = true;
                return;
            }
            if (m_slowCount > 0) {
                --m_slowCount;
                res.delayMs = m_slowMs;
            }
            m_nonceOfRequest.clear();
            try {
                h(req, res);
            } catch (...) {
                m_spentNonces.erase(m_nonceOfRequest);
                throw;
            }
            if (!m_nonceOfRequest.empty()) settleNonce(m_nonceOfRequest, res);
        },
        [this](const HttpRequest& req) { return admits(req); });
}

bool Module::admits(const HttpRequest& req)
{
    const std::string auth = req.header("authorization");
    const std::string prefix = "Bearer ";
    if (auth.size() > prefix.size() && auth.compare(0, prefix.size(), prefix) == 0)
        return !m_server.store()
                    .query("SELECT 1 FROM webapi_sessions WHERE access_hash = ? AND state = 'active' AND "
                           "access_expires > ?",
                           {sha256Hex(auth.substr(prefix.size())), static_cast<int64_t>(now())})
                    .empty();
    auto at = [&](const char* key) {
        auto it = req.query.find(key);
        return it == req.query.end() ? std::string() : it->second;
    };
    const auto when = decimal(at("_t"));
    const uint64_t n = now();
    return when && (*when > n ? *when - n : n - *when) <= m_settings.maxClockSkewSec &&
           constantTimeEqual(at("psig"),
                             sha256Hex(m_settings.clientId + at("cnonce") + at("_t") + m_settings.clientSecret));
}

void Module::settleNonce(const std::string& nonce, HttpResponse& res)
{
    auto settle = [this, nonce](int status) {
        auto spent = m_spentNonces.find(nonce);
        if (spent == m_spentNonces.end()) return;
        // A request the service failed may come again with the same URL.
        if (status >= 500)
            m_spentNonces.erase(spent);
        else
            spent->second.answered = true;
    };
    if (!res.later) return settle(res.status);
    res.later = [settle, later = std::move(res.later)](Answer answer) {
        later([settle, answer = std::move(answer)](HttpResponse r) {
            settle(r.status);
            answer(std::move(r));
        });
    };
}

void Module::apiRoute(const std::string& method, const std::string& path, Handler h)
{
    guarded(method, m_settings.basePath + path, std::move(h));
}

void Module::installRoutes()
{
    auto bind = [this](void (Module::*fn)(const HttpRequest&, HttpResponse&)) {
        return [this, fn](const HttpRequest& q, HttpResponse& r) { (this->*fn)(q, r); };
    };
    apiRoute("GET", "/time", bind(&Module::time));
    apiRoute("GET", "/phone_number_auth/channels", bind(&Module::channels));
    apiRoute("POST", "/phone_number_auth/smart", bind(&Module::smart));
    apiRoute("POST", "/phone_number_auth/verify", bind(&Module::verify));
    apiRoute("POST", "/tallik/subscriptions", bind(&Module::signup));
    apiRoute("POST", "/rented_phone_numbers/convert", bind(&Module::convert));
    apiRoute("POST", "/token", bind(&Module::token));
    apiRoute("GET", "/subscription", bind(&Module::getSubscription));
    apiRoute("PATCH", "/tallik/subscriptions/*", bind(&Module::patchSubscription));
    apiRoute("POST", "/tallik/subscription/phone_number", bind(&Module::phoneNumber));
    apiRoute("GET", "/tallik/subscription/widgets", bind(&Module::listWidgets));
    apiRoute("POST", "/tallik/subscription/widgets", bind(&Module::createWidget));
    apiRoute("GET", "/tallik/subscription/widgets/*", bind(&Module::getWidget));
    apiRoute("PUT", "/tallik/subscription/widgets/*", bind(&Module::putWidget));
    apiRoute("DELETE", "/tallik/subscription/widgets/*", bind(&Module::deleteWidget));
    apiRoute("GET", "/sessions", bind(&Module::listSessions));
    apiRoute("DELETE", "/sessions/*", bind(&Module::deleteSession));
    apiRoute("POST", "/storage/upload", bind(&Module::upload));
    apiRoute("GET", "/storage/files/*", bind(&Module::fileInfo));
    apiRoute("GET", "/storage/content/*", bind(&Module::fileContent));
    apiRoute("GET", "/shared_configs/*", bind(&Module::sharedConfig));
    // Stripe
    apiRoute("POST", "/tallik/stripe/reload_checkout_session", bind(&Module::stripeReload));
    apiRoute("POST", "/tallik/stripe/connect/checkout", bind(&Module::stripeCheckout));
    apiRoute("GET", "/tallik/stripe/connect/account_status", bind(&Module::stripeAccountStatus));
    apiRoute("POST", "/tallik/stripe/connect/account_link", bind(&Module::stripeAccountLink));
    apiRoute("DELETE", "/tallik/stripe/connect/account", bind(&Module::stripeDeleteAccount));
    guarded("GET", "/config", bind(&Module::checkUpdate));
    guarded("GET", "/desktopApp/app/*", bind(&Module::download));

    m_qr = std::make_unique<QrRoutes>(*this);
    m_qr->install();

    // The UI module's own requests.
    m_ui = std::make_unique<UiRoutes>(*this);
    m_ui->install();
    // Call flows and access controls.
    FlowRoutes::install(*this);

    // Groups with the company directory, and running calls' visual call flow.
    GroupRoutes::install(*this);
    IvrCallRoutes::install(*this);
    // The pages the client opens in the browser.
    BrowserPages::install(m_server);
}

// ---- knobs ----

void Module::failNextBearer(int count)
{
    onIo([&] { m_invalidToken = count; });
}
void Module::failNext503(int count)
{
    onIo([&] { m_unavailable = count; });
}
void Module::failNextToken(TokenFailure how, int count)
{
    onIo([&] {
        m_tokenFailure = how;
        m_tokenFailures = count;
    });
}
void Module::silenceNext(int count)
{
    onIo([&] { m_silent = count; });
}
void Module::slowNext(int count, uint32_t delayMs)
{
    onIo([&] {
        m_slowCount = count;
        m_slowMs = delayMs;
    });
}
void Module::setClockSkew(int64_t seconds)
{
    onIo([&] { m_skew = seconds; });
}
void Module::dropNextDownloadAfter(size_t bytes)
{
    onIo([&] { m_dropAfter = bytes; });
}
void Module::setHashDifficulty(uint32_t difficulty)
{
    onIo([&] { m_settings.hashDifficulty = difficulty; });
}
void Module::setUploadUrlAfterPolls(uint32_t polls)
{
    onIo([&] { m_settings.uploadUrlAfterPolls = polls; });
}
void Module::setUpdate(const std::string& version, const std::string& installer, const std::string& bytes)
{
    onIo([&] {
        m_updateVersion = version;
        m_updateInstaller = installer;
        if (!installer.empty()) m_installers[installer] = {bytes, sha256Hex(bytes)};
    });
}
void Module::setStableInstaller(const std::string& bytes)
{
    onIo([&] { m_installers[m_settings.stableInstaller] = {bytes, sha256Hex(bytes)}; });
}
void Module::overrideInstallerSha256(const std::string& hex)
{
    onIo([&] { m_shaOverride = hex; });
}
bool Module::approveQrSession(const std::string& id, int64_t subscriptionId)
{
    return m_qr->approve(id, subscriptionId);
}
void Module::completeChallenge(const std::string& sessionId)
{
    onIo([&] {
        m_server.store().exec("UPDATE webapi_challenges SET completed = 1 WHERE session_id = ?", {sessionId});
        m_held.release("challenge:" + sessionId);
    });
}
size_t Module::heldChallengeChecks(const std::string& sessionId) const
{
    return onIo([&] { return m_held.count("challenge:" + sessionId); });
}
void Module::failNextAuth(AuthCall call, int retcode, const std::string& message, int count)
{
    onIo([&] { m_authFailures[call] = AuthFailure{count, retcode, message}; });
}
void Module::rejectNextNumber(const std::string& error, int count)
{
    onIo([&] {
        m_numberError = error;
        m_numberRejections = count;
    });
}
void Module::setCountryChannels(const std::string& iso, const std::vector<std::string>& channels,
                                const std::vector<std::string>& captcha)
{
    onIo([&] { m_countryChannels[iso] = Channels{channels, captcha}; });
}
void Module::addSharedConfig(const std::string& id, const std::string& json)
{
    onIo([&] {
        m_server.store().exec("INSERT OR REPLACE INTO webapi_shared_configs(id, json) VALUES(?, ?)", {id, json});
    });
}
void Module::failNextSharedConfig(int status, int count)
{
    onIo([&] {
        m_configStatus = status;
        m_configFailures = count;
    });
}
void Module::malformNextSharedConfig(int count)
{
    onIo([&] { m_configMalformed = count; });
}
void Module::setAuthChannels(const std::vector<std::string>& channels, const std::vector<std::string>& captcha)
{
    onIo([&] {
        m_channels = channels;
        m_captchaChannels = captcha;
    });
}
int64_t Module::createAccount(const std::string& phone, const std::string& firstName)
{
    return onIo([&] { return createSubscription(phone, firstName, "", "", false); });
}
void Module::revokeSessions(int64_t subscriptionId)
{
    onIo([&] {
        m_server.store().exec("UPDATE webapi_sessions SET state = 'revoked', access_hash = NULL, refresh_hash = NULL, "
                              "ws_hash = NULL WHERE subscription_id = ?",
                              {subscriptionId});
    });
}
int Module::expireAccessTokens(int64_t subscriptionId)
{
    return onIo([&] {
        Store& st = m_server.store();
        const auto rows =
            st.query("SELECT COUNT(*) FROM webapi_sessions WHERE subscription_id = ? AND state = 'active'",
                     {subscriptionId});
        st.exec("UPDATE webapi_sessions SET access_expires = ? WHERE subscription_id = ? AND state = 'active'",
                {static_cast<int64_t>(now()) - 1, subscriptionId});
        return rows.empty() ? 0 : static_cast<int>(Store::integer(rows[0][0]));
    });
}
std::vector<Module::DeviceSession> Module::deviceSessions(int64_t subscriptionId) const
{
    return onIo([&] {
        std::vector<DeviceSession> out;
        for (const auto& r : m_server.store().query(
                 "SELECT id, device_id, state FROM webapi_sessions WHERE subscription_id = ? ORDER BY id",
                 {subscriptionId}))
            out.push_back({Store::integer(r[0]), Store::text(r[1]), Store::text(r[2])});
        return out;
    });
}
void Module::setFraudDetected(const std::string& status)
{
    onIo([&] { m_fraudDetected = status; });
}

void Module::setStripeAccount(int64_t subscriptionId, const std::string& status, bool active)
{
    onIo([&] { m_stripeAccounts[subscriptionId] = StripeAccount{status, active}; });
}

void Module::answerNextInvoiceCheckoutsWithoutUrl(int count)
{
    onIo([&] { m_checkoutsWithoutUrl = count; });
}

std::optional<std::string> Module::verificationCode(const std::string& phone) const
{
    return onIo([&]() -> std::optional<std::string> {
        auto it = m_lastCodes.find(phone);
        if (it == m_lastCodes.end()) return std::nullopt;
        return it->second;
    });
}
Module::Tokens Module::issueTokens(int64_t subscriptionId, const std::string& deviceId)
{
    return onIo([&] { return createSession(subscriptionId, deviceId, "test device", "linux"); });
}
Module::Tokens Module::reissueTokens(int64_t sessionId)
{
    return onIo([&]() -> Tokens {
        auto rows = m_server.store().query("SELECT subscription_id FROM webapi_sessions WHERE id = ?", {sessionId});
        if (rows.empty()) return {};
        return rotate(sessionId, Store::integer(rows[0][0]));
    });
}
std::optional<std::string> Module::storedFile(const std::string& id)
{
    return onIo([&]() -> std::optional<std::string> {
        auto rows = m_server.store().query("SELECT content FROM webapi_files WHERE id = ?", {id});
        if (rows.empty()) return std::nullopt;
        return Store::text(rows[0][0]);
    });
}
std::vector<std::string> Module::requestLog() const
{
    return onIo([&] { return m_log; });
}
std::string Module::downloadBaseUrl() const
{
    if (!m_downloads) return m_server.baseUrl();
    return "https://127.0.0.1:" + std::to_string(m_downloads->port());
}

// ---- records ----

std::optional<int64_t> Module::subscriptionByPhone(const std::string& phone)
{
    auto rows =
        m_server.store().query("SELECT id FROM webapi_subscriptions WHERE phone = ? AND owner IS NULL", {phone});
    // A number converted to an account signs that account in.
    if (rows.empty())
        rows = m_server.store().query(
            "SELECT subscription_id FROM webapi_numbers WHERE international_format = ? ORDER BY id LIMIT 1", {phone});
    if (rows.empty()) return std::nullopt;
    return Store::integer(rows[0][0]);
}

std::optional<std::string> Module::phoneOf(int64_t subscriptionId)
{
    auto rows = m_server.store().query("SELECT phone FROM webapi_subscriptions WHERE id = ?", {subscriptionId});
    if (rows.empty()) return std::nullopt;
    return Store::text(rows[0][0]);
}

int64_t Module::createSubscription(const std::string& phone, const std::string& firstName, const std::string& lastName,
                                   const std::string& bio, bool denySearch)
{
    Store& st = m_server.store();
    st.exec("INSERT INTO webapi_subscriptions(phone, first_name, last_name, bio, deny_search, created) "
            "VALUES(?, ?, ?, ?, ?, ?)",
            {phone, firstName, lastName, bio, int64_t(denySearch ? 1 : 0), static_cast<int64_t>(now())});
    int64_t id = st.lastInsertId();
    st.exec("UPDATE webapi_subscriptions SET meeting_url = ? WHERE id = ?",
            {"https://meet.devservice.invalid/" + std::to_string(id), id});
    return id;
}

std::string Module::subscriptionJson(int64_t id)
{
    auto rows = m_server.store().query(
        "SELECT id, first_name, last_name, bio, email, avatar_url, country_id, meeting_url, deny_search, "
        "messengers, phone FROM webapi_subscriptions WHERE id = ?",
        {id});
    if (rows.empty()) return "{}";
    const auto& r = rows[0];
    Json msg = Json::parse(Store::text(r[9]), nullptr, false);
    Json numbers = Json::array();
    for (const auto& n : m_server.store().query(
             "SELECT id, international_format, country_code FROM webapi_numbers WHERE subscription_id = ? ORDER BY id",
             {id})) {
        numbers.push_back({{"id", Store::integer(n[0])},
                           {"international_format", Store::text(n[1])},
                           {"in_country_format", ""},
                           {"country_code", Store::text(n[2])},
                           {"name", ""}});
    }
    if (m_numberHooks.bought)
        for (const BoughtNumber& n : m_numberHooks.bought(id))
            numbers.push_back({{"id", n.id},
                               {"international_format", n.international},
                               {"in_country_format", ""},
                               {"country_code", n.country},
                               {"name", n.name}});
    Json j{{"id", Store::integer(r[0])},
           {"user_id", Store::integer(r[0])},
           {"first_name", Store::text(r[1])},
           {"last_name", Store::text(r[2])},
           {"bio", Store::text(r[3])},
           {"email", Store::text(r[4])},
           {"avatar_url", Store::text(r[5])},
           {"country_id", Store::text(r[6])},
           {"meeting_url", Store::text(r[7])},
           {"stripe_verification_status", "unverified"},
           {"stripe_verified", false},
           {"customizations", {{"deny_search_by_name", Store::integer(r[8]) ? "on" : "off"}}},
           {"messengers", msg.is_array() ? msg : Json::array()},
           {"softphone_numbers", numbers}};
    if (!m_fraudDetected.empty()) j["customizations"]["softphone_fraud_detected"] = m_fraudDetected;
    std::string phone = Store::text(r[10]);
    if (!phone.empty()) j["cell_phone"] = {{"id", 0}, {"international_format", phone}, {"country_code", ""}};
    return j.dump();
}

std::string Module::widgetJson(int64_t id)
{
    auto rows = m_server.store().query(
        "SELECT category, bio, deny_search, configuration FROM webapi_subscriptions WHERE id = ? AND owner IS NOT NULL",
        {id});
    if (rows.empty()) return "{}";
    const auto& r = rows[0];
    Json j{{"category", Store::text(r[0])},
           {"description", Store::text(r[1])},
           {"deny_search_by_name", Store::integer(r[2]) ? "on" : "off"},
           {"subscription", Json::parse(subscriptionJson(id))}};
    // The configuration is stored as the text of a JSON object this module wrote: spliced in as
    // it is, not parsed and written again (it may be large).
    std::string cfg = Store::text(r[3]);
    if (cfg.size() < 2 || cfg.front() != '{' || cfg.back() != '}') cfg = "{}";
    std::string out = j.dump();
    out.pop_back();
    return out + ",\"configuration\":" + cfg + "}";
}

bool Module::owns(const Caller& c, int64_t subscriptionId)
{
    if (subscriptionId == c.subscriptionId) return true;
    return !m_server.store()
                .query("SELECT 1 FROM webapi_subscriptions WHERE id = ? AND owner = ?",
                       {subscriptionId, c.subscriptionId})
                .empty();
}

Module::Tokens Module::createSession(int64_t subscriptionId, const std::string& deviceId, const std::string& deviceName,
                                     const std::string& platform)
{
    Store& st = m_server.store();
    // One session per device: a new sign-in on the same device replaces the old one.
    if (!deviceId.empty())
        st.exec("UPDATE webapi_sessions SET state = 'revoked', access_hash = NULL, refresh_hash = NULL, ws_hash = NULL "
                "WHERE subscription_id = ? AND device_id = ? AND state = 'active'",
                {subscriptionId, deviceId});
    int64_t t = static_cast<int64_t>(now());
    st.exec("INSERT INTO webapi_sessions(subscription_id, device_id, device_name, platform, created, last_access, "
            "state) VALUES(?, ?, ?, ?, ?, ?, 'active')",
            {subscriptionId, deviceId, deviceName, platform, t, t});
    Tokens tk = rotate(st.lastInsertId(), subscriptionId);
    tk.wsToken = randomHex(24);
    st.exec("UPDATE webapi_sessions SET ws_hash = ? WHERE id = ?", {sha256Hex(tk.wsToken), tk.sessionId});
    return tk;
}

Module::Tokens Module::rotate(int64_t sessionId, int64_t subscriptionId)
{
    Store& st = m_server.store();
    Tokens tk;
    tk.sessionId = sessionId;
    tk.subscriptionId = subscriptionId;
    tk.accessToken = "at_" + randomHex(24);
    tk.refreshToken = "rt_" + randomHex(32);
    // The refresh token in use becomes a used one: presenting it again revokes the session.
    st.exec("INSERT OR IGNORE INTO webapi_used_refresh(hash, session_id) "
            "SELECT refresh_hash, id FROM webapi_sessions WHERE id = ? AND refresh_hash IS NOT NULL",
            {sessionId});
    st.exec("UPDATE webapi_sessions SET access_hash = ?, access_expires = ?, refresh_hash = ? WHERE id = ?",
            {sha256Hex(tk.accessToken), static_cast<int64_t>(now() + m_settings.accessTokenTtlSec),
             sha256Hex(tk.refreshToken), sessionId});
    return tk;
}

std::string Module::loginJson(const Tokens& t, bool fullSubscription)
{
    Json sub = fullSubscription ? Json::parse(subscriptionJson(t.subscriptionId)) : Json{{"id", t.subscriptionId}};
    if (!t.wsToken.empty()) sub["ws_token"] = t.wsToken;
    Json j{{"retcode", 0},
           {"subscription", sub},
           {"access_token", t.accessToken},
           {"refresh_token", t.refreshToken},
           {"token_type", "bearer"},
           {"expires_in", m_settings.accessTokenTtlSec}};
    return j.dump();
}

std::string Module::signupSignature(const std::string& phone, uint64_t timestamp) const
{
    return hmacSha256Hex(m_signupKey, phone + "|" + std::to_string(timestamp));
}

bool Module::checkSignupToken(const std::string& phone, const std::string& signature, uint64_t timestamp)
{
    uint64_t t = now();
    if (timestamp > t ? timestamp - t > m_settings.maxClockSkewSec : t - timestamp > m_settings.signupTokenTtlSec)
        return false;
    return constantTimeEqual(signature, signupSignature(phone, timestamp));
}

} // namespace DevService::WebApi
