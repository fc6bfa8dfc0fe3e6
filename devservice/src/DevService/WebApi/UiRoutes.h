#pragma once
// DevService::WebApi::UiRoutes: the web API routes that the UI module's own requests call:
// identity verifications and the name check, the identity-check session, a widget's voicemail
// settings, one subscription, captcha sessions (no token; a knob or a number of polls solves
// them), deleting a stored file, profile content and blocked contacts, a web page with a site icon
// for link previews; and a record of every request of the module with its headers and body. Part
// of a Module: handlers run on the server's I/O thread, the knobs hop onto it (callable from any
// thread while the server runs).
#include "DevService/Http.h"
#include "DevService/WebApi/JsonReply.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace DevService::WebApi {

class Module;

class UiRoutes {
public:
    struct Recorded {
        std::string method;
        std::string target; // path and query as sent
        std::map<std::string, std::string> headers;
        std::string body; // its first kMaxRecordedBody bytes
    };
    static constexpr size_t kMaxRecordedBody = 64 * 1024;
    static constexpr size_t kMaxRecorded = 10000;
    // Bare telephone numbers appear as users from this id on (the number's digits added).
    static constexpr int64_t kNumberUserIds = int64_t(1) << 56;
    // A page whose one site icon is kLinkIcon (a PNG), both on the web API's host.
    static constexpr const char* kLinkPage = "/links/plumber.html";
    static constexpr const char* kLinkIcon = "/links/plumber.png";

    explicit UiRoutes(Module& module);
    void install();
    // Called for every request the module receives.
    void observe(const HttpRequest& req);

    // The UI form of a subscription: "id" as text, an "avatar" object; null when there is none.
    Json subscription(int64_t id);

    // Knobs for tests.
    int64_t addVerification(int64_t subscriptionId, const std::string& source, const std::string& status,
                            const std::string& firstName, const std::string& lastName);
    int64_t createPersona(int64_t ownerId, const std::string& firstName);
    // A subscription's profile-card document (its JSON text, key order kept), as a PUT stores it.
    void setProfileContent(int64_t subscriptionId, const std::string& json);
    std::optional<std::string> profileContent(int64_t subscriptionId) const;
    // The polls of a new captcha session before it is solved (3 unless set).
    void setCaptchaPolls(uint32_t polls);
    void solveCaptcha(const std::string& sessionId);
    // The session is gone: polls find nothing.
    void cancelCaptcha(const std::string& sessionId);
    std::vector<Recorded> requests() const;

private:
    struct CaptchaState {
        uint32_t pollsLeft = 0;
        bool solved = false;
        std::string answer; // handed out once solved
        bool used = false;  // a code request took the answer
    };
    friend class Module;
    // True once for the answer of a solved session (a code request with a captcha channel).
    bool takeCaptchaAnswer(const std::string& answer);

    // The caller's subscription id, or the failure reply set.
    std::optional<int64_t> bearer(const HttpRequest& req, HttpResponse& res);
    // The widget of the first path segment when the caller owns it (the account itself is none).
    std::optional<int64_t> ownedWidget(int64_t caller, const HttpRequest& req, HttpResponse& res);
    std::optional<int64_t> ownedSubscription(int64_t caller, const HttpRequest& req, HttpResponse& res);
    std::string baseUrl() const;
    static std::string trimmed(const std::string& s);

    void listVerifications(const HttpRequest&, HttpResponse&);
    void deleteVerification(const HttpRequest&, HttpResponse&);
    void checkName(const HttpRequest&, HttpResponse&);
    void startIdentityCheck(const HttpRequest&, HttpResponse&);
    void resetIdentityCheck(const HttpRequest&, HttpResponse&);
    void getAcl(const HttpRequest&, HttpResponse&);
    void patchAcl(const HttpRequest&, HttpResponse&);
    void getSubscription(const HttpRequest&, HttpResponse&);
    void startCaptcha(const HttpRequest&, HttpResponse&);
    void pollCaptcha(const HttpRequest&, HttpResponse&);
    void captchaPage(const HttpRequest&, HttpResponse&);
    void deleteFile(const HttpRequest&, HttpResponse&);
    void getContent(const HttpRequest&, HttpResponse&);
    void putContent(const HttpRequest&, HttpResponse&);
    void listBlocked(const HttpRequest&, HttpResponse&);
    void block(const HttpRequest&, HttpResponse&);
    void patchContact(const HttpRequest&, HttpResponse&);

    Json aclOf(int64_t widgetId);
    Json blockedContact(const std::string& contactId, const std::string& phone, int64_t subscriptionId);

    Module& m_module;
    // Touched on the I/O thread.
    uint32_t m_captchaPolls = 3;
    std::map<std::string, CaptchaState> m_captchas;
    std::vector<Recorded> m_recorded;
};

} // namespace DevService::WebApi
