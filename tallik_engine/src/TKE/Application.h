#pragma once
// TKE::Application: the engine's process-wide application object. It owns the process paths and
// the program version, starts and stops every engine service in a fixed order, and holds the
// current user session with the tasks waiting for one. The platform derives from it and fills
// the pure operations and the factories of later subsystems (AppHooks.h; a null factory result
// skips that service). Thread: construction, init, start, stop and destruction on the platform's
// main thread; the session operations on the engine thread.
#include "TKE/AppConfig.h"
#include "TKE/AppError.h"
#include "TKE/AppHooks.h"
#include "TKE/EngineThread.h"
#include "TKE/UIQueue.h"
#include "TKE/UI/UserSessionBase.h"
#include "TKE/UI/UserSessionTask.h"
#include "Utils/Version.h"

#include <barrier>
#include <functional>
#include <future>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace TKE {

class Application {
public:
    Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Factories of the platform and of later subsystems.
    virtual UIQueue::Ptr createUIQueue() = 0;
    virtual std::unique_ptr<AppConfig> createConfig() = 0;
    virtual std::unique_ptr<Hooks::Service> createDisplayCapture() { return nullptr; }
    // The plain media settings (TKE::Conf::MediaSettings).
    virtual std::unique_ptr<Hooks::MediaSettings> createMediaSettings();
    // Creates the service with newFileRotation() and adds the five folder rules.
    virtual std::unique_ptr<Hooks::FileRotation> createFileRotation();
    // EventTracker::Tracker and ReportProblem::Reporter.
    virtual std::unique_ptr<Hooks::Tracker> createTracker();
    virtual std::unique_ptr<Hooks::Reporter> createReporter();

    // Clears the application pointer; releases the session, the main UI queue and the
    // configuration; destroys the singletons.
    virtual ~Application();

    virtual bool init(const std::vector<std::string>& commandLine);
    virtual void start();
    virtual void stop();
    // Main thread, first step of the platform's stop while the clients still run: hangs up every
    // call (declines or cancels a ringing one) on the engine thread and waits until the service
    // ended them all (not for those whose client is offline), at most kEndCallsWaitMs and what is
    // left of the stop's deadline.
    void endCalls();
    static constexpr uint64_t kEndCallsWaitMs = 1000;
    // Receives errors for the platform; the base drops them.
    virtual void onError(AppError::Ptr error);
    // AppError(1, -1, description, message) to onError.
    virtual void raiseError(const std::string& description, const std::string& message);
    virtual void confViewerRequested(uint32_t callId);
    // Runs task on the platform's main thread.
    virtual void postToMain(UIQueue::Task task) = 0;
    // The installers' folder: "." here; the platform names its own.
    virtual std::string downloadDir();
    // Starts a downloaded installer; here only logged as not implemented.
    virtual void startUpdate(const std::string& command, std::string& errorText);
    // "Tallik %i.%i.%i on %s-%s".
    virtual std::string userAgent();
    virtual std::string deviceName();
    // Engine thread.
    virtual void setUserSession(const UI::UserSessionBase::Ptr& session);
    virtual void unsetUserSession(UI::UserSessionBase* session);
    virtual void checkSubscription() {}
    // Engine thread: whether the call-session registry has an active call.
    bool isAnyCallActive();
    virtual bool is24HourFormat() { return true; }
    virtual bool isWeekStartFromMonday() { return true; }
    virtual std::string dateFormat() { return "M/d/yyyy"; }
    virtual std::string nativeTimezone() { return "America/Los_Angeles"; }
    // UTF-8 to wide text (invalid bytes become U+FFFD).
    virtual std::wstring toWide(const std::string& text);
    // logDir + "/" + logFileName.
    virtual std::string logFilePath();
    virtual void setSleepGuard(bool on);
    virtual void reportProblem(const std::string& contact, const std::string& description, const std::string& filePath,
                               bool attachLogs);
    virtual void showReportProblemDialog();
    virtual void showReportProblemResult(const std::string& text);

