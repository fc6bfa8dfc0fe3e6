#include "WebApiSupport.h"

#include "DevService/WebApi/Multipart.h"

#include <thread>

namespace {

using namespace WebApiTest;

TEST(WebApiCrypto, Sha256MatchesKnownDigest)
{
    EXPECT_EQ(sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST_F(WebApi, SignedCallsAreCheckedForSignatureClientAndTime)
{
    uint64_t t = serverTime();
    const std::string path = "/api/v4/phone_number_auth/channels?device_id=d&country_code=US&";
    std::string good = signedQuery(t);
    std::string otherNonce = good;
    otherNonce.replace(otherNonce.find("cnonce=") + 7, 16, "fedcba9876543210");
    struct Case {
        const char* what;
        std::string query;
        int status;
        const char* error;
    } cases[] = {
        {"valid", good, 200, ""},
        {"the same URL again", good, 401, "invalid_signature"},
        {"nonce changed after signing", otherNonce, 401, "invalid_signature"},
        {"signed with another secret", signedQuery(t, {}, std::string(48, 'a')), 401, "invalid_signature"},
        {"unknown client", signedQuery(t, "0000000000000000"), 401, "invalid_client"},
        {"time too far back", signedQuery(t - 601), 401, "invalid_time"},
        {"time too far ahead", signedQuery(t + 700), 401, "invalid_time"},
        {"no signature", "client_id=" + api->settings().clientId, 401, "invalid_signature"},
    };
    for (const auto& c : cases) {
        auto r = get(path + c.query);
        EXPECT_EQ(r.status, c.status) << c.what << ": " << r.body;
        if (c.status == 200) {
            EXPECT_EQ(r.json()["retcode"], 0) << c.what;
            EXPECT_EQ(r.json()["channels"], Json({"sms", "pstn", "pstn_challenge"}));
        } else {
            EXPECT_EQ(r.json()["error"], c.error) << c.what;
        }
    }
    // A signature seen on one route is refused on another.
    const std::string seen = signedQuery(t);
    EXPECT_EQ(get(path + seen).status, 200);
    EXPECT_EQ(send(http::verb::post, "/api/v4/tallik/qr_auth_sessions?" + seen,
                   {{"client_id", api->settings().clientId}})
                  .json()["error"],
              "invalid_signature");
    // The skewed clock: the server time jumps an hour, the old time is refused, the new one taken.
    api->setClockSkew(3600);
    EXPECT_EQ(get(path + signedQuery(t)).json()["error"], "invalid_time");
    uint64_t t2 = serverTime();
    EXPECT_GE(t2, t + 3600);
    EXPECT_EQ(get(path + signedQuery(t2)).status, 200);
}

TEST_F(WebApi, ProofOfWorkIsCheckedAtTheIssuedDifficulty)
{
    api->setHashDifficulty(3);
    const auto& st = api->settings();
    auto proof = [&](const std::string& nonce, uint32_t w) {
        return "psig=" + sha256Hex(st.clientId + nonce + std::to_string(w) + st.clientSecret) + "&nonce=" + nonce +
               "&w=" + std::to_string(w) + "&client_id=" + st.clientId;
    };
    struct Case {
        const char* what;
        std::function<std::string(const std::string&, uint32_t)> tamper;
        int status;
    } cases[] = {
        {"valid proof", {}, 200},
        // A correctly hashed counter whose digest lacks the zeros (w - 1 never qualifies: w is the first).
        {"below the difficulty", [&](const std::string& n, uint32_t w) { return proof(n, w - 1); }, 400},
        {"digest of another counter",
         [&](const std::string& n, uint32_t w) {
             std::string q = proof(n, w);
             return q.replace(q.find("&w=") + 3, std::to_string(w).size(), std::to_string(w + 1));
         },
         400},
        {"unknown nonce", [&](const std::string&, uint32_t w) { return proof("00000000deadbeef", w); }, 400},
        {"other client",
         [&](const std::string& n, uint32_t w) {
             std::string q = proof(n, w);
             return q.replace(q.find("client_id=") + 10, 16, "0000000000000000");
         },
         401},
    };
    for (const auto& c : cases) {
        auto r = smart("+15551230001", "sms", c.tamper);
        EXPECT_EQ(r.status, c.status) << c.what << ": " << r.body;
        EXPECT_EQ(r.json()["retcode"], c.status == 200 ? 0 : c.status) << c.what;
    }
    // A challenge is good for one attempt only.
    auto step1 = request(*server, http::verb::post, "/api/v4/phone_number_auth/smart").json();
    std::string nonce = step1["error_description"]["signature"]["nonce"];
    EXPECT_EQ(step1["error_description"]["signature"]["hash_difficulty"], 3);
    uint32_t w = 0;
    while (sha256Hex(st.clientId + nonce + std::to_string(++w) + st.clientSecret).compare(0, 3, "000") != 0) {}
    Json body{{"channels", {"sms"}}, {"country_code", "US"}, {"phone_number", "+15551230002"}};
    EXPECT_EQ(send(http::verb::post, "/api/v4/phone_number_auth/smart?" + proof(nonce, w), body).status, 200);
    EXPECT_EQ(send(http::verb::post, "/api/v4/phone_number_auth/smart?" + proof(nonce, w), body).status, 400);
    EXPECT_TRUE(api->verificationCode("+15551230002"));
}

TEST_F(WebApi, NumberErrorsAndChallengeChannel)
{
    auto bad = smart("12ab");
    EXPECT_EQ(bad.json()["retcode"], 1);
    EXPECT_EQ(bad.json()["errors"]["phone_number"], Json({"invalid"}));
    auto ch = smart("+15551230003", "pstn_challenge").json();
    ASSERT_EQ(ch["retcode"], 0);
    std::string session = ch["pstn_challenge"]["session_id"];
    EXPECT_FALSE(ch["pstn_challenge"]["auth_code"].get<std::string>().empty());
    Json vb{{"session_id", session}, {"client_id", api->settings().clientId}, {"device_id", "d2"}};
    EXPECT_EQ(
        send(http::verb::post, "/api/v4/phone_number_auth/verify?" + signedQuery(serverTime()), vb).json()["retcode"],
        3);
    api->completeChallenge(session);
    Json v = send(http::verb::post, "/api/v4/phone_number_auth/verify?" + signedQuery(serverTime()), vb).json();
    EXPECT_EQ(v["retcode"], 0);
    EXPECT_EQ(v["signature"].get<std::string>().size(), 64u); // a new number: the sign-up token
}

TEST_F(WebApi, SignInOfTheDemoAccountAndCodeAttemptsAreLimited)
{
    const std::string phone = api->settings().demoPhone;
    ASSERT_EQ(smart(phone).json()["retcode"], 0);
    std::string code = api->verificationCode(phone).value();
    std::string wrong = code == "000000" ? "111111" : "000000";
    auto verify = [&](const std::string& c) {
        return send(http::verb::post, "/api/v4/phone_number_auth/verify?" + signedQuery(serverTime()),
                    {{"phone_number", phone}, {"code", c}, {"device_id", "dev-9"}, {"device_name", "Box"}})
            .json();
    };
    EXPECT_EQ(verify(wrong)["retcode"], 10);
    Json login = verify(code);
    ASSERT_EQ(login["retcode"], 0);
    EXPECT_EQ(login["subscription"]["id"], api->demoSubscriptionId());
    EXPECT_FALSE(login["subscription"]["ws_token"].get<std::string>().empty());
    EXPECT_EQ(login["token_type"], "bearer");
    EXPECT_EQ(login["expires_in"], 3600);
    EXPECT_EQ(verify(code)["retcode"], 2); // a code signs in once
    auto sub = get("/api/v4/subscription", login["access_token"]).json();
    EXPECT_EQ(sub["subscription"]["first_name"], "Demo");
    EXPECT_EQ(sub["subscription"]["cell_phone"]["international_format"], phone);

    // Five wrong attempts lock the code even for the right answer.
    ASSERT_EQ(smart(phone).json()["retcode"], 0);
    code = api->verificationCode(phone).value();
    wrong = code == "000000" ? "111111" : "000000";
    for (int i = 0; i < 5; ++i) EXPECT_EQ(verify(wrong)["retcode"], 10);
    EXPECT_EQ(verify(code)["retcode"], 2);
}

TEST_F(WebApi, RefreshTokensRotateAndAReplayedOneRevokesTheSession)
{
    Json login = signUp("+15551230010");
    std::string access = login["access_token"], refresh = login["refresh_token"];
    const auto& st = api->settings();
    auto refreshWith = [&](const std::string& rt, const std::string& secret) {
        std::string body = "client_id=" + st.clientId + "&client_secret=" + secret +
                           "&grant_type=refresh_token&refresh_token=" + rt + "&device_id=dev-1&device_name=Laptop";
        return request(*server, http::verb::post, "/api/v4/token", body,
                       {{"Content-Type", "application/x-www-form-urlencoded"}});
    };
    EXPECT_EQ(get("/api/v4/subscription", access).status, 200);
    EXPECT_EQ(refreshWith(refresh, std::string(48, '0')).json()["error"], "invalid_client");

    auto r1 = refreshWith(refresh, st.clientSecret);
    ASSERT_EQ(r1.status, 200) << r1.body;
    std::string access2 = r1.json()["access_token"], refresh2 = r1.json()["refresh_token"];
    EXPECT_NE(refresh2, refresh);
    EXPECT_EQ(get("/api/v4/subscription", access).json()["error"], "invalid_token");
    EXPECT_EQ(get("/api/v4/subscription", access2).status, 200);

    // The knob: one forced invalid_token, then the token works again.
    api->failNextBearer();
    EXPECT_EQ(get("/api/v4/subscription", access2).json()["error"], "invalid_token");
    EXPECT_EQ(get("/api/v4/subscription", access2).status, 200);

    // Replaying the rotated-away refresh token revokes the whole session.
    auto replay = refreshWith(refresh, st.clientSecret);
    EXPECT_EQ(replay.status, 400);
    EXPECT_EQ(replay.json()["error"], "invalid_grant");
    EXPECT_EQ(refreshWith(refresh2, st.clientSecret).json()["error"], "invalid_grant");
    EXPECT_EQ(get("/api/v4/subscription", access2).status, 401);
    EXPECT_EQ(refreshWith("rt_unknown", st.clientSecret).json()["error"], "invalid_grant");
}

TEST_F(WebApi, TokenFailureKnobsAnswerOnceAndLeaveTheRefreshTokenValid)
{
    const auto tk = api->issueTokens(api->demoSubscriptionId(), "dev-k");
    const auto& st = api->settings();
    const std::string body = "client_id=" + st.clientId + "&client_secret=" + st.clientSecret +
                             "&grant_type=refresh_token&refresh_token=" + tk.refreshToken;
    auto refresh = [&] {
        return request(*server, http::verb::post, "/api/v4/token", body,
                       {{"Content-Type", "application/x-www-form-urlencoded"}});
    };
    using F = DevService::WebApi::Module::TokenFailure;
    struct Case {
        F how;
        int status;
        std::string body;
    };
    const Case cases[] = {{F::Unavailable, 503, R"({"error":"temporarily_unavailable"})"},
                          {F::MalformedJson, 200, R"({"access_token": "at_)"},
                          {F::OtherError, 400, R"({"error":"invalid_request"})"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.status);
        api->failNextToken(k.how);
        auto r = refresh();
        EXPECT_EQ(r.status, k.status);
        EXPECT_EQ(r.body, k.body);
    }
    auto ok = refresh();
    EXPECT_EQ(ok.status, 200) << "the refresh token presented during the failures still works";
    EXPECT_NE(ok.json()["refresh_token"], tk.refreshToken);
}

std::string multipart(const std::string& boundary, const std::string& name, const std::string& data)
{
    return "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name +
           "\"; filename=\"a.bin\"\r\nContent-Type: application/octet-stream\r\n\r\n" + data + "\r\n--" + boundary +
           "--\r\n";
}

TEST_F(WebApi, UploadIsStoredWholeAndPolledUntilItHasAUrl)
{
    std::string token = api->issueTokens(api->demoSubscriptionId()).accessToken;
    std::string other = signUp("+15551230020")["access_token"];
    std::string data;
    for (int i = 0; i < 70000; ++i) data.push_back(static_cast<char>(i * 7));
    data += "\r\n--notTheBoundary\r\n";
    api->setUploadUrlAfterPolls(2);
    auto up = [&](const std::string& body, const std::string& q = "resource_type=avatar&filename=../../a.png") {
        return request(*server, http::verb::post, "/api/v4/storage/upload?" + q, body,
                       {{"Authorization", "Bearer " + token}, {"Content-Type", "multipart/form-data; boundary=XyZ12"}});
    };
    auto r = up(multipart("XyZ12", "data", data)).json();
    ASSERT_EQ(r["retcode"], 0) << r.dump();
    std::string id = r["file"]["id"];
    EXPECT_FALSE(r["file"].contains("url"));
    EXPECT_FALSE(get("/api/v4/storage/files/" + id, token).json()["file"].contains("url"));
    auto done = get("/api/v4/storage/files/" + id, token).json();
    ASSERT_TRUE(done["file"].contains("url")) << done.dump();
    std::string url = done["file"]["url"];
    auto content = get(url.substr(url.find("/api/v4/")));
    EXPECT_EQ(content.body, data);
    EXPECT_EQ(api->storedFile(id).value(), data);
    EXPECT_EQ(get("/api/v4/storage/files/" + id, other).status, 404); // another account's file

    struct Case {
        const char* what;
        std::string body, query;
        int status, retcode;
    } bad[] = {
        {"no closing delimiter", "--XyZ12\r\nContent-Disposition: form-data; name=\"data\"\r\n\r\nabc",
         "resource_type=avatar", 400, 400},
        {"no data part", multipart("XyZ12", "file", "abc"), "resource_type=avatar", 400, 400},
        {"unknown resource type", multipart("XyZ12", "data", "abc"), "resource_type=../x", 200, 1},
    };
    for (const auto& c : bad) {
        auto b = up(c.body, c.query);
        EXPECT_EQ(b.status, c.status) << c.what;
        EXPECT_EQ(b.json()["retcode"], c.retcode) << c.what;
    }
}

TEST(WebApiMultipart, PartsAreSplitAtTheBoundaryOnly)
{
    EXPECT_EQ(DevService::WebApi::multipartBoundary("multipart/form-data; boundary=\"a b\""), "a b");
    EXPECT_EQ(DevService::WebApi::multipartBoundary("text/plain; boundary=x"), "");
    std::string body = "--b\r\nContent-Disposition: form-data; name=\"x\"\r\n\r\n1\r\n--bb\r\n--b\r\n"
                       "Content-Disposition: form-data; name=\"data\"; filename=\"f.txt\"\r\n\r\n\r\n--b--\r\n";
    auto parts = DevService::WebApi::parseMultipart(body, "b");
    ASSERT_TRUE(parts);
    ASSERT_EQ(parts->size(), 2u);
    EXPECT_EQ((*parts)[0].data, "1\r\n--bb");
    EXPECT_EQ((*parts)[1].filename, "f.txt");
    EXPECT_EQ((*parts)[1].data, "");
    EXPECT_FALSE(DevService::WebApi::parseMultipart("--b\r\nno blank line", "b"));
}

TEST_F(WebApi, UpdateCheckAnnouncesTheInstallerWithItsDigest)
{
    std::string installer(100000, 'x');
    for (size_t i = 0; i < installer.size(); ++i) installer[i] = static_cast<char>(i % 251);
    api->setUpdate("1.10.0", "TK_setup-1.10.0.exe", installer);
    auto check = [&](const std::string& v) {
        return get("/config?system_version=6.1&build_version=" + v +
                   "&system_platform=win&query_action=check_update&subscription_id=0")
            .json();
    };
    struct Case {
        const char* build;
        const char* action;
    } cases[] = {{"1.9.3", "update"}, {"1.10.0", "no_update"}, {"1.10.1", "no_update"}, {"0.0.0", "update"}};
    for (const auto& c : cases) EXPECT_EQ(check(c.build)["action"], c.action) << c.build;
    Json pkg = check("1.9.3")["package"];
    EXPECT_EQ(pkg["version"], "1.10.0");
    EXPECT_EQ(pkg["installer"], "TK_setup-1.10.0.exe");
    EXPECT_EQ(pkg["sha256"], sha256Hex(installer));
    std::string url = pkg["installer_url"];
    ASSERT_EQ(url.rfind(api->downloadBaseUrl(), 0), 0u);
    uint16_t dlPort = static_cast<uint16_t>(std::stoi(url.substr(url.rfind(':') + 1)));
    auto whole = request(*server, http::verb::get, "/desktopApp/app/TK_setup-1.10.0.exe", {}, {}, dlPort);
    EXPECT_EQ(whole.status, 200);
    EXPECT_EQ(sha256Hex(whole.body), pkg["sha256"]);
    api->overrideInstallerSha256(std::string(64, 'e'));
    EXPECT_EQ(check("1.9.3")["package"]["sha256"], std::string(64, 'e'));
}

TEST_F(WebApi, DownloadsAnswerRangesWith206AndContentRange)
{
    std::string bytes(1000, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 13);
    api->setStableInstaller(bytes);
    struct Case {
        const char* range;
        int status;
        const char* contentRange;
        size_t first, count;
    } cases[] = {
        {"", 200, "", 0, 1000},
        {"bytes=0-9", 206, "bytes 0-9/1000", 0, 10},
        {"bytes=990-", 206, "bytes 990-999/1000", 990, 10},
        {"bytes=-5", 206, "bytes 995-999/1000", 995, 5},
        {"bytes=500-5000", 206, "bytes 500-999/1000", 500, 500},
        {"bytes=1000-", 416, "bytes */1000", 0, 0},
        {"bytes=9-2", 200, "", 0, 1000},
        {"bytes=0-1,5-6", 200, "", 0, 1000},
    };
    for (uint16_t port : {server->port(), static_cast<uint16_t>(0)}) {
        std::string base = api->downloadBaseUrl();
        uint16_t p = port ? port : static_cast<uint16_t>(std::stoi(base.substr(base.rfind(':') + 1)));
        for (const auto& c : cases) {
            std::vector<std::pair<std::string, std::string>> h;
            if (*c.range) h.emplace_back("Range", c.range);
            auto r = request(*server, http::verb::get, "/desktopApp/app/TK_installer.exe", {}, h, p);
            EXPECT_EQ(r.status, c.status) << c.range << " on " << p;
            EXPECT_EQ(std::string(r.headers["Content-Range"]), c.contentRange) << c.range;
            EXPECT_EQ(r.body, bytes.substr(c.first, c.count)) << c.range;
        }
    }
    EXPECT_EQ(get("/desktopApp/app/..%2Fdevservice.sqlite").status, 404);
    std::string base = api->downloadBaseUrl();
    uint16_t dl = static_cast<uint16_t>(std::stoi(base.substr(base.rfind(':') + 1)));
    auto head = request(*server, http::verb::head, "/desktopApp/app/TK_installer.exe", {}, {}, dl);
    EXPECT_EQ(head.status, 200);
    EXPECT_EQ(std::string(head.headers["Content-Length"]), "1000");
    EXPECT_EQ(request(*server, http::verb::get, "/elsewhere/TK_installer.exe", {}, {}, dl).status, 404);
}

TEST_F(WebApi, DroppedDownloadEndsMidBodyAndTheRestResumes)
{
    std::string bytes(50000, 'q');
    api->setStableInstaller(bytes);
    std::string base = api->downloadBaseUrl();
    uint16_t port = static_cast<uint16_t>(std::stoi(base.substr(base.rfind(':') + 1)));
    api->dropNextDownloadAfter(1234);

    asio::io_context io;
    asio::ssl::context ctx(asio::ssl::context::tls_client);
    ctx.load_verify_file(server->certs().caCertPath());
    ctx.set_verify_mode(asio::ssl::verify_peer);
    asio::ssl::stream<tcp::socket> stream(io, ctx);
    SSL_set1_host(stream.native_handle(), "localhost");
    tcp::resolver r(io);
    asio::connect(stream.next_layer(), r.resolve("127.0.0.1", std::to_string(port)));
    stream.handshake(asio::ssl::stream_base::client);
    std::string req = "GET /desktopApp/app/TK_installer.exe HTTP/1.1\r\nHost: localhost\r\n\r\n";
    asio::write(stream, asio::buffer(req));
    std::string got;
    char buf[4096];
    boost::system::error_code ec;
    while (!ec) {
        size_t n = stream.read_some(asio::buffer(buf), ec);
        got.append(buf, n);
    }
    size_t headEnd = got.find("\r\n\r\n");
    ASSERT_NE(headEnd, std::string::npos);
    EXPECT_NE(got.find("Content-Length: 50000"), std::string::npos);
    EXPECT_EQ(got.size() - headEnd - 4, 1234u);

    auto rest =
        request(*server, http::verb::get, "/desktopApp/app/TK_installer.exe", {}, {{"Range", "bytes=1234-"}}, port);
    EXPECT_EQ(rest.status, 206);
    EXPECT_EQ(rest.body.size(), 50000u - 1234u);
}

TEST_F(WebApi, FaultKnobsAnswer503ThenRecover)
{
    api->failNext503(2);
    EXPECT_EQ(get("/api/v4/time").status, 503);
    EXPECT_EQ(get("/api/v4/time").status, 503);
    EXPECT_EQ(get("/api/v4/time").status, 200);
    api->slowNext(1, 1);
    EXPECT_EQ(get("/api/v4/time").status, 200);
    auto log = api->requestLog();
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0], "GET /api/v4/time");
}

TEST_F(WebApi, WidgetsProfileAndSessionsStayWithinTheAccount)
{
    int64_t demo = api->demoSubscriptionId();
    auto tk = api->issueTokens(demo, "dev-a");
    auto tk2 = api->issueTokens(demo, "dev-b");
    Json stranger = signUp("+15551230030");
    std::string foreign = stranger["access_token"];
    const std::string widgets = "/api/v4/tallik/subscription/widgets";

    Json created = send(http::verb::post, widgets,
                        {{"configuration_template_id", "-5"},
                         {"name", "Sales line"},
                         {"bio", "b"},
                         {"messengers",
                          Json::array({{{"protocol", "tg"}, {"type", "home"}, {"label", "l"}, {"identifier", "i"}}})},
                         {"deny_search_by_name", "on"}},
                        tk.accessToken)
                       .json();
    ASSERT_EQ(created["retcode"], 0) << created.dump();
    int64_t wid = created["widget"]["subscription"]["id"];
    EXPECT_EQ(created["widget"]["category"], "flow");
    EXPECT_EQ(created["widget"]["subscription"]["last_name"], "line");
    EXPECT_EQ(created["widget"]["deny_search_by_name"], "on");

    auto list = get(widgets, tk.accessToken).json();
    EXPECT_EQ(list["widgets"].size(), 2u); // the demo persona and the new flow
    Json cfg{{"menu", {{"1", "sales"}}}, {"hours", Json::array({1, 2})}};
    EXPECT_EQ(send(http::verb::put, widgets + "/" + std::to_string(wid), {{"configuration", cfg}}, tk.accessToken)
                  .json()["retcode"],
              0);
    EXPECT_EQ(get(widgets + "/" + std::to_string(wid), tk.accessToken).json()["widget"]["configuration"], cfg);
    // A configuration past the inline size is taken and served whole too (parsed and written aside).
    Json large{{"menu", {{"1", std::string(200000, 'm')}}}, {"n", 7}};
    EXPECT_EQ(send(http::verb::put, widgets + "/" + std::to_string(wid), {{"configuration", large}}, tk.accessToken)
                  .json()["retcode"],
              0);
    Json got = get(widgets + "/" + std::to_string(wid), tk.accessToken).json()["widget"];
    EXPECT_EQ(got["configuration"], large);
    EXPECT_EQ(got["category"], "flow");
    EXPECT_EQ(
        send(http::verb::put, widgets + "/" + std::to_string(wid), {{"configuration", "text"}}, tk.accessToken).status,
        400);

    // Another account sees none of it.
    struct Case {
        http::verb v;
        std::string target;
        Json body;
    } foreignCalls[] = {
        {http::verb::get, widgets + "/" + std::to_string(wid), nullptr},
        {http::verb::put, widgets + "/" + std::to_string(wid), {{"configuration", cfg}}},
        {http::verb::delete_, widgets + "/" + std::to_string(wid), nullptr},
        {http::verb::patch, "/api/v4/tallik/subscriptions/" + std::to_string(demo), {{"first_name", "Mallory"}}},
        {http::verb::delete_, "/api/v4/sessions/" + std::to_string(tk2.sessionId), nullptr},
    };
    for (const auto& c : foreignCalls) {
        auto r = c.body.is_null() ? request(*server, c.v, c.target, {}, auth(foreign))
                                  : send(c.v, c.target, c.body, foreign);
        EXPECT_EQ(r.json()["retcode"], 1) << c.target;
    }

    Json profile{{"first_name", "Dana"},
                 {"last_name", "Q"},
                 {"email", "d@example.invalid"},
                 {"customizations", {{"deny_search_by_name", "on"}}}};
    EXPECT_EQ(send(http::verb::patch, "/api/v4/tallik/subscriptions/" + std::to_string(demo), profile, tk.accessToken)
                  .json()["retcode"],
              0);
    EXPECT_EQ(send(http::verb::patch, "/api/v4/tallik/subscriptions/" + std::to_string(demo), {{"country_id", "DE"}},
                   tk.accessToken)
                  .json()["retcode"],
              0);
    Json sub = get("/api/v4/subscription", tk.accessToken).json()["subscription"];
    EXPECT_EQ(sub["first_name"], "Dana");
    EXPECT_EQ(sub["country_id"], "DE");
    EXPECT_EQ(sub["customizations"]["deny_search_by_name"], "on");

    EXPECT_EQ(request(*server, http::verb::delete_, widgets + "/" + std::to_string(wid), {}, auth(tk.accessToken))
                  .json()["retcode"],
              0);
    EXPECT_EQ(get(widgets + "/" + std::to_string(wid), tk.accessToken).json()["retcode"], 1);

    auto sessions = get("/api/v4/sessions", tk.accessToken).json()["sessions"];
    ASSERT_EQ(sessions.size(), 2u);
    EXPECT_EQ(sessions[0]["device_id"], "dev-a");
    EXPECT_EQ(sessions[0]["state"], "current");
    EXPECT_EQ(request(*server, http::verb::delete_, "/api/v4/sessions/" + std::to_string(tk2.sessionId), {},
                      auth(tk.accessToken))
                  .json()["retcode"],
              0);
    EXPECT_EQ(get("/api/v4/subscription", tk2.accessToken).json()["error"], "invalid_token");
    EXPECT_EQ(get("/api/v4/sessions", tk.accessToken).json()["sessions"].size(), 1u);
}

TEST_F(WebApi, OnlyANameOrPictureChangeOfTheAccountsOwnSubscriptionTellsTheRenameHook)
{
    int64_t demo = api->demoSubscriptionId();
    auto tk = api->issueTokens(demo, "dev-a");
    const std::string widgets = "/api/v4/tallik/subscription/widgets";
    Json created =
        send(http::verb::post, widgets, {{"configuration_template_id", "-5"}, {"name", "Sales line"}}, tk.accessToken)
            .json();
    ASSERT_EQ(created["retcode"], 0) << created.dump();
    const int64_t flow = created["widget"]["subscription"]["id"];
    std::vector<int64_t> told;
    api->onAccountRename([&](int64_t id) { told.push_back(id); });
    const std::string own = "/api/v4/tallik/subscriptions/" + std::to_string(demo);
    EXPECT_EQ(send(http::verb::patch, own, {{"bio", "b"}}, tk.accessToken).json()["retcode"], 0);
    EXPECT_EQ(send(http::verb::patch, "/api/v4/tallik/subscriptions/" + std::to_string(flow), {{"first_name", "Desk"}},
                   tk.accessToken)
                  .json()["retcode"],
              0);
    EXPECT_TRUE(told.empty());
    EXPECT_EQ(
        send(http::verb::patch, own, {{"first_name", "Dana"}, {"last_name", "Q"}}, tk.accessToken).json()["retcode"],
        0);
    EXPECT_EQ(told, std::vector<int64_t>{demo});
    EXPECT_EQ(send(http::verb::patch, own, {{"avatar_url", "https://127.0.0.1:1/p/k"}}, tk.accessToken).json()["retcode"],
              0);
    EXPECT_EQ(told, (std::vector<int64_t>{demo, demo}));
    api->onAccountRename(nullptr);
}

TEST_F(WebApi, TheBrowserPagesOfCardsTopUpsAndIdentityChecksAreServed)
{
    const struct Case {
        const char* target;
        int status;
        const char* says;
    } cases[] = {
        {"/card", 200, "Add payment method"},      {"/pay?amount=25", 200, "$25"},
        {"/pay?amount=%3Cb%3E", 200, "Top up"},    {"/identity/check/0123456789ab", 200, "Identity check"},
        {"/identity/check/", 404, "not found"},
    };
    for (const Case& c : cases) {
        auto r = request(*server, http::verb::get, c.target);
        EXPECT_EQ(r.status, c.status) << c.target;
        EXPECT_NE(r.body.find(c.says), std::string::npos) << c.target << ": " << r.body;
        EXPECT_EQ(r.body.find("<b>"), std::string::npos) << c.target;
    }
    // The address the identity check hands out is one of them.
    int64_t demo = api->demoSubscriptionId();
    auto tk = api->issueTokens(demo, "dev-a");
    const std::string url =
        send(http::verb::post, "/api/v4/tallik/stripe/verification_session", Json::object(), tk.accessToken)
            .json()
            .value("verification_session_url", "");
    ASSERT_EQ(url.rfind(server->baseUrl() + "/identity/check/", 0), 0u) << url;
    EXPECT_EQ(request(*server, http::verb::get, url.substr(server->baseUrl().size())).status, 200);
}

TEST_F(WebApi, QrSessionSignsInOnceAfterApproval)
{
    Json qr = send(http::verb::post, "/api/v4/tallik/qr_auth_sessions?" + signedQuery(serverTime()),
                   {{"client_id", api->settings().clientId}})
                  .json();
    ASSERT_EQ(qr["retcode"], 0);
    std::string id = qr["qr_auth_session"]["id"];
    auto pull = [&] {
        return "/api/v4/tallik/qr_auth_sessions/" + id + "?device_name=PC&device_id=dq&platform=win&" +
               signedQuery(serverTime());
    };
    Json waiting = get(pull()).json(); // not approved yet: the same session, no sign-in
    EXPECT_EQ(waiting["retcode"], 0);
    EXPECT_EQ(waiting["qr_auth_session"]["id"], id);
    EXPECT_FALSE(waiting.contains("access_token"));
    EXPECT_TRUE(api->approveQrSession(id, api->demoSubscriptionId()));
    Json in = get(pull()).json();
    EXPECT_EQ(in["retcode"], 0);
    EXPECT_EQ(in["qr_auth_session"]["id"], id);
    EXPECT_EQ(get("/api/v4/subscription", in["access_token"]).status, 200);
    EXPECT_EQ(get(pull()).json()["retcode"], 1);
}

TEST_F(WebApi, AccountsAndTokensSurviveARestart)
{
    Json login = signUp("+15551230040");
    int64_t demo = api->demoSubscriptionId();
    TearDown();
    SetUp();
    EXPECT_EQ(api->demoSubscriptionId(), demo);
    auto sub = get("/api/v4/subscription", login["access_token"]).json();
    EXPECT_EQ(sub["subscription"]["first_name"], "Ann");
    EXPECT_EQ(get("/api/v4/shared_configs/demo-call").json()["shared_config"]["phone_action"], "call");
    EXPECT_EQ(get("/api/v4/shared_configs/nope").status, 404);
}

TEST_F(WebApi, SilencedRequestGetsNoAnswerWhileOthersDo)
{
    api->silenceNext(1);
    asio::io_context io;
    asio::ssl::context ctx(asio::ssl::context::tls_client);
    ctx.load_verify_file(server->certs().caCertPath());
    ctx.set_verify_mode(asio::ssl::verify_peer);
    asio::ssl::stream<tcp::socket> quiet(io, ctx);
    SSL_set1_host(quiet.native_handle(), "localhost");
    tcp::resolver r(io);
    asio::connect(quiet.next_layer(), r.resolve("127.0.0.1", std::to_string(server->port())));
    quiet.handshake(asio::ssl::stream_base::client);
    std::string req = "GET /api/v4/time HTTP/1.1\r\nHost: localhost\r\n\r\n";
    asio::write(quiet, asio::buffer(req));
    // Pump until the server has taken the request in (bounded), then ask on another connection.
    for (int i = 0; i < 100000 && api->requestLog().empty(); ++i) std::this_thread::yield();
    ASSERT_EQ(api->requestLog().size(), 1u);
    EXPECT_EQ(get("/api/v4/time").status, 200);
    // Only session tickets may wait on the silenced connection: a read finds no reply.
    quiet.next_layer().non_blocking(true);
    char buf[512];
    boost::system::error_code ec;
    size_t n = quiet.read_some(asio::buffer(buf), ec);
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(ec, asio::error::would_block) << ec.message();
}

TEST_F(WebApi, ConvertedNumberJoinsTheAccountAndPhoneNumberChangeRotatesTokens)
{
    auto tk = api->issueTokens(api->demoSubscriptionId(), "dev-c");
    ASSERT_EQ(smart("+15551230050").json()["retcode"], 0);
    std::string code = api->verificationCode("+15551230050").value();
    Json conv = send(http::verb::post, "/api/v4/rented_phone_numbers/convert",
                     {{"phone_number", "+15551230050"}, {"code", code}}, tk.accessToken)
                    .json();
    ASSERT_EQ(conv["retcode"], 0) << conv.dump();
    int64_t rented = conv["rented_phone_number"]["id"];
    auto numbers = get("/api/v4/subscription", tk.accessToken).json()["subscription"]["softphone_numbers"];
    ASSERT_EQ(numbers.size(), 1u);
    EXPECT_EQ(numbers[0]["id"], rented);
    EXPECT_EQ(numbers[0]["international_format"], "+15551230050");
    // The converted number signs its account in.
    ASSERT_EQ(smart("+15551230050").json()["retcode"], 0);
    Json in = send(http::verb::post, "/api/v4/phone_number_auth/verify?" + signedQuery(serverTime()),
                   {{"phone_number", "+15551230050"},
                    {"code", api->verificationCode("+15551230050").value()},
                    {"device_id", "dev-c2"}})
                  .json();
    EXPECT_EQ(in["subscription"]["id"], api->demoSubscriptionId()) << in.dump();
    EXPECT_FALSE(in.value("access_token", std::string()).empty());
    EXPECT_EQ(send(http::verb::post, "/api/v4/rented_phone_numbers/convert",
                   {{"phone_number", "+15551230050"}, {"code", code}})
                  .json()["error"],
              "invalid_token");

    // A new cell phone: verified, then set with its sign-up token.
    ASSERT_EQ(smart("+15551230051").json()["retcode"], 0);
    std::string q = signedQuery(serverTime());
    Json v = send(http::verb::post, "/api/v4/phone_number_auth/verify?" + q,
                  {{"phone_number", "+15551230051"}, {"code", api->verificationCode("+15551230051").value()}})
                 .json();
    ASSERT_TRUE(v.contains("signature"));
    Json body{{"phone_number", "+15551230051"},
              {"signature", v["signature"]},
              {"timestamp", std::to_string(v["timestamp"].get<uint64_t>())}};
    Json forged = body;
    forged["phone_number"] = "+15551230052";
    EXPECT_EQ(
        send(http::verb::post, "/api/v4/tallik/subscription/phone_number", forged, tk.accessToken).json()["retcode"],
        1);
    Json changed = send(http::verb::post, "/api/v4/tallik/subscription/phone_number", body, tk.accessToken).json();
    ASSERT_EQ(changed["retcode"], 0) << changed.dump();
    EXPECT_EQ(changed["subscription"]["id"], api->demoSubscriptionId());
    EXPECT_EQ(changed["subscription"]["cell_phone"]["international_format"], "+15551230051");
    EXPECT_EQ(get("/api/v4/subscription", tk.accessToken).status, 401);
    EXPECT_EQ(get("/api/v4/subscription", changed["access_token"]).status, 200);
}

TEST_F(WebApi, CaptchaChannelsNeedAnAnswerAndRevokedAccountsLoseTheirTokens)
{
    api->setAuthChannels({"sms", "pstn"}, {"sms"});
    auto ch = get("/api/v4/phone_number_auth/channels?country_code=US&" + signedQuery(serverTime())).json();
    EXPECT_EQ(ch["channels"], Json({"sms", "pstn"}));
    EXPECT_EQ(ch["captcha_channels"], Json({"sms"}));
    EXPECT_EQ(smart("+15551230060", "sms").json()["errors"]["captcha"], Json({"required"}));
    EXPECT_EQ(smart("+15551230060", "pstn").json()["retcode"], 0);

    int64_t id = api->createAccount("+15551230061", "Eve");
    auto tk = api->issueTokens(id);
    EXPECT_EQ(get("/api/v4/subscription", tk.accessToken).json()["subscription"]["first_name"], "Eve");
    api->revokeSessions(id);
    EXPECT_EQ(get("/api/v4/subscription", tk.accessToken).json()["error"], "invalid_token");
    std::string body = "client_id=" + api->settings().clientId + "&client_secret=" + api->settings().clientSecret +
                       "&grant_type=refresh_token&refresh_token=" + tk.refreshToken;
    EXPECT_EQ(request(*server, http::verb::post, "/api/v4/token", body).json()["error"], "invalid_grant");
}

} // namespace

