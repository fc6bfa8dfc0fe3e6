// Sign-in as the screens meet it: QR pulls held until approval, the QR picture, the failure knobs
// of the number verification, captcha answers, held challenge checks, the console and the control
// socket.
#include "WebApiSupport.h"

#include "DevService/Control.h"
#include "DevService/WebApi/ControlCommands.h"
#include "DevService/WebApi/QrRoutes.h"
#include "DevService/WebApi/UiRoutes.h"

#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <future>
#include <sstream>

namespace {

using namespace WebApiTest;
using DevService::WebApi::Module;
using DevService::WebApi::QrRoutes;

// Holds long polls far longer than any test runs: only a release answers them.
struct SignIn : WebApi {
    void adjust(DevService::WebApi::Settings& st) override
    {
        st.qrPullHoldMs = 600000;
        st.challengeHoldMs = 600000;
        st.printCodes = true;
        st.console = &console;
        // The path contains a space, so it carries its own shell quotes, and the arguments begin
        // with the space that separates them from the command. The console line can then be pasted
        // into a shell as it stands.
        st.controlProgram = "'/opt/dev service/devservice'";
        st.controlArgs = " --data-dir /d";
    }
    std::string createQr()
    {
        // Opens a session with a freshly signed request and returns its id, which the pulls, the
        // picture and the approval all use.
        Json qr = send(http::verb::post, "/api/v4/tallik/qr_auth_sessions?" + signedQuery(serverTime()),
                       {{"client_id", api->settings().clientId}})
                      .json();
        EXPECT_EQ(qr["retcode"], 0);
        return qr["qr_auth_session"]["id"].get<std::string>();
    }
    std::string pullTarget(const std::string& id)
    {
        // Signs anew at each call. A test that wants to repeat the very same URL must keep the
        // string, since a signed URL whose request has been answered is refused afterwards.
        return "/api/v4/tallik/qr_auth_sessions/" + id + "?device_name=PC&device_id=dq&platform=win&" +
               signedQuery(serverTime());
    }
    // Pumps until n requests are held, within a bound.
    template <class Count>
    bool heldUntil(Count count, size_t n)
    {
        // The bound is 200,000 turns, not a length of time. The count must equal n exactly: with
        // more than n requests held this runs to the end and returns false.
        for (int i = 0; i < 200000; ++i) {
            if (count() == n) return true;
            std::this_thread::yield();
        }
        return false;
    }
    std::string consoleText()
    {
        // Reads the stream on the server's thread, so that the read cannot overlap with the
        // service writing to it there.
        return server->call([&] { return console.str(); });
    }
    std::ostringstream console;
};

TEST_F(SignIn, QrPullIsHeldUntilAPhoneApprovesThenSignsInOnce)
{
    const std::string id = createQr();
    // The console names the command that approves it as it can be run: program and data folder.
    EXPECT_NE(consoleText().find("(approve: '/opt/dev service/devservice' qr-approve " + id + " --data-dir /d)"),
              std::string::npos)
        << consoleText();
    const std::string target = pullTarget(id);
    // The pull blocks until it is answered, so it runs on another thread while this one approves
    // the session. Waiting for the held count first makes sure the approval releases a held pull
    // instead of simply preceding it.
    auto pending = std::async(std::launch::async, [&] { return get(target); });
    ASSERT_TRUE(heldUntil([&] { return api->qr().heldPulls(id); }, 1));
    // The client's retry of a pull still held (the same URL) is taken; once answered it is not.
    auto retried = std::async(std::launch::async, [&] { return get(target); });
    ASSERT_TRUE(heldUntil([&] { return api->qr().heldPulls(id); }, 2));
    // One approval answers both held pulls, the first and its retry.
    EXPECT_TRUE(api->approveQrSession(id, api->demoSubscriptionId()));
    EXPECT_EQ(retried.get().status, 200);
    // The URL that was fine as a retry while held is now refused for its signature, before the
    // state of the session matters.
    EXPECT_EQ(get(target).json()["error"], "invalid_signature");
    Json in = pending.get().json();
    EXPECT_EQ(in["retcode"], 0);
    EXPECT_EQ(in["qr_auth_session"]["id"], id);
    EXPECT_EQ(in["subscription"]["id"], api->demoSubscriptionId());
    EXPECT_FALSE(in["subscription"]["ws_token"].get<std::string>().empty());
    EXPECT_EQ(get("/api/v4/subscription", in["access_token"]).status, 200);
    EXPECT_EQ(api->qr().heldPulls(id), 0u);
    // A newly signed URL rules out the signature as the cause, so retcode 1 here comes from the
    // session having been used.
    EXPECT_EQ(get(pullTarget(id)).json()["retcode"], 1) << "an approved session signs in once";
    EXPECT_FALSE(api->approveQrSession(id, api->demoSubscriptionId()));
}

// Pulls that answer at once: unknown, expired, the other-id knob, and an approved session.
TEST_F(WebApi, QrPullAnswersAtOnceForUnknownExpiredAndRenamedSessions)
{
    auto create = [&] {
        return send(http::verb::post, "/api/v4/tallik/qr_auth_sessions?" + signedQuery(serverTime()),
                    {{"client_id", api->settings().clientId}})
            .json()["qr_auth_session"]["id"]
            .get<std::string>();
    };
    auto pull = [&](const std::string& id) {
        return get("/api/v4/tallik/qr_auth_sessions/" + id + "?" + signedQuery(serverTime())).json();
    };
    EXPECT_EQ(pull("00000000000000000000000000000000")["retcode"], 1);

    const std::string renamed = create();
    // The knob is armed after the session exists and is spent by the next pull. The second pull,
    // with the true id, shows that the session itself was not changed.
    api->qr().answerNextPullWithOtherId();
    Json other = pull(renamed);
    EXPECT_EQ(other["retcode"], 0);
    ASSERT_TRUE(other["qr_auth_session"]["id"].is_string());
    EXPECT_NE(other["qr_auth_session"]["id"], renamed);
    EXPECT_EQ(pull(renamed)["qr_auth_session"]["id"], renamed) << "the knob renames one pull";

    const std::string expiring = create();
    // Moves the service's clock five seconds past the session's lifetime instead of waiting. The
    // pull signs itself after the shift, with the server time asked for again.
    api->setClockSkew(api->settings().qrSessionTtlSec + 5);
    EXPECT_EQ(pull(expiring)["retcode"], 1);
    EXPECT_FALSE(api->approveQrSession(expiring, api->demoSubscriptionId()));
}

// Runs zbarimg on a picture; nullopt when zbarimg is not installed.
std::optional<std::pair<int, std::string>> zbar(const std::string& png, const std::string& dir)
{
    // A missing tool is no failure: callers test the optional and leave out only the decoding
    // checks.
    if (std::system("command -v zbarimg >/dev/null 2>&1") != 0) return std::nullopt;
    const std::string file = dir + "/qr.png";
    // The stream is a temporary, closed at the end of this statement, so the whole picture is
    // written out before zbarimg opens the file.
    std::ofstream(file, std::ios::binary) << png;
    FILE* p = ::popen(("zbarimg --quiet --raw '" + file + "' 2>/dev/null").c_str(), "r");
    if (!p) return std::nullopt;
    std::string out;
    char buf[256];
    // Reads to the end of the output before pclose, so the child cannot stall on a full pipe.
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    // pclose returns a wait status, from which WEXITSTATUS below takes the exit code. The line end
    // that zbarimg prints after the text is trimmed so the result can be compared with the id
    // directly.
    const int status = ::pclose(p);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return std::make_pair(WEXITSTATUS(status), out);
}

// Walks the chunks of a PNG: true when the signature, every length and every CRC hold and IEND ends it.
bool wellFormedPng(const std::string& png)
{
    // The length 8 is explicit on both sides, so a body shorter than the signature compares
    // unequal and is rejected here.
    if (png.compare(0, 8, std::string("\x89PNG\r\n\x1A\n", 8)) != 0) return false;
    size_t at = 8;
    // PNG integers are big-endian. Each char goes through uint8_t first, because a signed char
    // such as 0x89 would otherwise widen to 0xFFFFFF89 and spoil the other bytes.
    auto u32 = [&](size_t i) {
        return uint32_t(uint8_t(png[i])) << 24 | uint32_t(uint8_t(png[i + 1])) << 16 |
               uint32_t(uint8_t(png[i + 2])) << 8 | uint32_t(uint8_t(png[i + 3]));
    };
    // A chunk is 4 bytes of length, 4 of type, the data and 4 of CRC, so 12 + len in all. An IHDR
    // with 13 bytes of data takes 25 and moves at from 8 to 33.
    while (at + 12 <= png.size()) {
        const uint32_t len = u32(at);
        if (at + 12 + len > png.size()) return false;
        const auto* typed = reinterpret_cast<const Bytef*>(png.data() + at + 4);
        // The CRC covers the type and the data but not the length field, hence len + 4 bytes from
        // at + 4. The length check above must come first, as it keeps both this read and that of
        // the stored CRC inside the string.
        if (crc32(0, typed, len + 4) != u32(at + 8 + len)) return false;
        // Bytes after IEND make the picture malformed, as does running out of chunks without
        // meeting IEND.
        if (png.compare(at + 4, 4, "IEND") == 0) return at + 12 == png.size();
        at += 12 + len;
    }
    return false;
}

TEST_F(WebApi, QrPictureIsAPngOfTheSessionIdWithFailureKnobs)
{
    std::string id = send(http::verb::post, "/api/v4/tallik/qr_auth_sessions?" + signedQuery(serverTime()),
                          {{"client_id", api->settings().clientId}})
                         .json()["qr_auth_session"]["id"];
    const std::string path = "/api/v4/tallik/qr_auth_sessions/" + id + "/image";
    Reply picture = get(path); // no credentials
    ASSERT_EQ(picture.status, 200);
    EXPECT_EQ(picture.headers[http::field::content_type], "image/png");
    EXPECT_TRUE(wellFormedPng(picture.body));
    if (auto read = zbar(picture.body, dir.path)) {
        EXPECT_EQ(read->first, 0);
        EXPECT_EQ(read->second, id);
    }

    api->qr().failNextImage(QrRoutes::ImageFailure::ServerError);
    EXPECT_EQ(get(path).status, 500);
    api->qr().failNextImage(QrRoutes::ImageFailure::BrokenPng);
    Reply broken = get(path);
    // The broken picture still comes with status 200 and the PNG content type, so a client can
    // notice the fault only by decoding the body.
    EXPECT_EQ(broken.status, 200);
    EXPECT_EQ(broken.headers[http::field::content_type], "image/png");
    EXPECT_FALSE(wellFormedPng(broken.body));
    if (auto read = zbar(broken.body, dir.path)) {
        EXPECT_EQ(read->second, "") << "nothing reads off the broken picture";
    }
    // Compares whole bodies, so the picture of a session must also come out byte for byte the same
    // each time.
    EXPECT_EQ(get(path).body, picture.body) << "the knobs answer once";
    EXPECT_EQ(get("/api/v4/tallik/qr_auth_sessions/0123/image").status, 404);
}

TEST_F(WebApi, TheMobileAppsCodeIsAPngOfItsLinkFetchedWithoutCredentials)
{
    Reply picture = get(std::string("/api/v4") + QrRoutes::kMobileAppPath);
    ASSERT_EQ(picture.status, 200);
    EXPECT_EQ(picture.headers[http::field::content_type], "image/png");
    EXPECT_TRUE(wellFormedPng(picture.body));
    if (auto read = zbar(picture.body, dir.path)) {
        EXPECT_EQ(read->first, 0);
        // The code must hold an absolute https link, unlike a session's picture, which holds the
        // bare id.
        EXPECT_TRUE(read->second.rfind("https://", 0) == 0) << read->second;
        EXPECT_NE(read->second.find("/mobile-app"), std::string::npos) << read->second;
    }
}

TEST_F(WebApi, CodeRequestAndCheckKnobsAnswerTheirErrorsOnce)
{
    // A null numberError or description means that the case does not check that field.
    struct Case {
        const char* what;
        std::function<void()> arm;
        int retcode;
        const char* numberError; // "errors"."phone_number", when one
        const char* description; // "error_description", when checked
    };
    const Case cases[] = {
        {"number of the service", [&] { api->rejectNextNumber("tallik_number"); }, 1, "tallik_number", nullptr},
        {"landline carrier", [&] { api->rejectNextNumber("invalid_carrier"); }, 1, "invalid_carrier", nullptr},
        {"other number error", [&] { api->rejectNextNumber("blocked_prefix"); }, 1, "blocked_prefix", nullptr},
        {"too many requests", [&] { api->failNextAuth(Module::AuthCall::CodeRequest, 13, ""); }, 13, nullptr, nullptr},
        {"invalid parameters", [&] { api->failNextAuth(Module::AuthCall::CodeRequest, 6, "country mismatch"); }, 6,
         nullptr, "country mismatch"},
        {"forbidden (VPN)", [&] { api->failNextAuth(Module::AuthCall::CodeRequest, 11, ""); }, 11, nullptr, nullptr},
    };
    // Each case arms one knob, meets its error and asks again for the same number. The second
    // request must succeed, which proves the knob is spent and also leaves a code issued for the
    // checks after the loop.
    for (const Case& c : cases) {
        c.arm();
        Json r = smart("+15551239001").json();
        EXPECT_EQ(r["retcode"], c.retcode) << c.what;
        if (c.numberError) {
            EXPECT_EQ(r["errors"]["phone_number"], Json({c.numberError})) << c.what;
        }
        if (c.description) {
            EXPECT_EQ(r["error_description"], c.description) << c.what;
        }
        EXPECT_EQ(smart("+15551239001").json()["retcode"], 0) << c.what << ": once";
    }

    // The check: the knob, then a wrong code (10), then the right one.
    const std::string code = api->verificationCode("+15551239001").value();
    auto verify = [&](const std::string& c) {
        return send(http::verb::post, "/api/v4/phone_number_auth/verify?" + signedQuery(serverTime()),
                    {{"phone_number", "+15551239001"}, {"code", c}})
            .json();
    };
    api->failNextAuth(Module::AuthCall::Verify, 11, "");
    EXPECT_EQ(verify(code)["retcode"], 11);
    // The wrong code must never equal the real one by chance: if the real code is 000000, 111111
    // is sent instead.
    EXPECT_EQ(verify(code == "000000" ? "111111" : "000000")["retcode"], 10);
    // The same code still works here, so neither the armed failure nor a wrong attempt uses it up.
    EXPECT_EQ(verify(code)["retcode"], 0);

    api->failNextAuth(Module::AuthCall::Channels, 13, "");
    // A lambda rather than a string, so that each call is signed anew and the second is not taken
    // for a repeat of the first.
    auto channels = [&] { return "/api/v4/phone_number_auth/channels?country_code=US&" + signedQuery(serverTime()); };
    EXPECT_EQ(get(channels()).json()["retcode"], 13);
    EXPECT_EQ(get(channels()).json()["retcode"], 0);
}

TEST_F(WebApi, ACountryWithoutChannelsOffersNoneWhileOthersKeepTheirs)
{
    // The second list holds the channels offered and the third those that ask for a captcha. AQ
    // gives no third list and must show both as empty arrays, not as missing fields.
    api->setCountryChannels("AQ", {});
    api->setCountryChannels("DE", {"pstn"}, {"pstn"});
    auto channels = [&](const char* iso) {
        return get(std::string("/api/v4/phone_number_auth/channels?country_code=") + iso + "&" +
                   signedQuery(serverTime()))
            .json();
    };
    EXPECT_EQ(channels("AQ")["channels"], Json::array());
    EXPECT_EQ(channels("AQ")["captcha_channels"], Json::array());
    EXPECT_EQ(channels("DE")["channels"], Json({"pstn"}));
    EXPECT_EQ(channels("DE")["captcha_channels"], Json({"pstn"}));
    // A country without an override keeps the general list, whatever was set for the others.
    EXPECT_EQ(channels("US")["channels"], Json({"sms", "pstn", "pstn_challenge"}));
}

TEST_F(WebApi, CaptchaChannelTakesTheAnswerOfASolvedSessionOnce)
{
    // Puts sms on both lists: the channel is offered, but a request for it needs a captcha answer.
    api->setAuthChannels({"sms"}, {"sms"});
    // Set high so that the single poll below finds the session unsolved; solveCaptcha then decides
    // when the answer appears.
    api->ui().setCaptchaPolls(100);
    Json started = send(http::verb::post, "/api/v4/tallik/captcha_sessions", Json::object()).json();
    const std::string session = started["captcha_session"]["id"];
    const std::string poll = "/api/v4/tallik/captcha_sessions/" + session;
    EXPECT_FALSE(get(poll).json()["captcha_session"].contains("g-recaptcha-response-data"));
    api->ui().solveCaptcha(session);
    const std::string answer = get(poll).json()["captcha_session"]["g-recaptcha-response-data"];

    auto ask = [&](const std::string& a) {
        return smart("+15551239002", "sms", {}, {{"g-recaptcha-response-data", a}}).json();
    };
    // Knowing the session id is not enough to form an answer. The refusal must not spend the real
    // one either, as the next request still uses it.
    EXPECT_EQ(ask("solved-" + session)["errors"]["captcha"], Json({"invalid"})) << "a made-up answer";
    EXPECT_EQ(ask(answer)["retcode"], 0);
    EXPECT_EQ(ask(answer)["errors"]["captcha"], Json({"invalid"})) << "an answer serves one request";
}

TEST_F(SignIn, ChallengeCheckIsHeldUntilTheCallArrives)
{
    Json ch = smart("+15551239003", "pstn_challenge").json();
    ASSERT_EQ(ch["retcode"], 0);
    const std::string session = ch["pstn_challenge"]["session_id"];
    const std::string digits = ch["pstn_challenge"]["auth_code"];
    const std::string q = signedQuery(serverTime());
    auto pending = std::async(std::launch::async, [&] {
        // The check names only the session and sends no code: the arrival of the call is what
        // answers it. The query was signed beforehand on the test's thread.
        return send(http::verb::post, "/api/v4/phone_number_auth/verify?" + q, {{"session_id", session}});
    });
    // The check must be held before the challenge is completed; otherwise it might find the call
    // already there and the release would go untested.
    ASSERT_TRUE(heldUntil([&] { return api->heldChallengeChecks(session); }, 1));
    api->completeChallenge(session);
    Json v = pending.get().json();
    EXPECT_EQ(v["retcode"], 0);
    EXPECT_EQ(v["signature"].get<std::string>().size(), 64u);
    // The digits printed for the developer must be those the client received in its challenge.
    EXPECT_NE(consoleText().find("call challenge for +15551239003: digits " + digits), std::string::npos);
}

TEST_F(SignIn, IssuedCodesArePrintedOnTheConsole)
{
    ASSERT_EQ(smart("+15551239004", "pstn").json()["retcode"], 0);
    const std::string code = api->verificationCode("+15551239004").value();
    // The line end is part of the expected text, so a longer number that merely begins with the
    // code does not match.
    EXPECT_NE(consoleText().find("verification code for +15551239004 (pstn): " + code + "\n"), std::string::npos)
        << consoleText();
}

TEST_F(WebApi, TextToSpeechPublishesAnMp3)
{
    const auto tk = api->issueTokens(api->demoSubscriptionId());
    Json r = send(http::verb::post, "/api/v4/text_to_speech", {{"text", "Hello there"}}, tk.accessToken).json();
    ASSERT_EQ(r["retcode"], 0);
    const std::string uri = r["publish_uri"];
    // The link is absolute and must start with this server's base URL, which is cut off below
    // because get() takes only the target.
    ASSERT_EQ(uri.rfind(server->baseUrl(), 0), 0u) << uri;
    Reply mp3 = get(uri.substr(server->baseUrl().size()));
    ASSERT_EQ(mp3.status, 200);
    EXPECT_EQ(mp3.headers[http::field::content_type], "audio/mpeg");
    ASSERT_GE(mp3.body.size(), 2u);
    EXPECT_EQ(uint8_t(mp3.body[0]), 0xFF);
    // A frame sync is eleven set bits: all of the first byte and the top three of the second. For
    // a second byte of 0xFB, masking with 0xE0 leaves 0xE0. The body must therefore begin with a
    // frame; one that opened with an ID3 tag would fail.
    EXPECT_EQ(uint8_t(mp3.body[1]) & 0xE0, 0xE0) << "an MPEG frame sync";
}

// Runs the service with its control channel attached, so that commands sent by way of the data
// folder reach the same API object the HTTP requests use.
struct ControlSocket : WebApi {
    void beforeStart() override
    {
        // The commands are registered before the server starts, so none can arrive while they are
        // still being added.
        control = std::make_unique<DevService::Control>(*server);
        DevService::WebApi::addControlCommands(*control, *api);
    }
    void TearDown() override
    {
        // The order matters: the server stops first, so no command is running when control is
        // destroyed, and control goes before the base fixture tears down the server and API it was
        // built on.
        server->stop();
        control.reset();
        WebApi::TearDown();
    }
    std::unique_ptr<DevService::Control> control;
};

TEST_F(ControlSocket, QrApproveReachesTheRunningServiceAndRefusesUnknownSessions)
{
    std::string id = send(http::verb::post, "/api/v4/tallik/qr_auth_sessions?" + signedQuery(serverTime()),
                          {{"client_id", api->settings().clientId}})
                         .json()["qr_auth_session"]["id"];
    // A second account, named in the command, shows that the approval signs in the id given and
    // not the demo subscription.
    const int64_t eve = api->createAccount("+15551239005", "Eve");
    // The data folder is all the sender needs to reach the running service, as when the command is
    // typed in another shell.
    const std::string answer = DevService::Control::send(dir.path, "qr-approve " + id + " " + std::to_string(eve));
    EXPECT_EQ(answer.rfind("ok ", 0), 0u) << answer;
    Json in = get("/api/v4/tallik/qr_auth_sessions/" + id + "?" + signedQuery(serverTime())).json();
    EXPECT_EQ(in["subscription"]["id"], eve);

    struct Case {
        std::string line, answer;
    };
    // The first case repeats the approval that has just been used, and gets the same answer as for
    // an unknown session. In the third, the session x does not exist either, yet the answer is
    // about 12y: the subscription id is checked first, and as a whole, so its leading digits do
    // not count.
    const Case cases[] = {
        {"qr-approve " + id, "error unknown or expired QR session " + id},
        {"qr-approve", "error usage: qr-approve <session id> [<subscription id>]"},
        {"qr-approve x 12y", "error 12y: not a subscription id"},
        {"drop-tables", "error unknown command drop-tables"},
        {"", "error empty command"},
    };
    for (const Case& c : cases) EXPECT_EQ(DevService::Control::send(dir.path, c.line), c.answer) << c.line;
}

} // namespace
