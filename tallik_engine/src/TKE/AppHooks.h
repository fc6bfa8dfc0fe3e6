#pragma once
// TKE::Hooks: the small interfaces through which TKE::Application starts and stops services of
// later subsystems (media settings, display capture, the screen-capture thread, the update
// service, VoIP, file rotation, event tracking, problem reports, call sessions, the data network),
// and through which engine tasks reach the main window and start calls.
// The subsystem implements the interface; the application's factory returns it, or null, in which
// case the application skips that step. The application owns what its factories return.
#include "RefObj.h"
#include "TKE/UI/UserSessionBase.h"

#include <cstdint>
#include <functional>
#include <string>

namespace ASIO {
class EventLoop;
}

namespace TKE {

namespace ReportProblem {
class Attachment;
}

class HardwareSection;

namespace Hooks {

// A service the application starts and stops. Both default to nothing.
class Service {
public:
    virtual ~Service() = default;
    virtual void start() {}
    virtual void stop() {}
};

// The media settings: current devices and effects, applied from and stored into "hardware".
class MediaSettings : public Service {
public:
    // Re-reads the device lists and reselects the saved devices.
    virtual void refreshDevices() = 0;
    // Fills the five hardware values from the current settings.
    virtual void current(HardwareSection& out) const = 0;
    // Selects the devices, the virtual-background effect and noise reduction of in.
    virtual void apply(const HardwareSection& in) = 0;

    // The process-wide media settings (set while the application owns them), or null.
    static MediaSettings* instance() noexcept;
    static void setInstance(MediaSettings* settings) noexcept;
};

// The file-rotation service: folder rules checked periodically.
class FileRotation : public Service {
public:
    virtual void init(uint32_t checkIntervalMs) = 0;
    // sizeLimit 0 and an empty fileName mean none; the hooks may be empty.
    virtual void addRule(const std::string& directory, const std::string& fileName, uint64_t maxAgeSeconds,
                         uint64_t sizeLimit, std::function<void()> hook, std::function<void(bool)> flushHook) = 0;
};

// The usage-event tracker.
class Tracker : public Service {
public:
    virtual void configure(const std::string& url, uint32_t interval, const std::string& clientName) = 0;
};

// The problem reporter.
class Reporter : public Service {
public:
    // The issue tracker's base URL (scheme and host, no trailing slash), its account's user name
    // and key, and the text written into every issue as the installation id.
    struct Settings {
        std::string url;
        std::string user;
        std::string key;
        std::string installationId;
    };

    virtual void configure(const Settings& settings) = 0;
    // Any thread: queues an attachment for the next report.
    virtual void addAttachment(RefObj::Ptr<ReportProblem::Attachment> attachment) = 0;
    // Any thread: sends the report with the queued attachments; the one result text reaches
    // Application::showReportProblemResult on the main thread.
    virtual void report(const std::string& contact, const std::string& description) = 0;
};

// The VoIP service (process-wide, created on first use by its own subsystem).
class VoipService {
public:
    virtual ~VoipService() = default;
    virtual bool isStarted() const = 0;
    virtual void setAudioCodec(int code) = 0;
    virtual void start(ASIO::EventLoop& loop, const std::string& resourceRoot) = 0;
    virtual void setResourceFolders(const std::string& krispFolder, const std::string& soundsFolder) = 0;
    // Runs on the engine thread.
    virtual void stop() = 0;
};

// The registry of call sessions: steps run on the engine thread after the VoIP service started.
class CallSessions {
public:
    virtual ~CallSessions() = default;
    // Brings every session's VoIP leg in line with the VoIP service.
    virtual void syncVoipLegs() = 0;
    // Re-evaluates whether a call is active (which switches the sleep guard).
    virtual void updateActiveCallState() = 0;
    // Whether any call session is active (engine thread).
    virtual bool isAnyCallActive() { return false; }
    // Hangs up every call, a ringing one declined or cancelled (engine thread); ended runs once the
    // service ended them (or cannot be told: the client is offline), at once when there is none.
    virtual void hangUpAll(std::function<void()> ended) { ended(); }
};

// The data network's session manager.
class DataNetwork {
public:
    virtual ~DataNetwork() = default;
    virtual void clearFreeList() = 0;
};

// The main window of the UI (window 1), set by the C interface while it exists.
class MainWindow {
public:
    static constexpr uint32_t kId = 1;
    // Requests the engine sends to it.
    static constexpr uint32_t kShowUserCard = 3;
    static constexpr uint32_t kOpenPhoneTab = 11;

    virtual ~MainWindow() = default;
    // Hands the UI the request from window `from` with its type and payload (UI thread).
    virtual void sendRequest(uint32_t from, uint32_t request, uint32_t type, const std::string& payload) = 0;
    // Brings the window to the front (UI thread).
    virtual void show() = 0;

    // The process-wide main window, or null.
    static MainWindow* instance() noexcept;
    static void setInstance(MainWindow* window) noexcept;
};

// Starts the call session of an outgoing call (the call-session subsystem).
class CallStarter {
public:
    // One side of the call: its user id and four texts (caller: own number twice, empty, avatar;
    // callee: number unless an "ac:" address, the number, two empty).
    struct Peer {
        uint64_t id = 0;
        std::string texts[4];
    };
    struct Call {
        RefObj::Ptr<UI::UserSessionBase> session;
        std::string number;
        bool isMeeting = false;
        // Two further flags of a call start; a link sets neither.
        bool flagTwo = false;
        bool flagThree = false;
        Peer caller;
        Peer callee;
    };

    virtual ~CallStarter() = default;
    // Creates and starts the call session (engine thread).
    virtual void startSession(const Call& call) = 0;

    // The process-wide call starter, or null (calls are then dropped).
    static CallStarter* instance() noexcept;
    static void setInstance(CallStarter* starter) noexcept;
};

} // namespace Hooks
} // namespace TKE