TEST_F(WebApi, ExpiredAccessTokensAreRefusedAndTheirRefreshTokensStillRenewThem)
{
    const int64_t demo = api->demoSubscriptionId();
    const auto a = api->issueTokens(demo, "dev-x"), b = api->issueTokens(demo, "dev-y");
    const int64_t other = api->createAccount("+15551230077", "Oz");
    const auto c = api->issueTokens(other, "dev-z");
    EXPECT_EQ(api->expireAccessTokens(demo), 2);
    for (const auto* tk : {&a, &b})
        EXPECT_EQ(get("/api/v4/subscription", tk->accessToken).json()["error"], "invalid_token");
    EXPECT_EQ(get("/api/v4/subscription", c.accessToken).status, 200) << "another account keeps its tokens";

    const auto& st = api->settings();
    auto r = request(*server, http::verb::post, "/api/v4/token",
                     "client_id=" + st.clientId + "&client_secret=" + st.clientSecret +
                         "&grant_type=refresh_token&refresh_token=" + a.refreshToken,
                     {{"Content-Type", "application/x-www-form-urlencoded"}});
    ASSERT_EQ(r.status, 200) << r.body;
    EXPECT_EQ(get("/api/v4/subscription", r.json()["access_token"].get<std::string>()).status, 200);
    EXPECT_EQ(api->expireAccessTokens(12345678), 0);
}

