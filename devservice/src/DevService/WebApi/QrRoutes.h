#pragma once
// DevService::WebApi::QrRoutes: QR sign-in sessions of a Module. Creating one is a signed call;
// pulling it is a long poll: held until a phone approves the session (the answer is the sign-in
// result, once) or the hold runs out (retcode 0 naming the same session); unknown or expired
// sessions answer retcode 1 at once. The session's code is drawn as a PNG picture, fetched without
// credentials, and so is the code of the mobile app's link that the change-subscription page shows.
// Handlers run on the server's I/O thread; the knobs hop onto it.
#include "DevService/Http.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace DevService::WebApi {

class Module;

class QrRoutes {
public:
    // Below the API's base path.
    static constexpr const char* kMobileAppPath = "/static/mobile-app-qr.png";

    explicit QrRoutes(Module& module) : m_module(module) {}
    void install();
    // What the mobile app's code reads: the app's page on the host the request named.
    static std::string mobileAppLink(const std::string& host);

    // Knobs for tests.
    // The session signs in as this subscription: a pull held on it answers now. False when the
    // session is unknown or expired.
    bool approve(const std::string& id, int64_t subscriptionId);
    // The next pulls of a live session answer at once, naming a new session id instead.
    void answerNextPullWithOtherId(int count = 1);
    // The next pictures: a 500, or a PNG that decoders refuse (a spoilt compressed stream).
    enum class ImageFailure { ServerError, BrokenPng };
    void failNextImage(ImageFailure how, int count = 1);
    // Pulls of the session held open now.
    size_t heldPulls(const std::string& id) const;

private:
    struct Device {
        std::string id, name, platform;
    };
    void create(const HttpRequest&, HttpResponse&);
    void pull(const HttpRequest&, HttpResponse&);
    void image(const HttpRequest&, HttpResponse&);
    void mobileAppImage(const HttpRequest&, HttpResponse&);
    // The pull's answer from the session's state now.
    void pullReply(const std::string& id, const Device& device, HttpResponse& res);
    bool live(const std::string& id);

    Module& m_module;
    // Touched on the I/O thread.
    int m_otherIds = 0;
    int m_imageFailures = 0;
    ImageFailure m_imageFailure = ImageFailure::ServerError;
};

} // namespace DevService::WebApi
