#pragma once
// The web API on an ephemeral port, and HTTPS requests to it trusting only the service's CA.
#include "DevService/WebApi/Module.h"

#include "DevService/WebApi/Crypto.h"
#include "DevServiceTest/TempDir.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <thread>

namespace WebApiTest {

namespace asio = boost::asio;
namespace http = boost::beast::http;
using tcp = asio::ip::tcp;
using Json = nlohmann::json;
using DevService::WebApi::sha256Hex;

using DevServiceTest::TempDir;

struct Reply {
    int status = 0;
    std::string body;
    http::fields headers;
    Json json() const { return Json::parse(body, nullptr, false); }
};

// One TLS connection per request, trusting only the service's CA.
inline Reply request(const DevService::Server& s, http::verb v, const std::string& target, const std::string& body = {},
                     const std::vector<std::pair<std::string, std::string>>& headers = {}, uint16_t port = 0)
{
    asio::io_context io;
    asio::ssl::context ctx(asio::ssl::context::tls_client);
    ctx.load_verify_file(s.certs().caCertPath());
    ctx.set_verify_mode(asio::ssl::verify_peer);
    asio::ssl::stream<tcp::socket> stream(io, ctx);
    SSL_set1_host(stream.native_handle(), "localhost");
    tcp::resolver r(io);
    asio::connect(stream.next_layer(), r.resolve("127.0.0.1", std::to_string(port ? port : s.port())));
    stream.handshake(asio::ssl::stream_base::client);
    http::request<http::string_body> req(v, target, 11);
    req.set(http::field::host, "localhost");
    for (const auto& [k, val] : headers) req.set(k, val);
    req.body() = body;
    req.prepare_payload();
    http::write(stream, req);
    boost::beast::flat_buffer buf;
    http::response_parser<http::string_body> parser;
    parser.body_limit(64u * 1024 * 1024);
    if (v == http::verb::head) parser.skip(true);
    http::read(stream, buf, parser);
    auto res = parser.release();
    Reply out{static_cast<int>(res.result_int()), res.body(), {}};
    for (const auto& f : res) out.headers.set(f.name_string(), f.value());
    return out;
}

struct WebApi : ::testing::Test {
    void SetUp() override
    {
        DevService::WebApi::Settings st;
        st.printCodes = false;
        st.hashDifficulty = 2;
        // Long polls answer at once unless a test holds them.
        st.qrPullHoldMs = 0;
        st.challengeHoldMs = 0;
        adjust(st);
        server = std::make_unique<DevService::Server>(DevService::Server::Options{dir.path});
        api = DevService::WebApi::install(*server, st);
        beforeStart();
        server->start();
    }
    virtual void adjust(DevService::WebApi::Settings&) {}
    virtual void beforeStart() {}
    void TearDown() override
    {
        server->stop();
        api.reset();
        server.reset();
    }

    // A signature with a nonce of its own: the service takes each nonce once.
    std::string signedQuery(uint64_t t, const std::string& id = {}, const std::string& secret = {})
    {
        const auto& st = api->settings();
        std::string cid = id.empty() ? st.clientId : id;
        char nonce[17];
        std::snprintf(nonce, sizeof nonce, "%016llx", static_cast<unsigned long long>(++nonces));
        std::string psig = sha256Hex(cid + nonce + std::to_string(t) + (secret.empty() ? st.clientSecret : secret));
        return "psig=" + psig + "&cnonce=" + nonce + "&client_id=" + cid + "&_t=" + std::to_string(t);
    }
    uint64_t serverTime() { return request(*server, http::verb::get, "/api/v4/time").json()["_t"].get<uint64_t>(); }
    Reply get(const std::string& target, const std::string& token = {})
    {
        return request(*server, http::verb::get, target, {}, auth(token));
    }
    Reply send(http::verb v, const std::string& target, const Json& body, const std::string& token = {})
    {
        auto h = auth(token);
        h.emplace_back("Content-Type", "application/json");
        return request(*server, v, target, body.dump(), h);
    }
    static std::vector<std::pair<std::string, std::string>> auth(const std::string& token)
    {
        if (token.empty()) return {};
        return {{"Authorization", "Bearer " + token}};
    }
    // Runs both steps of the number verification request; gives the second reply.
    Reply smart(const std::string& phone, const std::string& channel = "sms",
                std::function<std::string(const std::string&, uint32_t)> tamper = {}, const Json& extra = {})
    {
        auto step1 = request(*server, http::verb::post, "/api/v4/phone_number_auth/smart").json();
        EXPECT_EQ(step1["retcode"], 10);
        std::string nonce = step1["error_description"]["signature"]["nonce"];
        uint32_t d = step1["error_description"]["signature"]["hash_difficulty"];
        const auto& st = api->settings();
        uint32_t w = 0;
        std::string psig;
        do {
            ++w;
            psig = sha256Hex(st.clientId + nonce + std::to_string(w) + st.clientSecret);
        } while (psig.find_first_not_of('0') < d);
        std::string query =
            "psig=" + psig + "&nonce=" + nonce + "&w=" + std::to_string(w) + "&client_id=" + st.clientId;
        if (tamper) query = tamper(nonce, w);
        Json body{{"channels", {channel}},
                  {"country_code", "US"},
                  {"phone_number", phone},
                  {"platform", "win"},
                  {"device_id", "dev-1"}};
        if (extra.is_object()) body.update(extra);
        return send(http::verb::post, "/api/v4/phone_number_auth/smart?" + query, body);
    }
    // Signs a new number up and gives its login reply.
    Json signUp(const std::string& phone)
    {
        EXPECT_EQ(smart(phone).json()["retcode"], 0);
        auto code = api->verificationCode(phone);
        EXPECT_TRUE(code);
        Json v = send(http::verb::post, "/api/v4/phone_number_auth/verify?" + signedQuery(serverTime()),
                      {{"phone_number", phone},
                       {"code", code.value_or("")},
                       {"client_id", api->settings().clientId},
                       {"device_id", "dev-1"},
                       {"device_name", "Laptop"},
                       {"platform", "win"}})
                     .json();
        EXPECT_EQ(v["retcode"], 0);
        Json s = send(http::verb::post, "/api/v4/tallik/subscriptions?" + signedQuery(serverTime()),
                      {{"phone_number", phone},
                       {"signature", v["signature"]},
                       {"timestamp", v["timestamp"]},
                       {"client_id", api->settings().clientId},
                       {"device_id", "dev-1"},
                       {"device_name", "Laptop"},
                       {"platform", "win"},
                       {"first_name", "Ann"},
                       {"customizations", {{"deny_search_by_name", "off"}}}})
                     .json();
        EXPECT_EQ(s["retcode"], 0) << s.dump();
        return s;
    }

    uint64_t nonces = 0;
    TempDir dir;
    std::unique_ptr<DevService::Server> server;
    std::shared_ptr<DevService::WebApi::Module> api;
};

} // namespace WebApiTest