TEST_F(WebApi, DeviceSessionsListTheAccountsDevicesWithTheirState)
{
    const int64_t id = api->createAccount("+15551230078", "Di");
    api->issueTokens(id, "dev-1");
    api->issueTokens(id, "dev-2");
    api->revokeSessions(id);
    api->issueTokens(id, "dev-3");
    std::vector<std::string> seen;
    for (const auto& s : api->deviceSessions(id)) seen.push_back(s.deviceId + " " + s.state);
    EXPECT_EQ(seen, (std::vector<std::string>{"dev-1 revoked", "dev-2 revoked", "dev-3 active"}));
    EXPECT_TRUE(api->deviceSessions(987654).empty());
}

TEST_F(WebApi, AGroupsMembersAndDirectoryAreReadByItsMembersOnly)
{
    const std::string owner = signUp("+15551230070")["access_token"];
    const std::string outsider = signUp("+15551230071")["access_token"];
    Json group = send(http::verb::post, "/api/v4/tallik/groups", {{"name", "Front desk"}}, owner).json();
    ASSERT_EQ(group["retcode"], 0) << group.dump();
    const std::string base = "/api/v4/tallik/groups/" + std::to_string(group["group"]["id"].get<int64_t>());
    struct Case {
        const char* who;
        const std::string& token;
        int status;
    };
    for (const Case& c : {Case{"a member", owner, 200}, Case{"a signed-in outsider", outsider, 403}}) {
        for (const char* list : {"/company_directory", "/group_members"}) {
            SCOPED_TRACE(std::string(c.who) + " reads " + list);
            Reply r = get(base + list, c.token);
            EXPECT_EQ(r.status, c.status) << r.body;
            if (c.status == 200) {
                EXPECT_EQ(r.json()["retcode"], 0);
            }
        }
    }
}

