#pragma once
// TKD::UxApplication: the C interface's layer of the application object. Adds the main window's
// UI queue over the main channel, the configuration with the interface's sections, delivery of
// application errors to window 1, the application facts the exports report, and default answers
// for the platform operations a platform class does not provide. The platform derives from it.
// Thread: construction, init, start, stop on the main thread; onError from any thread.
#include "Log/Levels.h"
#include "TKD/UxChannel.h"
#include "TKE/Application.h"
#include "TKE/TokenStore.h"

#include <cstdint>
#include <memory>
#include <string>

namespace TKD {

class UxApplication : public TKE::Application {
public:
    // Texts the application-information exports return as views; fixed after init.
    struct Info {
        std::string apiURL;
        std::string webURL;
        std::string recordingURL;
        std::string talkURL;
        std::string clientId;
        std::string clientSecret;
        std::string giphyKey;
    };

    // channel: the main window's channel (one reference kept), may be null.
    explicit UxApplication(UxChannel::Ptr mainChannel = nullptr);
    ~UxApplication() override;

    // The log file's levels: every one but the traffic levels (IO1-IO3), whose lines hold the
    // frames and packets as sent and received, other users' numbers and names among them; the
    // debug console's handler commands switch them on for a session.
    static constexpr uint32_t kLogFileMask = 0xFFFFFFFFu & ~uint32_t(Log::IO1 | Log::IO2 | Log::IO3);

    // The log file at logFilePath() with kLogFileMask, repeats written as they come; on failure a
    // line on standard output and no log file.
    void initLogger();

    TKE::UIQueue::Ptr createUIQueue() override;
    std::unique_ptr<TKE::AppConfig> createConfig() override;
    bool init(const std::vector<std::string>& commandLine) override;
    void start() override;
    void stop() override;
    // Posts the error to window 1's queue; dropped without window 1.
    void onError(TKE::AppError::Ptr error) override;
    // Starts the restriction check of the current subscription (a request that ends by itself).
    void checkSubscription() override;

    // Main thread: the platform's secondary windows (conference viewer, call window).
    virtual void createSecondaryWindows() = 0;
    virtual void quit() {}
    virtual void openUrl(const std::string& url);
    virtual void openFile(const std::string& path);
    virtual void main_setBadgeCount(int32_t count);
    virtual void main_showNotification(const std::string& title, const std::string& body, const std::string& tag);
    virtual void main_removeAllNotifications();
    // A command line from a second start: processed, then window 1 is shown.
    virtual void onSecondInstance(const std::string& commandLine);
    virtual void setDragImage(const uint8_t* /*pixels*/, int32_t /*width*/, int32_t /*height*/) {}
    virtual void testCall();
    virtual bool getRunOnStartUp();
    virtual void setRunOnStartUp(bool on);
    // The saved clipboard image's number, or 0 (no image, or text that comes with a picture).
    virtual int32_t saveClipboardImage();

    // The process-wide interface application, or null.
    static UxApplication* instance() noexcept;

    const Info& info() const noexcept { return m_info; }
    const UxChannel::Ptr& mainChannel() const noexcept { return m_mainChannel; }
    // Set by tkd_restartApplication on the main thread; read after the message loop.
    bool restartRequested = false;

protected:
    // The store of the identity's tokens (the Secret Service); null keeps them in the file.
    virtual std::unique_ptr<TKE::TokenStore> createTokenStore();
    // A command line that is not empty goes to the URL-scheme handler, when there is one.
    static void handLink(const std::string& commandLine);
    // Logs "TKD::UxApplication::<operation> - not implemented" at PNC.
    static void notImplemented(const char* operation);

private:
    void fillInfo();

    UxChannel::Ptr m_mainChannel;
    Info m_info;
};

} // namespace TKD
