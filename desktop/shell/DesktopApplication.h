#pragma once
// DesktopApplication: the program's application object on the desktop: initialisation (the
// single-instance guard, paths, version, data folder, crash-reporter gate), the hidden command
// object with the main-thread task list, the three host windows and their creation one after the
// other, and the stop in order. Thread: the GUI thread, except postToMain (any thread).
#include "TKD/AudioPlayerHost.h"
#include "TKD/UxApplication.h"
#include "TKE/IPC/UniqueInstance.h"
#include "ScreenDesktopCapture.h"
#include "TKE/TaskFifo.h"
#include "Utils/WriteFaults.h"
#include "WinChannel.h"
#include "WindowHost.h"
#include "ZAZ/UxClient.h"

#include <QPointer>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace NIC {
class ImageCache;
}
namespace TKD {
class VirtualBackgroundLoader;
}

class AppWindow;
class ClipboardImage;
class CrashConsentDialog;
class CommandWindow;
class DNDService;
class ReportProblemDialog;
class SleepGuard;
class TallikTrayIcon;
class WindowPlacement;
struct EngineProject;

class ThemeFileIcons;

class DesktopApplication : public TKD::UxApplication,
                           public TKD::AudioPlayerHost,
                           public ZAZ::UxClient::DragOut,
                           public WinChannel::Windows,
                           public WindowHost {
public:
    static constexpr const char* kUniqueName = "Wvdrrg_5c42z28r-xo11-7390-30tj-tn0m5j139gm4";

    DesktopApplication();
    ~DesktopApplication() override;

    static DesktopApplication* instance();

    // args with the program name first. False when the program must end: handedOver() tells
    // whether another instance took the command line (a normal end) or the start failed.
    bool init(const std::vector<std::string>& args) override;
    bool handedOver() const { return m_handedOver; }
    // The hidden command object that drains the main-thread tasks (run() makes it first).
    void createCommandWindow();
    // Engine start, the link handler (given this start's command line), the main window; the
    // secondary windows follow. False when the command object or the main window's engine fails.
    bool run();
    // The stop's waits share one deadline, kStopBudgetMs from its start (Utils::StopDeadline): the
    // program ends within 3 s of being told to quit, whatever the network does.
    void stop() override;
    static constexpr uint64_t kStopBudgetMs = 2500;

    void postToMain(TKE::UIQueue::Task task) override;
    std::unique_ptr<TKE::AppConfig> createConfig() override;
    // The engine's rules and two for the crash database's completed and pending reports.
    std::unique_ptr<TKE::Hooks::FileRotation> createFileRotation() override;
    // Crash reports are deleted after this many seconds.
    static constexpr uint64_t kCrashReportAge = 30 * 86400;
    // The process-wide display-capture service.
    std::unique_ptr<TKE::Hooks::Service> createDisplayCapture() override;
    // The media settings with the media engines' device watch (WinMediaSettings).
    std::unique_ptr<TKE::Hooks::MediaSettings> createMediaSettings() override;
    // The capture thread of the display-capture service (null without one).
    std::unique_ptr<TKE::Hooks::Service> createCaptureThread(int parameter) override;
    std::string deviceName() override;
    // appDir + "/downloaded" (the data directory is the writable one here).
    std::string downloadDir() override;
    // The verified installer goes to the desktop's handler for its type; it is never executed here.
    void startUpdate(const std::string& command, std::string& errorText) override;
    // The system locale's clock and calendar settings; no time zone of its own.
    bool is24HourFormat() override;
    bool isWeekStartFromMonday() override;
    std::string dateFormat() override;
    std::string nativeTimezone() override { return std::string(); }
    // Posted to the GUI thread (the screen saver's inhibition over the session bus).
    void setSleepGuard(bool on) override;
    // Hand a URL or a file to the desktop's handler (xdg-open with an argument vector).
    void openUrl(const std::string& url) override;
    void openFile(const std::string& path) override;

    // Ends the event loop with code 0.
    void quit() override;
    // The person's quit (the tray's Quit): asks first while messages waiting to be sent are held in
    // memory only, then quits on "Yes".
    void askQuit();
    // A command line handed over by a later start or a notification: shows the main window.
    void postCommandLine(const std::string& text);
    // A desktop notification of the tray icon; its click shows the main window and hands payload
    // on as a command line. Any thread.
    void showNotification(const std::string& title, const std::string& text, const std::string& payload, bool sound);
    // At most one report dialog: a second open while one is open does nothing.
    void openReportDialog();
    // Closes the report dialog, if any, and shows the result text.
    void showReportResult(const std::string& text);
    // The engine's entries of the two above.
    void showReportProblemDialog() override { openReportDialog(); }
    void showReportProblemResult(const std::string& text) override { showReportResult(text); }
    void closeReportDialog();
    ReportProblemDialog* reportDialog() const;
    // Unread-count badge over the main window's icon and the tray's unread image; reapplyBadge
    // applies the stored count again (each show of a window).
    void setBadgeCount(int count);
    void reapplyBadge() override { setBadgeCount(m_badgeCount); }
    // The tray icon follows the main window's first paint (or kTrayLatestMs after the start, when
    // the window is not painted): the first window does not wait for it. A crash-report question
    // asked before that paint comes to the front again, above the main window.
    void mainWindowReady() override;
    static constexpr int kTrayLatestMs = 2000;
    int badgeCount() const { return m_badgeCount; }
    // Start with the desktop session (the XDG autostart entry naming this executable).
    bool getRunOnStartUp() override;
    void setRunOnStartUp(bool on) override;
    // The interface's desktop services.
    void main_setBadgeCount(int32_t count) override { setBadgeCount(count); }
    void main_showNotification(const std::string& title, const std::string& body, const std::string& tag) override;
    void main_removeAllNotifications() override;
    void onSecondInstance(const std::string& commandLine) override { postCommandLine(commandLine); }
    // Drags out of the windows: the image of the next drag, and a drag that waits for the
    // attachment's download when downloadKey is not 0.
    void setDragImage(const uint8_t* pixels, int32_t width, int32_t height) override;
    void startDragAttachment(const std::string& path, const std::string& name, uint64_t downloadKey,
                             int32_t index) override;
    // A player of the file, initialised in a main-thread task.
    TKD::UxAudioPlayer::Ptr createAudioPlayer(const std::string& path) override;
    // A picture on the clipboard saved as <data>/tmp/tallik_clipboard_<n>.png: n, or 0.
    int32_t saveClipboardImage() override;
    // The tray icon run() makes; tests set their own before run().
    void setTrayIcon(std::unique_ptr<TallikTrayIcon> tray);
    TallikTrayIcon* trayIcon() const { return m_tray.get(); }
    void createSecondaryWindows() override;
    // The project of a new window: the UI module beside the executable.
    EngineProject project(std::vector<std::string> entryArguments) const;
    bool isMainWindow(const AppWindow* window) const override { return window && window == m_main.get(); }
    WinChannel::Ptr winMainChannel() const override;
    WinChannel::Windows& channelWindows() override { return *this; }
    WindowPlacement* placement() const override { return m_placement.get(); }
    void setPlacement(std::unique_ptr<WindowPlacement> placement);
    void windowActivated(uint32_t id, bool active) override;

    bool hideWindow(uint32_t id) override;
    bool closeWindow(uint32_t id) override;
    void createWindow(const std::string& name, const std::string& params) override;

    AppWindow* mainWindow() const { return m_main.get(); }
    AppWindow* conferenceWindow() const { return m_conf.get(); }
    AppWindow* callWindow() const { return m_call.get(); }
    const std::string& exePath() const { return m_exePath; }
    bool crashReporterEnabled() const { return m_crashGate; }
    // The UI module's file; <exe dir>/data/libapp.so unless set.
    std::string modulePath;
    // Upload URL and token of crash reports; the build's settings when empty.
    std::string crashUrl;
    std::string crashToken;

protected:
    // The process-wide VoIP service and the call sessions: started by the engine's start thread,
    // which then gives every call session its media leg.
    // Both live to the process's end (the start thread may outlive this object).
    TKE::Hooks::VoipService* voipService() override;
    TKE::Hooks::CallSessions* callSessions() override;
    // The data network's session manager, whose parked sessions the stop drops.
    TKE::Hooks::DataNetwork* dataNetwork() override;

private:
    void drainMainTasks() { m_tasks.runAll(); }
    void onCommandLine(const std::string& text);
    void startSchemeHandler();
    // Once per data folder (a marker in var/): a notification that the window went to the tray.
    void showTrayHintOnce();
    void createTrayIcon();
    // Tells each store's failed write once (WriteFaultNotice), those of before the start too,
    // once the main window shows (checked every kNoticeRetryMs, at most kNoticeRetries times).
    void watchWriteFaults();
    void showWriteFault(const Utils::WriteFaults::Fault& fault, int tries);
    static constexpr int kNoticeRetryMs = 250;
    static constexpr int kNoticeRetries = 40;
    // On the configuration's ready notification: by the stored answer, starts the reporter with
    // uploads, without them, or not at all; asks first when a report waits and nothing is stored.
    void startCrashReporter(const std::string& deviceId, const std::string& subscriptionId);
    void launchCrashReporter(const std::string& deviceId, const std::string& subscriptionId, bool upload);

    std::unique_ptr<AppWindow> m_main;
    std::unique_ptr<AppWindow> m_conf;
    std::unique_ptr<AppWindow> m_call;
    std::unique_ptr<CommandWindow> m_command;
    std::mutex m_commandLock;
    TKE::TaskFifo m_tasks;
    std::unique_ptr<TKE::IPC::UniqueInstance> m_guard;
    std::unique_ptr<WindowPlacement> m_placement;
    std::unique_ptr<TallikTrayIcon> m_tray;
    std::unique_ptr<SleepGuard> m_sleepGuard;
    std::unique_ptr<DNDService> m_dnd;
    std::unique_ptr<ClipboardImage> m_clipboard;
    std::unique_ptr<ThemeFileIcons> m_fileIcons;
    std::unique_ptr<NIC::ImageCache> m_imageCache;
    std::unique_ptr<TKD::VirtualBackgroundLoader> m_backgrounds;
    QPointer<ReportProblemDialog> m_report;
    QPointer<CrashConsentDialog> m_crashConsent;
    ScreenDesktopCapture m_desktopCapture;
    std::string m_exePath;
    // The first instance's arguments after the program name, joined, until the start hands them
    // to the link handler; empty without a single-instance guard.
    std::string m_commandLine;
    bool m_crashGate = true;
    bool m_handedOver = false;
    bool m_crashAsked = false;
    int m_badgeCount = 0;
    bool m_trayCreated = false;
};