TEST_F(WebApi, TheGroupHookHearsEachGroupMadeAndEachMemberWhoJoinsByAnAnsweredInvite)
{
    std::vector<DevService::WebApi::Module::GroupChange> heard;
    api->onGroupChange([&heard](const DevService::WebApi::Module::GroupChange& c) { heard.push_back(c); });
    const std::string owner = signUp("+15551230072")["access_token"];
    Json made =
        send(http::verb::post, "/api/v4/tallik/groups", {{"name", "Ops"}, {"description", "On call"}}, owner).json();
    ASSERT_EQ(made["retcode"], 0) << made.dump();
    const int64_t gid = made["group"]["id"].get<int64_t>();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_TRUE(heard[0].created);
    EXPECT_EQ(heard[0].groupId, gid);
    EXPECT_EQ(heard[0].name, "Ops");
    EXPECT_EQ(heard[0].description, "On call");

    // The knobs' invitation, answered by its member: the member joins once.
    const int64_t demo = api->demoSubscriptionId();
    const std::string member = api->issueTokens(demo).accessToken;
    const int64_t invite = api->putGroupInvite(gid, demo, heard[0].member);
    auto answer = [&](const char* status) {
        auto h = auth(member);
        h.emplace_back("Content-Type", "application/x-www-form-urlencoded");
        return request(*server, http::verb::put, "/api/v4/tallik/invites/" + std::to_string(invite),
                       std::string("confirmation_status=") + status, h)
            .json();
    };
    EXPECT_EQ(answer("confirmed")["retcode"], 0);
    EXPECT_EQ(answer("confirmed")["retcode"], 0);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_FALSE(heard[1].created);
    EXPECT_EQ(heard[1].groupId, gid);
    EXPECT_EQ(heard[1].member, demo);

    // A group the knob makes is the owner's, with the owner as its member.
    const int64_t other = api->putGroup(demo, "Desk");
    Reply members = get("/api/v4/tallik/groups/" + std::to_string(other) + "/group_members", member);
    EXPECT_EQ(members.status, 200) << members.body;
    EXPECT_NE(members.body.find(std::to_string(demo)), std::string::npos) << members.body;
}