    // Engine thread: schedules task at once when a session is current, else keeps it.
    void runUserSessionTask(std::unique_ptr<UI::UserSessionTask> task);
    // Opens the chat with a user chat identifier in the current session (any thread).
    void openChatById(const std::string& ucid);
    // A user chat identifier: 48 hexadecimal digits.
    static bool isChatId(std::string_view text) noexcept;
    // Opens a call's chat for the call's persona in the current session (any thread); a group chat
    // is made on demand.
    void openCallChat(const ZAZ::ChatID& chat, uint64_t personaUid);

    // Sets appDir and logDir to directory and creates it (mode 0700) with "tmp" and "var".
    // False when a folder cannot be made.
    bool setupDataDir(const std::string& directory);
    // "$HOME/.tk" (or "./.tk" without HOME).
    static std::string defaultDataDir();

    // The process-wide application, main UI queue and running flag.
    static Application* instance() noexcept;
    static UIQueue* mainQueue() noexcept;
    static bool isRunning() noexcept;
    // Sets the running flag again / clears it; for test fixtures only (in the program only stop()
    // changes it).
    static void resetRunningForTests() noexcept { setRunningForTests(true); }
    static void setRunningForTests(bool running) noexcept;
    // The operating-system version, filled by the platform at init.
    static Utils::Version& osVersion() noexcept;

    AppConfig* config() const noexcept { return m_config.get(); }
    const UI::UserSessionBase::Ptr& currentSession() const noexcept { return userSession; }
    size_t pendingSessionTaskCount() const noexcept { return pendingSessionTasks.size(); }
    Hooks::Reporter* reporter() const noexcept { return m_reporter.get(); }

    std::string exeDir = ".";
    std::string appDir = ".";
    std::string logDir = ".";
    std::string logFileName = "tallik-app.log";
    bool firstStart = false;
    Utils::Version version;

protected:
    // Factories without a slot of their own: each result may be null (step skipped).
    // TKE::FileRotationService.
    virtual std::unique_ptr<Hooks::FileRotation> newFileRotation();
    virtual std::unique_ptr<Hooks::Service> createCaptureThread(int /*parameter*/) { return nullptr; }
    // The update service (TKE::UpdateService with the settings' endpoints).
    virtual std::unique_ptr<Hooks::Service> createUpdateService();
    // The process-wide VoIP service, call-session registry and data network, or null.
    virtual Hooks::VoipService* voipService() { return nullptr; }
    virtual Hooks::CallSessions* callSessions() { return nullptr; }
    virtual Hooks::DataNetwork* dataNetwork() { return nullptr; }
    // Posts startVoipService to the engine thread when there is a VoIP service.
    virtual void launchVoipStart();
    // The folder below exeDir + "/data/" that holds the UI's "assets" folder; empty for
    // data/assets itself, where the UI module reads its assets and the build puts the sounds.
    virtual std::string uiAssetFolder() { return {}; }

    // Any thread: on the engine thread, while running with a session, posts step with that session
    // to the main UI queue, where it runs while the session's client exists.
    void postToMainSession(std::function<void(UI::UserSessionBase&)> step);

    // Engine thread: the VoIP service's start, under the thread name "VOPSTART".
    void startVoipService();
    // Engine thread: stops the VoIP service, then meets the stopping thread at done.
    void stopVoipService(std::barrier<>& done);
    // Engine thread: device lists, the stored hardware section, call sessions.
    void applyHardwareOnStart();

    UI::UserSessionBase::Ptr userSession;
    std::list<std::unique_ptr<UI::UserSessionTask>> pendingSessionTasks;

private:
    std::unique_ptr<AppConfig> m_config;
    std::unique_ptr<Hooks::MediaSettings> m_mediaSettings;
    std::unique_ptr<Hooks::Service> m_displayCapture;
    std::unique_ptr<Hooks::Service> m_captureThread;
    std::unique_ptr<EngineThread> m_engine;
    std::unique_ptr<Hooks::Service> m_updateService;
    std::unique_ptr<Hooks::FileRotation> m_fileRotation;
    std::unique_ptr<Hooks::Tracker> m_tracker;
    std::unique_ptr<Hooks::Reporter> m_reporter;
    std::shared_future<void> m_voipStart; // the start's end
};

} // namespace TKE
