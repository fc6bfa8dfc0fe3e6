// Sign-in side of DevService::WebApi::Module: server time, request signatures, proof of work,
// verification codes, sign-up, number conversion, bearer tokens and their refresh.
#include "DevService/WebApi/Crypto.h"
#include "DevService/WebApi/JsonReply.h"
#include "DevService/WebApi/Module.h"
#include "DevService/WebApi/UiRoutes.h"

#include <algorithm>
#include <chrono>
#include <iostream>

namespace DevService::WebApi {

namespace {

// Difficulty is counted in hex digits, not bits: "00a3" gives 2, and each further digit asked for
// multiplies the expected work by 16.
size_t leadingZeros(const std::string& hex)
{
    size_t n = 0;
    while (n < hex.size() && hex[n] == '0') ++n;
    return n;
}

// A missing key and an empty value both come back as an empty string, so smart looks into
// req.query itself to tell whether psig was sent at all.
std::string queryOf(const HttpRequest& req, const char* key)
{
    auto it = req.query.find(key);
    return it == req.query.end() ? std::string() : it->second;
}

} // namespace

// Runs from the cheapest test to the costliest and touches the nonce table only once the hash
// matches, so unsigned requests cannot fill it. On false the error reply is already written and
// the caller just returns.
bool Module::checkSignature(const HttpRequest& req, HttpResponse& res)
{
    std::string psig = queryOf(req, "psig"), cnonce = queryOf(req, "cnonce"), client = queryOf(req, "client_id"),
                t = queryOf(req, "_t");
    if (!constantTimeEqual(client, m_settings.clientId)) {
        fail(res, 401, 401, "unknown client", "invalid_client");
        return false;
    }
    auto when = decimal(t);
    // The bound on the time keeps the later subtraction and the addition of the allowed skew far
    // from 64-bit overflow.
    if (!isLowerHex(psig, 64) || !isLowerHex(cnonce, 16) || !when || *when > 0xffffffffu) {
        fail(res, 401, 401, "bad request signature", "invalid_signature");
        return false;
    }
    uint64_t n = now();
    // Subtracts the smaller from the larger because both are unsigned: with n = 1000 and a signed
    // time of 1010 the gap is 10, where n - *when would wrap to a huge number. A gap equal to the
    // limit still passes.
    if ((*when > n ? *when - n : n - *when) > m_settings.maxClockSkewSec) {
        fail(res, 401, 401, "request time is too far from the server time", "invalid_time");
        return false;
    }
    std::string expected = sha256Hex(m_settings.clientId + cnonce + std::to_string(*when) + m_settings.clientSecret);
    if (!constantTimeEqual(psig, expected)) {
        fail(res, 401, 401, "bad request signature", "invalid_signature");
        return false;
    }
    // The signature covers neither method, target nor body: what stops a logged signed URL from
    // being sent again (to this or another route) is that its nonce is good for one request.
    while (!m_nonceExpiry.empty() && m_nonceExpiry.begin()->first < n) {
        // The expiry index is ordered by time, so the loop stops at the first entry that is still
        // current. An entry of the nonce table goes only if its own expiry equals the indexed one,
        // which spares an entry stored under a different expiry.
        auto spent = m_spentNonces.find(m_nonceExpiry.begin()->second);
        if (spent != m_spentNonces.end() && spent->second.until == m_nonceExpiry.begin()->first)
            m_spentNonces.erase(spent);
        m_nonceExpiry.erase(m_nonceExpiry.begin());
    }
    // Fingerprint of the whole request. The body goes in as a fixed-length hash, so its content
    // cannot be mistaken for the method or target parts.
    const std::string request = sha256Hex(req.method + "\n" + req.target + "\n" + sha256Hex(req.body));
    if (auto spent = m_spentNonces.find(cnonce); spent != m_spentNonces.end()) {
        // A known nonce passes again only while its entry is not marked answered and the
        // fingerprint is the same, which lets an identical request be repeated before its answer.
        // The entry and its expiry then stay as they were.
        if (spent->second.answered || spent->second.request != request) {
            fail(res, 401, 401, "request signature already used", "invalid_signature");
            return false;
        }
    } else {
        // Counted from the signed time, not from now, so the nonce is remembered just as long as
        // the time check would accept it. With a signed time of 1000 and a skew of 300, both still
        // hold at 1300; at 1301 the time check refuses the request and the entry may go.
        const uint64_t until = *when + m_settings.maxClockSkewSec;
        m_spentNonces.emplace(cnonce, SpentNonce{until, request, false});
        m_nonceExpiry.emplace(until, cnonce);
    }
    // Set only on success, so a refused request leaves the previous value in place.
    m_nonceOfRequest = cnonce;
    return true;
}

// Finds the active session by the hash of the presented token. An empty result means the error
// reply is already written: 401 for the token, 403 for the persona.
std::optional<Module::Caller> Module::checkBearer(const HttpRequest& req, HttpResponse& res)
{
    std::string auth = req.header("authorization");
    const std::string prefix = "Bearer ";
    // While this counter is above zero, even a valid token skips the lookup and ends in the 401
    // below, and each such request uses up one count.
    if (m_invalidToken > 0) {
        --m_invalidToken;
    } else if (auth.size() > prefix.size() && auth.compare(0, prefix.size(), prefix) == 0) {
        auto rows = m_server.store().query(
            "SELECT id, subscription_id, access_expires FROM webapi_sessions WHERE access_hash = ? AND state = 'active'",
            {sha256Hex(auth.substr(prefix.size()))});
        // The expiry second itself is already too late: a token with access_expires 1000 works at
        // 999 and is refused at 1000.
        if (!rows.empty() && static_cast<uint64_t>(Store::integer(rows[0][2])) > now()) {
            Caller c{Store::integer(rows[0][0]), Store::integer(rows[0][1])};
            // Written before the persona check, so a request refused with 403 still counts as an
            // access.
            m_server.store().exec("UPDATE webapi_sessions SET last_access = ? WHERE id = ?",
                                  {static_cast<int64_t>(now()), c.sessionId});
            // A request for a persona names the account itself or one of its personas (texts
            // are stored as blobs or texts: the category compares as text).
            if (std::string persona = req.header("x-persona-id"); !persona.empty()) {
                auto id = decimal(persona);
                // Checked before the casts below, since a larger value would turn into a negative
                // id. The account's own id then needs no query.
                bool mine = id && *id <= static_cast<uint64_t>(INT64_MAX);
                if (mine && static_cast<int64_t>(*id) != c.subscriptionId)
                    mine = !m_server.store()
                                .query("SELECT 1 FROM webapi_subscriptions WHERE id = ? AND owner = ? AND "
                                       "CAST(category AS TEXT) = 'persona'",
                                       {static_cast<int64_t>(*id), c.subscriptionId})
                                .empty();
                if (!mine) {
                    fail(res, 403, 11, "X-Persona-Id is not a persona of this account", "forbidden");
                    return std::nullopt;
                }
            }
            // The caller stays the account of the session even when the header names a persona; a
            // handler that wants the persona has to read the header itself.
            return c;
        }
    }
    fail(res, 401, 401, "the access token is invalid or expired", "invalid_token");
    return std::nullopt;
}

// Asks for no signature, so a client whose clock is off can still learn the time that
// checkSignature expects in _t.
void Module::time(const HttpRequest&, HttpResponse& res)
{
    reply(res, 200, {{"retcode", 0}, {"_t", now()}});
}

// A country's entry replaces both default lists as a whole and is not merged with them. An empty
// or unlisted code gets the defaults.
Module::Channels Module::channelsOf(const std::string& iso) const
{
    auto it = m_countryChannels.find(iso);
    return it != m_countryChannels.end() ? it->second : Channels{m_channels, m_captchaChannels};
}

// True means the refusal is already written and the handler must return. A count of 2 refuses two
// calls and lets the third through; handlers ask only after their own request checks, so a
// malformed request does not use up a count.
bool Module::failedByKnob(AuthCall call, HttpResponse& res)
{
    auto it = m_authFailures.find(call);
    if (it == m_authFailures.end() || it->second.count <= 0) return false;
    --it->second.count;
    fail(res, 200, it->second.retcode, it->second.message.empty() ? "refused" : it->second.message);
    return true;
}

// Falls back to standard output when no console stream is set. The std::endl flushes, so the line
// shows at once even when output is buffered.
void Module::announce(const std::string& line) const
{
    if (m_settings.printCodes)
        (m_settings.console ? *m_settings.console : std::cout) << "devservice: " << line << std::endl;
}

void Module::channels(const HttpRequest& req, HttpResponse& res)
{
    if (!checkSignature(req, res)) return;
    const std::string iso = queryOf(req, "country_code");
    if (iso.empty()) return fail(res, 200, 1, "country_code is missing");
    if (failedByKnob(AuthCall::Channels, res)) return;
    const Channels c = channelsOf(iso);
    reply(res, 200, {{"retcode", 0}, {"channels", c.offered}, {"captcha_channels", c.captcha}});
}

// Both steps share one route, told apart by the presence of psig. That psig is the proof-of-work
// hash over the server's nonce, not the one checkSignature tests, so this handler does not call
// checkSignature.
void Module::smart(const HttpRequest& req, HttpResponse& res)
{
    Store& st = m_server.store();
    // Clearing expired challenges first is what lets the lookup in step 2 go without an expiry
    // test; a challenge whose expiry equals the current second still counts.
    st.exec("DELETE FROM webapi_pow WHERE expires < ?", {static_cast<int64_t>(now())});
    if (req.query.find("psig") == req.query.end()) {
        // Step 1: the challenge.
        std::string nonce = randomHex(16);
        // The difficulty is stored beside the nonce, so the proof is judged by the value the
        // client was given even if the setting changes in between.
        st.exec("INSERT INTO webapi_pow(nonce, difficulty, expires) VALUES(?, ?, ?)",
                {nonce, int64_t(m_settings.hashDifficulty), static_cast<int64_t>(now() + m_settings.powTtlSec)});
        return reply(res, 200,
                     {{"retcode", 10},
                      {"error_description",
                       {{"signature", {{"nonce", nonce}, {"hash_difficulty", m_settings.hashDifficulty}}}}}});
    }
    // Step 2: the proof of work, then the number.
    std::string psig = queryOf(req, "psig"), nonce = queryOf(req, "nonce"), w = queryOf(req, "w");
    if (!constantTimeEqual(queryOf(req, "client_id"), m_settings.clientId))
        return fail(res, 401, 401, "unknown client", "invalid_client");
    auto rows = st.query("SELECT difficulty FROM webapi_pow WHERE nonce = ?", {nonce});
    if (rows.empty()) return fail(res, 400, 400, "unknown or expired nonce", "invalid_proof");
    st.exec("DELETE FROM webapi_pow WHERE nonce = ?", {nonce}); // one attempt per challenge
    auto counter = decimal(w);
    // The client searches for a counter w whose hash has enough leading zeros and sends both. The
    // hash is rebuilt here from the parsed counter; without one it stays empty, and the test below
    // fails on the missing counter before comparing.
    std::string expected =
        counter ? sha256Hex(m_settings.clientId + nonce + std::to_string(*counter) + m_settings.clientSecret) : "";
    // Zeros are counted on the rebuilt hash, which equals psig by then. A stored difficulty of 4
    // needs a hash starting with "0000", about 65536 tries on average.
    if (!counter || *counter > 0x7fffffff || !constantTimeEqual(psig, expected) ||
        leadingZeros(expected) < static_cast<size_t>(Store::integer(rows[0][0])))
        return fail(res, 400, 400, "bad proof of work", "invalid_proof");

    auto body = bodyObject(req, res);
    if (!body) return;
    std::string channel;
    // Exactly one channel has to be named. No array, two entries or a non-string leave channel
    // empty, which the next test refuses.
    if (auto it = body->find("channels");
        it != body->end() && it->is_array() && it->size() == 1 && (*it)[0].is_string())
        channel = (*it)[0].get<std::string>();
    if (channel != "sms" && channel != "pstn" && channel != "pstn_challenge")
        return fail(res, 200, 1, "unsupported channel");
    if (failedByKnob(AuthCall::CodeRequest, res)) return;
    // Refusal in the shape of a form error: the reply maps the field name to a list with one error
    // word, next to the readable description.
    auto refused = [&res](const char* field, const std::string& error, const char* description) {
        reply(res, 200, {{"retcode", 1}, {"error_description", description}, {"errors", {{field, {error}}}}});
    };
    // A missing country code selects the default lists, so the captcha demand still applies to it.
    const Channels offered = channelsOf(textOf(*body, "country_code"));
    if (std::find(offered.captcha.begin(), offered.captcha.end(), channel) != offered.captcha.end()) {
        // The answer of a solved captcha session, good for one request.
        const std::string answer = textOf(*body, "g-recaptcha-response-data");
        if (answer.empty()) return refused("captcha", "required", "captcha required");
        // The answer is taken before the number is looked at, so a request refused further down
        // for its number needs a new captcha.
        if (!m_ui->takeCaptchaAnswer(answer)) return refused("captcha", "invalid", "captcha answer not accepted");
    }
    auto phone = normalPhone(textOf(*body, "phone_number"));
    if (!phone) return refused("phone_number", "invalid", "invalid phone number");
    if (m_numberRejections > 0) {
        --m_numberRejections;
        return refused("phone_number", m_numberError, "the number is refused");
    }
    // A number the service sold cannot sign in; a converted one signs its account in.
    if (m_numberHooks.isServiceNumber && m_numberHooks.isServiceNumber(*phone))
        return refused("phone_number", "tallik_number", "the number belongs to the service");
    // No code is stored for this channel. The digits go out in the reply, and the later check
    // looks only at the session's completed column, so the session id takes the place of a code.
    if (channel == "pstn_challenge") {
        std::string session = randomHex(16), authCode = randomDigits(4), callSid = "CA" + randomHex(16);
        st.exec("INSERT INTO webapi_challenges(session_id, phone, expires) VALUES(?, ?, ?)",
                {session, *phone, static_cast<int64_t>(now() + m_settings.codeTtlSec)});
        announce("call challenge for " + *phone + ": digits " + authCode + " (session " + session + ")");
        return reply(res, 200,
                     {{"retcode", 0},
                      {"pstn_challenge", {{"auth_code", authCode}, {"session_id", session}, {"call_sid", callSid}}}});
    }
    std::string code = randomDigits(6);
    // A new request for the same number overwrites the earlier code and starts again with zero
    // attempts. Sms and pstn differ only in the announced line.
    st.exec("INSERT OR REPLACE INTO webapi_codes(phone, code_hash, expires, attempts) VALUES(?, ?, ?, 0)",
            {*phone, sha256Hex(code), static_cast<int64_t>(now() + m_settings.codeTtlSec)});
    // The table holds just the hash, so this map is where the plain code can still be read until
    // verifyCodeOrChallenge accepts it.
    m_lastCodes[*phone] = code;
    announce("verification code for " + *phone + " (" + channel + "): " + code);
    reply(res, 200, {{"retcode", 0}});
}

// A session id takes precedence: the number then comes from the stored challenge, and phoneText
// and code are ignored. An empty result means the refusal is already written.
std::optional<std::string> Module::verifyCodeOrChallenge(const std::string& sessionId, const std::string& phoneText,
                                                         const std::string& code, HttpResponse& res)
{
    Store& st = m_server.store();
    int64_t t = static_cast<int64_t>(now());
    if (!sessionId.empty()) {
        auto rows =
            st.query("SELECT phone, completed, expires FROM webapi_challenges WHERE session_id = ?", {sessionId});
        if (rows.empty() || Store::integer(rows[0][2]) < t) {
            fail(res, 200, 1, "unknown or expired challenge session");
            return std::nullopt;
        }
        // The row is kept here, so the client can ask again with the same session once the call
        // has arrived.
        if (!Store::integer(rows[0][1])) {
            fail(res, 200, 3, "the challenge call has not arrived");
            return std::nullopt;
        }
        st.exec("DELETE FROM webapi_challenges WHERE session_id = ?", {sessionId});
        return Store::text(rows[0][0]);
    }
    auto phone = normalPhone(phoneText);
    // A number that does not parse gives no rows and so gets the same reply as a number without a
    // code.
    auto rows = phone ? st.query("SELECT code_hash, expires, attempts FROM webapi_codes WHERE phone = ?", {*phone})
                      : std::vector<Store::Row>{};
    // With a limit of 3, three wrong codes bring attempts to 3, and the fourth try is refused with
    // retcode 2 even if its code is right. Only a new code request resets the count.
    if (rows.empty() || Store::integer(rows[0][1]) < t ||
        Store::integer(rows[0][2]) >= static_cast<int64_t>(m_settings.maxCodeAttempts)) {
        fail(res, 200, 2, "no valid verification code for the number");
        return std::nullopt;
    }
    if (!constantTimeEqual(sha256Hex(code), Store::text(rows[0][0]))) {
        st.exec("UPDATE webapi_codes SET attempts = attempts + 1 WHERE phone = ?", {*phone});
        fail(res, 200, 10, "invalid verification code");
        return std::nullopt;
    }
    // A code is good for one success; the plain copy in memory goes with it.
    st.exec("DELETE FROM webapi_codes WHERE phone = ?", {*phone});
    m_lastCodes.erase(*phone);
    return phone;
}

// Calls then only after a successful check, and possibly after the handler has returned, because
// an open challenge is held. Whatever then captures must therefore be held by value, not by
// reference to the request or response.
void Module::checkCodeOrChallenge(const Json& body, HttpResponse& res,
                                  std::function<void(HttpResponse&, const std::string&)> then)
{
    // Copies the body and takes the response as a parameter, so the check does not depend on the
    // handler's own references when it runs later.
    auto check = [this, body, then](HttpResponse& r) {
        auto phone =
            verifyCodeOrChallenge(textOf(body, "session_id"), textOf(body, "phone_number"), textOf(body, "code"), r);
        if (phone) then(r, *phone);
    };
    const std::string session = textOf(body, "session_id");
    if (session.empty()) return check(res);
    auto rows = m_server.store().query(
        "SELECT 1 FROM webapi_challenges WHERE session_id = ? AND completed = 0 AND expires >= ?",
        {session, static_cast<int64_t>(now())});
    // Only a live, uncompleted session is worth waiting for. An unknown, expired or completed one
    // can be answered now, and the check picks the right reply.
    if (rows.empty()) return check(res);
    m_held.hold(res, "challenge:" + session, std::chrono::milliseconds(m_settings.challengeHoldMs), check);
}

// Ends in one of two ways once the number is proven: a known number gets a session, an unknown one
// gets a signed token to bring to signup. No account is created here.
void Module::verify(const HttpRequest& req, HttpResponse& res)
{
    if (!checkSignature(req, res)) return;
    auto body = bodyObject(req, res);
    if (!body) return;
    if (failedByKnob(AuthCall::Verify, res)) return;
    checkCodeOrChallenge(*body, res, [this, body](HttpResponse& r, const std::string& phone) {
        if (auto id = subscriptionByPhone(phone)) {
            Tokens tk =
                createSession(*id, textOf(*body, "device_id"), textOf(*body, "device_name"), textOf(*body, "platform"));
            return r.json(200, loginJson(tk, false));
        }
        // Read once, since the signature covers this time and the client has to send back the same
        // value.
        uint64_t ts = now();
        reply(r, 200, {{"retcode", 0}, {"signature", signupSignature(phone, ts)}, {"timestamp", ts}});
    });
}

// Does not ask for the code again, as it was used up in verify. The signature over number and
// timestamp stands as proof, so both must come back unchanged.
void Module::signup(const HttpRequest& req, HttpResponse& res)
{
    if (!checkSignature(req, res)) return;
    auto body = bodyObject(req, res);
    if (!body) return;
    auto phone = normalPhone(textOf(*body, "phone_number"));
    auto ts = decimal(textOf(*body, "timestamp"));
    if (!phone || !ts || !checkSignupToken(*phone, textOf(*body, "signature"), *ts))
        return fail(res, 200, 1, "invalid sign-up token");
    // Checked again because the number may have gained an account since verify issued the token.
    if (subscriptionByPhone(*phone)) return fail(res, 200, 4, "the number already has an account");
    bool deny = false;
    // Only the exact text "on" sets the flag; a missing or non-object customizations leaves it
    // false.
    if (auto c = body->find("customizations"); c != body->end() && c->is_object())
        deny = textOf(*c, "deny_search_by_name") == "on";
    int64_t id = createSubscription(*phone, textOf(*body, "first_name"), "", textOf(*body, "bio"), deny);
    Tokens tk = createSession(id, textOf(*body, "device_id"), textOf(*body, "device_name"), textOf(*body, "platform"));
    res.json(200, loginJson(tk, false));
}

void Module::convert(const HttpRequest& req, HttpResponse& res)
{
    auto caller = checkBearer(req, res);
    if (!caller) return;
    auto body = bodyObject(req, res);
    if (!body) return;
    // The owner is copied out of the caller because this may run after a held challenge. Both
    // checks for a taken number sit inside for the same reason: the answer could change during the
    // wait.
    checkCodeOrChallenge(*body, res, [this, owner = caller->subscriptionId](HttpResponse& r, const std::string& phone) {
        Store& st = m_server.store();
        if (!st.query("SELECT 1 FROM webapi_numbers WHERE international_format = ?", {phone}).empty())
            return fail(r, 200, 4, "the number is already rented");
        if (subscriptionByPhone(phone)) return fail(r, 200, 4, "the number already has an account");
        st.exec("INSERT INTO webapi_numbers(subscription_id, international_format) VALUES(?, ?)", {owner, phone});
        // Read before the hook runs, since a hook that inserts a row of its own would change the
        // last id.
        const int64_t id = st.lastInsertId();
        if (m_numberHooks.converted) m_numberHooks.converted(owner, phone);
        reply(r, 200, {{"retcode", 0}, {"rented_phone_number", {{"id", id}}}});
    });
}

void Module::setNumberHooks(NumberHooks hooks)
{
    // Swapped through the server's call, not directly, because handlers read the hooks while
    // serving. The lambda refers to the local parameter, so it has to finish before this method
    // returns.
    m_server.call([&] { m_numberHooks = std::move(hooks); });
}

void Module::token(const HttpRequest& req, HttpResponse& res)
{
    // Consumed before the form is read, so even a request with wrong credentials uses up one
    // count.
    if (m_tokenFailures > 0) {
        --m_tokenFailures;
        switch (m_tokenFailure) {
        case TokenFailure::Unavailable: return reply(res, 503, {{"error", "temporarily_unavailable"}});
        // Status 200 with JSON cut off inside a string, so a client that looks only at the status
        // fails when it parses the body.
        case TokenFailure::MalformedJson: return res.json(200, R"({"access_token": "at_)");
        case TokenFailure::OtherError: return reply(res, 400, {{"error", "invalid_request"}});
        }
    }
    // Form body: client_id, client_secret, grant_type, refresh_token, device_id, device_name.
    std::map<std::string, std::string> form;
    size_t i = 0;
    // Splits first and decodes afterwards, so an encoded "&" or "=" stays part of its value.
    // "a=1&b" gives a = "1" and b = "", empty pairs are skipped, and the last of a repeated key
    // wins. The loop ends because the final piece sets i to size + 1.
    while (i <= req.body.size()) {
        size_t amp = req.body.find('&', i);
        if (amp == std::string::npos) amp = req.body.size();
        std::string kv = req.body.substr(i, amp - i);
        size_t eq = kv.find('=');
        if (!kv.empty())
            form[percentDecode(kv.substr(0, eq), true)] =
                eq == std::string::npos ? std::string() : percentDecode(kv.substr(eq + 1), true);
        i = amp + 1;
    }
    // Indexing the map yields an empty string for a field that was not sent, so a missing field is
    // compared like an empty one.
    if (!constantTimeEqual(form["client_id"], m_settings.clientId) ||
        !constantTimeEqual(form["client_secret"], m_settings.clientSecret))
        return reply(res, 401, {{"error", "invalid_client"}});
    if (form["grant_type"] != "refresh_token") return reply(res, 400, {{"error", "unsupported_grant_type"}});
    Store& st = m_server.store();
    std::string hash = sha256Hex(form["refresh_token"]);
    auto rows = st.query("SELECT id, subscription_id FROM webapi_sessions WHERE refresh_hash = ? AND "
                         "state = 'active'",
                         {hash});
    if (rows.empty()) {
        // A refresh token that was already rotated away: someone replays it; end that session.
        auto used = st.query("SELECT session_id FROM webapi_used_refresh WHERE hash = ?", {hash});
        // Clearing all three hashes also cuts off the tokens issued since the rotation. The reply
        // is the same as for a token that was never known.
        if (!used.empty())
            st.exec("UPDATE webapi_sessions SET state = 'revoked', access_hash = NULL, refresh_hash = NULL, "
                    "ws_hash = NULL WHERE id = ?",
                    {Store::integer(used[0][0])});
        return reply(res, 400, {{"error", "invalid_grant"}});
    }
    // The client has to keep the refresh token of this reply, as showing a rotated one again ends
    // the session.
    Tokens tk = rotate(Store::integer(rows[0][0]), Store::integer(rows[0][1]));
    reply(res, 200,
          {{"access_token", tk.accessToken},
           {"refresh_token", tk.refreshToken},
           {"token_type", "bearer"},
           {"expires_in", m_settings.accessTokenTtlSec}});
}

} // namespace DevService::WebApi
