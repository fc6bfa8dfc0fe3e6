#pragma once
// DevService::WebApi::Module: the service's web API v4 on a DevService::Server: server time,
// signed sign-in calls with proof of work, bearer calls with rotating refresh tokens, account,
// widgets, device sessions, storage, shared configurations, update check and installer download.
// Handlers run on the server's I/O thread; the knobs below may be called from any thread while the
// server runs (they hop onto the I/O thread), or before start() from the creating thread, but not
// after stop().
#include "DevService/Server.h"
#include "DevService/WebApi/HeldReplies.h"
#include "DevService/WebApi/JsonReply.h"
#include "DevService/WebApi/Settings.h"

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace DevService::WebApi {

class DownloadHost;
class QrRoutes;
class UiRoutes;

class Module {
public:
    Module(Server& server, Settings settings);
    ~Module();
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    // The settings given at install; the difficulty and poll knobs change them on the I/O thread.
    const Settings& settings() const { return m_settings; }

    struct Tokens {
        int64_t sessionId = 0;
        int64_t subscriptionId = 0;
        std::string accessToken, refreshToken, wsToken;
    };

    // Knobs for tests.
    void failNextBearer(int count = 1); // "invalid_token" on the next bearer calls
    void failNext503(int count);        // 503 on the next requests
    // How the next token refreshes fail: 503, a 200 whose body is not JSON, or a 400 whose error
    // is not invalid_grant. The refresh token presented stays valid.
    enum class TokenFailure { Unavailable, MalformedJson, OtherError };
    void failNextToken(TokenFailure how, int count = 1);
    void silenceNext(int count);                // the next requests are never answered
    void slowNext(int count, uint32_t delayMs); // the next requests are answered late
    void setClockSkew(int64_t seconds);         // shifts the server clock
    void dropNextDownloadAfter(size_t bytes);   // the next download closes after this many body bytes
    void setHashDifficulty(uint32_t difficulty);
    void setUploadUrlAfterPolls(uint32_t polls);
    // Announces an update (empty version: none) and serves its installer.
    void setUpdate(const std::string& version, const std::string& installer, const std::string& bytes);
    void setStableInstaller(const std::string& bytes);
    void overrideInstallerSha256(const std::string& hex);                 // empty: the real digest again
    bool approveQrSession(const std::string& id, int64_t subscriptionId); // QrRoutes::approve
    // The challenge call arrived: a check held on the session answers now.
    void completeChallenge(const std::string& sessionId);
    // The next calls of this kind fail with retcode (and error_description message).
    enum class AuthCall { Channels, CodeRequest, Verify };
    void failNextAuth(AuthCall call, int retcode, const std::string& message, int count = 1);
    // The next code requests are refused with "errors"."phone_number" [error] ("tallik_number",
    // "invalid_carrier", or any other text).
    void rejectNextNumber(const std::string& error, int count = 1);
    // The channels offered for one country (ISO code), instead of those of setAuthChannels;
    // empty lists: the country has no channels.
    void setCountryChannels(const std::string& iso, const std::vector<std::string>& channels,
                            const std::vector<std::string>& captcha = {});
    // Checks of challenge sessions held open now.
    size_t heldChallengeChecks(const std::string& sessionId) const;
    void addSharedConfig(const std::string& id, const std::string& json);
    // The next shared-configuration replies: this HTTP status with an error body / a 200 whose
    // body is not JSON.
    void failNextSharedConfig(int status, int count = 1);
    void malformNextSharedConfig(int count = 1);
    // The channels offered, and those that ask for a captcha answer in the verification request.
    void setAuthChannels(const std::vector<std::string>& channels, const std::vector<std::string>& captcha);
    int64_t createAccount(const std::string& phone, const std::string& firstName);
    void revokeSessions(int64_t subscriptionId); // every token of the account stops working
    // The access tokens of the account's active sessions expire now (bearer calls answer
    // "invalid_token"); their refresh tokens stay valid. Gives the sessions touched.
    int expireAccessTokens(int64_t subscriptionId);
    // The account's device sessions, oldest first (state "active" or "revoked").
    struct DeviceSession {
        int64_t id = 0;
        std::string deviceId, state;
    };
    std::vector<DeviceSession> deviceSessions(int64_t subscriptionId) const;
    // "customizations"."softphone_fraud_detected" of every subscription object; empty: absent.
    // A non-empty status also refuses card top-ups with that status (retcode 11).
    void setFraudDetected(const std::string& status);
    // The Stripe payout account of a subscription as the status route reports it.
    void setStripeAccount(int64_t subscriptionId, const std::string& status, bool active);
    // The next count invoice checkouts (a message id given) answer retcode 0 without "url".
    void answerNextInvoiceCheckoutsWithoutUrl(int count = 1);
    // The next count configuration writes (PUT of a widget) are refused with retcode 6.
    void refuseNextWidgetPuts(int count = 1) { m_refuseWidgetPuts = count; }

    std::optional<std::string> verificationCode(const std::string& phone) const;
    int64_t demoSubscriptionId() const { return m_demoId; }
    Tokens issueTokens(int64_t subscriptionId, const std::string& deviceId = "test-device");
    // New tokens for the session as a number change gives them: its refresh token held before
    // becomes a replay (presenting it revokes the session).
    Tokens reissueTokens(int64_t sessionId);
    std::optional<std::string> storedFile(const std::string& id);
    std::vector<std::string> requestLog() const; // "METHOD /path" of the requests, in order
    std::string downloadBaseUrl() const;         // the download host, or the server's base URL
    uint64_t now() const;                        // the server clock with the skew
    // The routes of the UI module's own requests, with their knobs and request record.
    UiRoutes& ui() { return *m_ui; }
    // The QR sign-in sessions, with their knobs.
    QrRoutes& qr() { return *m_qr; }
    // Groups (GroupRoutes.cpp). Knobs: a group of owner named name, and an invitation of member
    // into it from originator, each giving its id. The hook hears, on the I/O thread, each group a
    // caller made (member: its owner) and each member who joined one by an answered invite.
    // A group made (created, its owner as member), a member who joined, or (invited) a member the
    // group's owner (originator) invited by the invite of that id.
    struct GroupChange {
        int64_t groupId = 0;
        int64_t member = 0;
        bool created = false;
        std::string name, description;
        bool invited = false;
        int64_t inviteId = 0;
        int64_t originator = 0;
    };
    int64_t putGroup(int64_t owner, const std::string& name);
    int64_t putGroupInvite(int64_t groupId, int64_t member, int64_t originator);
    void onGroupChange(std::function<void(const GroupChange&)> hook);
    // The chat server's side of the account's numbers (linkNumbersToChat): whether a number is
    // one the service sold (it cannot sign in), a number converted to an account, and the active
    // numbers the account bought (listed in its "softphone_numbers" after the converted ones).
    struct BoughtNumber {
        int64_t id = 0;
        std::string international, country, name;
    };
    struct NumberHooks {
        std::function<bool(const std::string&)> isServiceNumber;
        std::function<void(int64_t subscriptionId, const std::string& e164)> converted;
        std::function<std::vector<BoughtNumber>(int64_t subscriptionId)> bought;
    };
    void setNumberHooks(NumberHooks hooks);
    // The hook hears, on the I/O thread, the id of each account whose own (main) subscription's
    // names or picture a profile update changed.
    void onAccountRename(std::function<void(int64_t subscriptionId)> hook);

private:
    friend class UiRoutes;
    friend class QrRoutes;
    friend class FlowRoutes; // call-flow and access-control routes, in their own file
    bool takeWidgetPutRefusal()
    {
        int n = m_refuseWidgetPuts.load();
        while (n > 0 && !m_refuseWidgetPuts.compare_exchange_weak(n, n - 1)) {}
        return n > 0;
    }
    std::atomic<int> m_refuseWidgetPuts{0};
    // Groups with the company directory, and running calls' visual call flow, in their own files.
    friend class GroupRoutes;
    std::function<void(const GroupChange&)> m_groupChange; // I/O thread
    NumberHooks m_numberHooks;                             // I/O thread
    std::function<void(int64_t)> m_accountRename;          // I/O thread
    friend class IvrCallRoutes;

    friend class BrokerRoutes; // the outside-service brokers, installed by the outside host

    struct Caller {
        int64_t sessionId = 0;
        int64_t subscriptionId = 0;
    };

    template <class F>
    auto onIo(F&& fn) const -> decltype(fn());
    void createSchema();
    void createDemo();
    void installRoutes();
    void apiRoute(const std::string& method, const std::string& path, Handler h);
    void record(const HttpRequest& req);
    void guarded(const std::string& method, const std::string& path, Handler h);

    // Authorisation. A signature's nonce is good for one request during its time window: another
    // request with it is refused, the same request again (the client's retry) only while the first
    // one's answer is held back; a server failure (5xx) frees the nonce for the retry.
    bool checkSignature(const HttpRequest& req, HttpResponse& res);
    // Marks the nonce of a signed request answered by res (when res answers later: then).
    void settleNonce(const std::string& nonce, HttpResponse& res);
    std::optional<Caller> checkBearer(const HttpRequest& req, HttpResponse& res);
    bool owns(const Caller& c, int64_t subscriptionId);
    // From the head alone: a live access token or a good signature (nothing spent or recorded).
    bool admits(const HttpRequest& req);

    // Shared pieces.
    Tokens createSession(int64_t subscriptionId, const std::string& deviceId, const std::string& deviceName,
                         const std::string& platform);
    Tokens rotate(int64_t sessionId, int64_t subscriptionId);
    std::string loginJson(const Tokens& t, bool fullSubscription);
    std::string subscriptionJson(int64_t id); // "subscription" object
    std::string widgetJson(int64_t id);       // "widget" object
    std::optional<std::string> phoneOf(int64_t subscriptionId);
    std::optional<int64_t> subscriptionByPhone(const std::string& phone);
    int64_t createSubscription(const std::string& phone, const std::string& firstName, const std::string& lastName,
                               const std::string& bio, bool denySearch);
    std::string signupSignature(const std::string& phone, uint64_t timestamp) const;
    bool checkSignupToken(const std::string& phone, const std::string& signature, uint64_t timestamp);
    // Checks a code or a completed challenge; gives the verified phone or sets the failure reply.
    std::optional<std::string> verifyCodeOrChallenge(const std::string& sessionId, const std::string& phone,
                                                     const std::string& code, HttpResponse& res);
    // Answers res by then(res, phone) once the code or challenge is checked: a challenge whose
    // call has not arrived holds the request until it does or the hold runs out.
    void checkCodeOrChallenge(const Json& body, HttpResponse& res,
                              std::function<void(HttpResponse&, const std::string&)> then);
    struct Channels {
        std::vector<std::string> offered, captcha;
    };
    Channels channelsOf(const std::string& iso) const; // the channels offered for a country
    // The failure knob of call, when armed: sets the reply and gives true.
    bool failedByKnob(AuthCall call, HttpResponse& res);
    // Prints a line on the console (stdout) when codes are printed.
    void announce(const std::string& line) const;

    // Route bodies.
    void time(const HttpRequest&, HttpResponse&);
    void channels(const HttpRequest&, HttpResponse&);
    void smart(const HttpRequest&, HttpResponse&);
    void verify(const HttpRequest&, HttpResponse&);
    void signup(const HttpRequest&, HttpResponse&);
    void convert(const HttpRequest&, HttpResponse&);
    void token(const HttpRequest&, HttpResponse&);
    void getSubscription(const HttpRequest&, HttpResponse&);
    void patchSubscription(const HttpRequest&, HttpResponse&);
    void phoneNumber(const HttpRequest&, HttpResponse&);
    void listWidgets(const HttpRequest&, HttpResponse&);
    void getWidget(const HttpRequest&, HttpResponse&);
    void createWidget(const HttpRequest&, HttpResponse&);
    void putWidget(const HttpRequest&, HttpResponse&);
    void deleteWidget(const HttpRequest&, HttpResponse&);
    void listSessions(const HttpRequest&, HttpResponse&);
    void deleteSession(const HttpRequest&, HttpResponse&);
    void upload(const HttpRequest&, HttpResponse&);
    void fileInfo(const HttpRequest&, HttpResponse&);
    void fileContent(const HttpRequest&, HttpResponse&);
    void sharedConfig(const HttpRequest&, HttpResponse&);
    void checkUpdate(const HttpRequest&, HttpResponse&);
    void download(const HttpRequest&, HttpResponse&);
    // Stripe, brokered by the service (StripeRoutes.cpp).
    void stripeReload(const HttpRequest&, HttpResponse&);
    void stripeCheckout(const HttpRequest&, HttpResponse&);
    void stripeAccountStatus(const HttpRequest&, HttpResponse&);
    void stripeAccountLink(const HttpRequest&, HttpResponse&);
    void stripeDeleteAccount(const HttpRequest&, HttpResponse&);

    Server& m_server;
    Settings m_settings;
    std::string m_signupKey;
    int64_t m_demoId = 0;

    // Knob state and the test view; touched on the I/O thread.
    int m_invalidToken = 0;
    int m_unavailable = 0;
    int m_tokenFailures = 0;
    TokenFailure m_tokenFailure = TokenFailure::Unavailable;
    int m_silent = 0;
    int m_slowCount = 0;
    uint32_t m_slowMs = 0;
    std::atomic<int64_t> m_skew{0};
    // Spent signature nonces (pruned once their "_t" is refused anyway) and the nonce spent by the
    // request being handled.
    struct SpentNonce {
        uint64_t until = 0;    // server time
        std::string request;   // digest of method, target and body
        bool answered = false; // false while the answer is held back
    };
    std::map<std::string, SpentNonce> m_spentNonces;
    std::multimap<uint64_t, std::string> m_nonceExpiry;
    std::string m_nonceOfRequest;
    std::optional<size_t> m_dropAfter;
    int m_configStatus = 0;
    int m_configFailures = 0;
    int m_configMalformed = 0;
    std::string m_shaOverride;
    std::vector<std::string> m_channels{"sms", "pstn", "pstn_challenge"};
    std::vector<std::string> m_captchaChannels;
    std::map<std::string, Channels> m_countryChannels;
    struct AuthFailure {
        int count = 0, retcode = 0;
        std::string message;
    };
    std::map<AuthCall, AuthFailure> m_authFailures;
    int m_numberRejections = 0;
    std::string m_numberError;
    std::map<std::string, std::string> m_lastCodes; // phone → last code (test view only)
    static constexpr size_t kMaxLog = 100000;       // the request log stops growing there
    std::vector<std::string> m_log;
    struct Installer {
        std::string bytes, sha256;
    };
    std::map<std::string, Installer> m_installers;
    std::string m_updateVersion, m_updateInstaller;
    std::string m_fraudDetected;
    struct StripeAccount {
        std::string status = "not_connected";
        bool active = false;
    };
    std::map<int64_t, StripeAccount> m_stripeAccounts;
    int m_checkouts = 0;
    int m_checkoutsWithoutUrl = 0;
    std::unique_ptr<DownloadHost> m_downloads;
    std::unique_ptr<UiRoutes> m_ui;
    HeldReplies m_held; // long polls: QR pulls, challenge checks
    std::unique_ptr<QrRoutes> m_qr;
};

// Installs the web API on server (call before server.start()). Keep the module until the server
// has stopped, and drop it before the server is destroyed.
std::shared_ptr<Module> install(Server& server, Settings settings = {});

} // namespace DevService::WebApi
