/*
 * Runs the desktop program's life on the GUI thread. init() finds the paths and either lets this
 * start run or hands its command line to the running instance; run() starts the engine and builds
 * the windows; stop() takes both down in a fixed order. Work from other threads enters through
 * postToMain(), whose queue the command window drains. Around that, the class answers the
 * interface layer's requests for the tray, notifications, crash reports, dialogs and drags.
 */
#include "DesktopApplication.h"

#include "AppWindow.h"
#include "AppIcons.h"
#include "Autostart.h"
#include "Badge.h"
#include "ClipboardImage.h"
#include "CommandWindow.h"
#include "ConfigPlacement.h"
#include "Crash/Database.h"
#include "CrashConsentDialog.h"
#include "CrashReporter.h"
#include "DNDService.h"
#include "DBusNotifier.h"
#include "InstanceArgs.h"
#include "LinkConfirmation.h"
#include "Log/Log.h"
#include "Log/Redact.h"
#include "QtTrayBackend.h"
#include "NIC/ImageCache.h"
#include "ReportProblemDialog.h"
#include "ReportProblemResultDialog.h"
#include "SchemeRegistration.h"
#include "SleepGuard.h"
#include "TKD/UxVMPlayer.h"
#include "TKD/UxWindow.h"
#include "TKD/VirtualBackgroundLoader.h"
#include "TKE/Conf/CallSessionsHook.h"
#include "TKE/Conf/DataNetworkHook.h"
#include "TKE/Conf/VoIPServiceHook.h"
#include "TKE/DesktopOpener.h"
#include "TKE/DisplayCaptureService.h"
#include "TKE/EngineThread.h"
#include "TKE/FileRotationService.h"
#include "TKE/SchemeHandler.h"
#include "TallikTrayIcon.h"
#include "ThemeFileIcons.h"
#include "UniqueObjectWin.h"
#include "UserLocale.h"
#include "WinAppConfig.h"
#include "WinAudioPlayer.h"
#include "WinDisplayCaptureService.h"
#include "WinMediaSettings.h"
#include "WindowPlacement.h"
#include "WriteFaultNotice.h"
#include "Utils/StopDeadline.h"
#include "Utils/WriteFaults.h"

#include <QCoreApplication>
#include <QTimer>

#include <climits>
#include <cstdio>
#include <utility>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#ifndef TK_APP_VERSION
#define TK_APP_VERSION "0.0.0"
#endif

namespace {

std::string readExePath()
{
    char buf[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    // readlink() adds no terminating zero, so the string is built from the returned length. A
    // failure gives an empty path, for which init() falls back to the current folder.
    return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

Utils::Version readOsVersion()
{
    struct utsname u {};
    Utils::Version v;
    if (::uname(&u) != 0) return v;
    // Reading stops at the first part that does not match: "6.8.0-45-generic" gives 6, 8, 0, and
    // fields not reached keep their initial values.
    std::sscanf(u.release, "%d.%d.%d", &v.major, &v.minor, &v.build);
    return v;
}

} // namespace

DesktopApplication::DesktopApplication()
    : TKD::UxApplication(WinChannel::Ptr::adopt(new WinChannel(1, *this))),
      m_placement(std::make_unique<ConfigPlacement>())
{}

DesktopApplication::~DesktopApplication()
{
    // The listener set by watchWriteFaults() captures this, and the drag and icon hooks point at
    // this object and its member, so all three are cleared before the members go.
    Utils::WriteFaults::instance().setListener(nullptr);
    TKD::UxVMPlayer::releaseAll();
    ZAZ::UxClient::setDragOut(nullptr);
    TKD::FileIconSource::install(nullptr);
    m_call.reset();
    m_conf.reset();
    m_main.reset();
    m_tasks.clear();
}

TKE::Hooks::VoipService* DesktopApplication::voipService()
{
    // Built on the first call and kept until the process ends; callers get a pointer they must not
    // delete. The two methods below work the same way.
    static TKE::Conf::VoIPServiceHook hook;
    return &hook;
}

TKE::Hooks::CallSessions* DesktopApplication::callSessions()
{
    static TKE::Conf::CallSessionsHook hook;
    return &hook;
}

TKE::Hooks::DataNetwork* DesktopApplication::dataNetwork()
{
    static TKE::Conf::DataNetworkHook hook;
    return &hook;
}

DesktopApplication* DesktopApplication::instance()
{
    // Null when no application exists or when it is of another class.
    return dynamic_cast<DesktopApplication*>(TKE::Application::instance());
}

WinChannel::Ptr DesktopApplication::winMainChannel() const
{
    // The unchecked cast holds because the constructor gives the base class a WinChannel as its
    // main channel.
    return WinChannel::Ptr(static_cast<WinChannel*>(mainChannel().get()));
}

bool DesktopApplication::init(const std::vector<std::string>& args)
{
    const bool separate = separateInstanceRequested(args);
    m_exePath = readExePath();
    // "/opt/app/shell" gives "/opt/app"; an empty path stays empty and becomes "." on the next
    // line.
    exeDir = m_exePath.substr(0, m_exePath.find_last_of('/'));
    if (exeDir.empty()) exeDir = ".";
    // A module path set before init() is kept.
    if (modulePath.empty()) modulePath = exeDir + "/data/libapp.so";
    try {
        version = Utils::Version(TK_APP_VERSION);
    } catch (const std::exception&) {
        version = Utils::Version(0, 0, 0);
    }
    // Worked out before the next line replaces the version: 1.1.1 marks a development build, which
    // then goes by 6.0.1 and leaves the crash reporter off through m_crashGate.
    const bool development = version.major == 1 && version.minor == 1 && version.build == 1;
    if (development) version = Utils::Version(6, 0, 1);
    if (!setupDataDir(defaultDataDir())) {
        std::fprintf(stderr, "Can't make the data folder [%s]\n", defaultDataDir().c_str());
        return false;
    }
    osVersion() = readOsVersion();
    m_crashGate = !development;
    // Without a guard (a separate instance, or no folder for the lock) the command line is not kept.
    if (separate) return true;

    auto object = std::make_unique<UniqueObjectWin>(kUniqueName, appDir);
    if (!object->isUsable()) {
        // No folder of ours for the lock: this start runs on its own rather than refuse.
        std::fprintf(stderr, "No private folder for the single-instance guard; running without it\n");
        return true;
    }
    m_guard = std::make_unique<TKE::IPC::UniqueInstance>(std::move(object), UniqueObjectWin::lockDir(appDir));
    // Set before listening starts, so that a command line arriving at once already finds its
    // receiver.
    m_guard->setHandOver([this](const std::string& text) { postCommandLine(text); });
    const std::string commandLine = commandLineText(args);
    // Success makes this the instance that others hand over to. Its own command line is kept until
    // startSchemeHandler() uses it, once the engine is up.
    if (m_guard->startListening(handOverQueueKey(kUniqueName, appDir))) {
        m_commandLine = commandLine;
        return true;
    }
    // Another instance holds the guard. init() returns false whether or not the message got
    // through; m_handedOver keeps the difference.
    m_handedOver = m_guard->sendMessage(commandLine);
    if (!m_handedOver)
        std::fprintf(stderr,
                     "Another instance runs but did not take the command line (its hand-over socket [%s] "
                     "does not answer)\n",
                     m_guard->queuePath(handOverQueueKey(kUniqueName, appDir)).c_str());
    return false;
}

void DesktopApplication::postCommandLine(const std::string& text)
{
    // Both the guard and the tray hand text in here; going through the main queue keeps link
    // handling on the GUI thread.
    postToMain([this, text] { onCommandLine(text); });
}

void DesktopApplication::onCommandLine(const std::string& text)
{
    // The task may have waited in the queue while the application stopped; its text is then
    // dropped.
    if (!isRunning()) return;
    LOG_INF("Command line from another instance %s", Log::textSize(text).c_str());
    handLink(text);
    // Done whether or not the text held a link, so starting the program a second time shows the
    // running one.
    TKD::UxWindow::postShowMain();
}

void DesktopApplication::startSchemeHandler()
{
    std::shared_ptr<TKE::SchemeHandler> handler = TKE::SchemeHandler::bindInstance();
    // A link that would start a call asks first, on the GUI thread.
    handler->setConfirm([this](const std::string& question, std::function<void(bool)> answer) {
        postToMain([question, answer] { LinkConfirmation::ask(question, answer); });
    });
    // The registration names the executable found by init(), so init() has to run first.
    SchemeRegistration(SchemeRegistration::defaultDataHome(), m_exePath).install();
    // This start's own link, handed over once; the UI gets no part of the command line.
    handLink(std::exchange(m_commandLine, std::string()));
}

void DesktopApplication::createCommandWindow()
{
    // postToMain() appends its task first and takes this lock afterwards. A task from another
    // thread therefore either finds the new window or is already in the queue when the check below
    // looks.
    std::lock_guard<std::mutex> g(m_commandLock);
    m_command = std::make_unique<CommandWindow>([this] { drainMainTasks(); });
    // Tasks posted before it existed.
    if (!m_tasks.isIdle()) m_command->postDrain();
}

bool DesktopApplication::run()
{
    createCommandWindow();
    // The interface application's start posts the secondary windows.
    start();
    startSchemeHandler();
    // The engine thread is looked up only after start(); without one there is no image cache, and
    // the rest of the start goes on.
    if (TKE::EngineThread* engine = TKE::EngineThread::instance()) {
        m_imageCache = std::make_unique<NIC::ImageCache>(*engine);
        m_imageCache->init(appDir);
    }
    m_backgrounds = std::make_unique<TKD::VirtualBackgroundLoader>(appDir);
    if (m_backgrounds->isUpdateNeeded()) m_backgrounds->postStart(true);
    m_dnd = std::make_unique<DNDService>(appDir + "/tmp/dnd");
    // From here drag requests of the interface reach setDragImage() and startDragAttachment(),
    // which pass them to m_dnd made just above.
    ZAZ::UxClient::setDragOut(this);
    m_fileIcons = std::make_unique<ThemeFileIcons>();
    // A plain pointer is registered, so m_fileIcons must live until install(nullptr) in stop() or
    // the destructor.
    TKD::FileIconSource::install(m_fileIcons.get());
    // Entry arguments are the shell's own (kind, id, payload) for the windows it makes; the main
    // window has none, whatever the command line held.
    m_main = std::make_unique<AppWindow>(project({}), true);
    if (!m_crashGate) LOG_INF("Crash reporter disabled");
    m_main->Init();
    m_main->CreateNative("Tallik");
    // The latest moment for the tray icon: mainWindowReady() or a notification usually makes it
    // sooner, and createTrayIcon() then ignores this call. Being tied to the window, the timer
    // does not fire after the window is gone.
    if (QWidget* window = m_main->window()) QTimer::singleShot(kTrayLatestMs, window, [this] { createTrayIcon(); });
    // After the main window, so that a notice of the start's writes shows above it.
    watchWriteFaults();
    return !m_main->isFailed();
}

void DesktopApplication::setTrayIcon(std::unique_ptr<TallikTrayIcon> tray)
{
    // A tray given before createTrayIcon() runs is used in place of the default one.
    m_tray = std::move(tray);
}

void DesktopApplication::mainWindowReady()
{
    createTrayIcon();
    // The question may have opened before the main window did, so it is brought to the front again
    // and given the focus.
    if (m_crashConsent) {
        m_crashConsent->raise();
        m_crashConsent->activateWindow();
    }
}

void DesktopApplication::createTrayIcon()
{
    // Reached from the timer, the ready main window and notifications; the exchange lets only the
    // first of them through. It is not evaluated while the application is not running, so a call
    // that comes too early does not use up the one chance.
    if (!isRunning() || std::exchange(m_trayCreated, true)) return;
    if (!m_tray)
        m_tray = std::make_unique<TallikTrayIcon>(std::make_unique<QtTrayBackend>(), std::make_unique<DBusNotifier>());
    TallikTrayIcon::Actions actions;
    // Through the window registry: the native show or hide on the main thread, then the main
    // window's UI hears "show" or "hide".
    actions.showMain = [] { TKD::UxWindow::postShowMain(); };
    actions.hideMain = [] { TKD::UxWindow::postHideMain(); };
    actions.reportProblem = [this] { openReportDialog(); };
    actions.quit = [this] { askQuit(); };
    actions.commandLine = [this](const std::string& text) { postCommandLine(text); };
    const QString tooltip = QString("Tallik %1").arg(QString::fromStdString(version.toString()));
    m_tray->create(tooltip, std::move(actions));
    // setBadgeCount() may have run before there was a tray; the stored count makes up for the icon
    // it could not set.
    if (m_badgeCount > 0) m_tray->setIcon(AppIcons::unread());
}

void DesktopApplication::main_showNotification(const std::string& title, const std::string& body,
                                               const std::string& tag)
{
    // A notice before the main window's first paint makes the tray icon it shows on.
    createTrayIcon();
    // The last argument is the sound flag: notices on this path always ask for sound, while
    // showNotification() lets its caller choose.
    if (isRunning() && m_tray) m_tray->showBalloon(title, body, tag, true);
}

void DesktopApplication::main_removeAllNotifications()
{
    if (m_tray) m_tray->removeAllBalloons();
}

void DesktopApplication::showNotification(const std::string& title, const std::string& text, const std::string& payload,
                                          bool sound)
{
    // The strings are captured by value because the task runs after this call has returned,
    // possibly for a caller on another thread.
    postToMain([this, title, text, payload, sound] {
        createTrayIcon();
        if (isRunning() && m_tray) m_tray->showBalloon(title, text, payload, sound);
    });
}

EngineProject DesktopApplication::project(std::vector<std::string> entryArguments) const
{
    return EngineProject{modulePath, std::move(entryArguments)};
}

void DesktopApplication::createSecondaryWindows()
{
    // As in createWindow(), the entry arguments are set before Init(). CreateNative() is not
    // called here; a later main-thread task goes on with AppWindow::CreateNextWindow().
    m_conf = std::make_unique<AppWindow>(project({}), false);
    m_conf->SetEntryArguments("conf", "");
    m_conf->Init();
    m_call = std::make_unique<AppWindow>(project({}), false);
    m_call->SetEntryArguments("call", "");
    m_call->Init();
    postToMain([] { AppWindow::CreateNextWindow(); });
}

void DesktopApplication::stop()
{
    // Started first, so that ending the calls and closing the windows count against the same time
    // budget as the rest.
    Utils::StopDeadline::instance().start(kStopBudgetMs);
    // The calls end at the service (the other parties' calls with them) before the clients close
    // and the media stops.
    endCalls();
    // The voicemail players stop before the single-instance guard and the engine's services.
    TKD::UxVMPlayer::stopAll();
    // No more command lines are taken from here on, but the guard itself is closed only after the
    // engine has stopped.
    if (m_guard) m_guard->stopListening();
    if (std::shared_ptr<TKE::SchemeHandler> handler = TKE::SchemeHandler::instance()) {
        // The callback captures this, so it is removed before the handler stops and is released.
        handler->setConfirm(nullptr);
        handler->stop();
    }
    // Stopped while the engine thread still runs, and freed below only after the base class has
    // stopped that thread.
    if (m_backgrounds) m_backgrounds->stopOnEngine();
    // The windows' UI instances end while the engine still runs: their sessions and clients close
    // through the engine thread and wait for it (a restart or quit with a signed-in session).
    for (AppWindow* w : {m_call.get(), m_conf.get(), m_main.get()})
        if (w) w->Destroy();
    TKD::UxApplication::stop();
    TKE::SchemeHandler::releaseInstance();
    // The engine thread has stopped: nothing loads into the cache any more.
    m_imageCache.reset();
    m_backgrounds.reset();
    if (m_guard) m_guard->close();
    closeReportDialog();
    delete m_crashConsent;
    if (m_tray) m_tray->destroy();
    m_sleepGuard.reset();
    ZAZ::UxClient::setDragOut(nullptr);
    m_dnd.reset();
    // The engine thread, where file icons are read, has stopped.
    TKD::FileIconSource::install(nullptr);
    // The lock keeps postToMain() on another thread from using the command window while it is
    // destroyed. Tasks appended later find no window and post no event.
    std::lock_guard<std::mutex> g(m_commandLock);
    m_command.reset();
}

void DesktopApplication::postToMain(TKE::UIQueue::Task task)
{
    // The task is queued before the window is looked at, so it is kept even when no window exists
    // yet. Only a true result from append() leads to a drain event, so a burst of tasks need not
    // post one each.
    if (!m_tasks.append(std::move(task))) return;
    std::lock_guard<std::mutex> g(m_commandLock);
    if (m_command) m_command->postDrain();
}

std::unique_ptr<TKE::AppConfig> DesktopApplication::createConfig()
{
    // The callback is how the crash reporter gets started: the configuration supplies the device
    // and subscription ids it reports with.
    return std::make_unique<WinAppConfig>(appDir,
                                          [this](const std::string& deviceId, const std::string& subscriptionId) {
                                              startCrashReporter(deviceId, subscriptionId);
                                          });
}

void DesktopApplication::startCrashReporter(const std::string& deviceId, const std::string& subscriptionId)
{
    auto* config = dynamic_cast<WinAppConfig*>(TKE::AppConfig::instance());
    // This can run more than once, so it does nothing when the gate is closed, when a reporter has
    // started or while the question is still open.
    if (!m_crashGate || (config && config->started()) || m_crashConsent) return;
    // Without a configuration of the expected class the choice counts as Ask, which never uploads.
    const CrashReportsSection::Upload upload = config ? config->crashUpload() : CrashReportsSection::Upload::Ask;
    const std::string dbPath = appDir + "/crashpad/db";
    if (upload == CrashReportsSection::Upload::Off) {
        LOG_INF("[crashpad] Crash reports are turned off in the configuration");
        // Turning reports off also removes those still waiting, and no handler is started.
        Crash::Database(dbPath).removePending();
        return;
    }
    // Without a place to send reports to there is nothing to ask.
    const bool canSend = !(crashUrl.empty() ? defaultCrashUploadUrl() : crashUrl).empty();
    // The question needs an undecided setting, a destination, a waiting report and no earlier
    // question in this run. If the user closes the dialog unanswered, the second pass finds
    // m_crashAsked set and goes on to start the reporter without upload.
    if (upload == CrashReportsSection::Upload::Ask && canSend && !m_crashAsked &&
        !Crash::Database(dbPath).pendingReports().empty()) {
        m_crashAsked = true;
        LOG_INF("[crashpad] A crash report waits: asking whether to send it");
        m_crashConsent = new CrashConsentDialog([this, deviceId, subscriptionId](CrashConsentDialog::Answer a) {
            // Cleared first; otherwise the startCrashReporter() call posted below would take the
            // question as still open and return.
            m_crashConsent = nullptr;
            if (!isRunning()) return;
            auto* config = dynamic_cast<WinAppConfig*>(TKE::AppConfig::instance());
            // Only a pressed button changes the setting; with None it stays at Ask.
            if (config && a == CrashConsentDialog::Answer::Send)
                config->setCrashUpload(CrashReportsSection::Upload::Send);
            if (config && a == CrashConsentDialog::Answer::DontSend)
                config->setCrashUpload(CrashReportsSection::Upload::Off);
            LOG_INF("[crashpad] Crash report answer: %s", a == CrashConsentDialog::Answer::Send       ? "send"
                                                          : a == CrashConsentDialog::Answer::DontSend ? "don't send"
                                                                                                      : "none");
            // The dialog deletes itself after this call.
            postToMain([this, deviceId, subscriptionId] { startCrashReporter(deviceId, subscriptionId); });
        });
        m_crashConsent->centre();
        m_crashConsent->show();
        m_crashConsent->raise();
        m_crashConsent->activateWindow();
        return;
    }
    // Reached with Send or Ask. Only Send allows upload; with Ask the crash is still recorded but
    // stays in the database.
    launchCrashReporter(deviceId, subscriptionId, upload == CrashReportsSection::Upload::Send);
}

void DesktopApplication::launchCrashReporter(const std::string& deviceId, const std::string& subscriptionId,
                                             bool upload)
{
    CrashStartParameters p;
    p.upload = upload;
    // An address or token set on the application wins over the build's default.
    p.url = crashUrl.empty() ? defaultCrashUploadUrl() : crashUrl;
    p.token = crashToken.empty() ? defaultCrashUploadToken() : crashToken;
    p.appVersion = version.toString();
    p.installationId = deviceId;
    p.subscriptionId = subscriptionId;
    // The handler program is expected in the same folder as the executable.
    p.handlerPath = exeDir + "/crashpad_handler";
    p.databaseBase = appDir;
    p.attachment = logFilePath();
    const bool started = startCrashpad(p);
    // Recording the real result matters: after a failed start, started() stays false and a later
    // call of startCrashReporter() may try again.
    if (auto* config = dynamic_cast<WinAppConfig*>(TKE::AppConfig::instance())) config->setStarted(started);
}

std::unique_ptr<TKE::Hooks::FileRotation> DesktopApplication::createFileRotation()
{
    std::unique_ptr<TKE::Hooks::FileRotation> rotation = TKD::UxApplication::createFileRotation();
    // The rules are added only if the base class made a FileRotationService. service merely
    // borrows the object; rotation keeps owning it.
    if (auto* service = dynamic_cast<TKE::FileRotationService*>(rotation.get())) {
        // Reports sent, and reports never allowed to leave, are not kept for good.
        for (const char* folder : {"/crashpad/db/completed", "/crashpad/db/pending"}) {
            TKE::FileRotationService::Rule rule;
            rule.folder = appDir + folder;
            rule.ageLimit = kCrashReportAge;
            rule.folders = true;
            service->addRule(std::move(rule));
        }
    }
    return rotation;
}

std::unique_ptr<TKE::Hooks::Service> DesktopApplication::createDisplayCapture()
{
    return std::make_unique<WinDisplayCaptureService>(m_desktopCapture);
}

std::unique_ptr<TKE::Hooks::Service> DesktopApplication::createCaptureThread(int /*parameter*/)
{
    TKE::DisplayCaptureService* service = TKE::DisplayCaptureService::instance();
    // The capture thread belongs to the display capture service, so without that service there is
    // none to give.
    if (!service) return nullptr;
    return service->captureThreadService();
}

std::unique_ptr<TKE::Hooks::MediaSettings> DesktopApplication::createMediaSettings()
{
    return std::make_unique<WinMediaSettings>();
}

bool DesktopApplication::is24HourFormat()
{
    return UserLocale::is24Hour(QLocale::system());
}

bool DesktopApplication::isWeekStartFromMonday()
{
    return UserLocale::weekFromMonday(QLocale::system());
}

std::string DesktopApplication::dateFormat()
{
    return UserLocale::dateFormat(QLocale::system());
}

std::string DesktopApplication::deviceName()
{
    // The zeroed buffer is passed as one byte shorter than it is, so even a cut-off host name ends
    // with a zero.
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) == 0 && host[0]) return host;
    return "Desktop Windows";
}

void DesktopApplication::openReportDialog()
{
    // One report dialog at a time: a second request leaves the open one, and what was typed into
    // it, alone.
    if (m_report) return;
    ReportProblemDialog::Hooks hooks;
    hooks.send = [this](const std::string& contact, const std::string& description, const std::string& image,
                        bool logs) { reportProblem(contact, description, image, logs); };
    // The hook is called by the dialog itself; posting the clean-up lets that call finish before
    // the dialog is taken down.
    hooks.closed = [this] { postToMain([this] { closeReportDialog(); }); };
    hooks.tmpDir = appDir + "/tmp";
    m_report = new ReportProblemDialog(std::move(hooks));
    m_report->centre();
    m_report->show();
}

void DesktopApplication::showReportResult(const std::string& text)
{
    closeReportDialog();
    auto* result = new ReportProblemResultDialog(text);
    result->centre();
    result->show();
}

void DesktopApplication::closeReportDialog()
{
    if (!m_report) return;
    m_report->hide();
    // Deletion waits for the event loop, since the dialog's own code may still be running. The
    // pointer is cleared at once, so a repeated call does nothing and a new dialog can open.
    m_report->deleteLater();
    m_report = nullptr;
}

ReportProblemDialog* DesktopApplication::reportDialog() const
{
    return m_report;
}

void DesktopApplication::setBadgeCount(int count)
{
    // Kept for a tray icon that is created later.
    m_badgeCount = count;
    if (m_main && m_main->window()) m_main->window()->setWindowIcon(Badge::overlay(AppIcons::normal(), count));
    // The tray icon shows only whether anything is unread, while the window icon above is made
    // from the count itself.
    if (m_tray) m_tray->setIcon(count > 0 ? AppIcons::unread() : AppIcons::normal());
}

bool DesktopApplication::getRunOnStartUp()
{
    return Autostart(Autostart::defaultConfigHome(), m_exePath).isOn();
}

void DesktopApplication::setRunOnStartUp(bool on)
{
    Autostart(Autostart::defaultConfigHome(), m_exePath).set(on);
}

void DesktopApplication::setSleepGuard(bool on)
{
    LOG_INF("Sleep guard %s", on ? "enabled" : "disabled");
    postToMain([this, on] {
        // Made by the first request and used again after that. Creation and switching both happen
        // on the GUI thread, in the order the requests were posted.
        if (!m_sleepGuard) m_sleepGuard = std::make_unique<SleepGuard>();
        m_sleepGuard->set(on);
    });
}

std::string DesktopApplication::downloadDir()
{
    const std::string dir = appDir + "/downloaded";
    ::mkdir(dir.c_str(), 0700); // an existing folder is fine
    return dir;
}

void DesktopApplication::startUpdate(const std::string& command, std::string& errorText)
{
    std::string why;
    int code = 0;
    TKE::DesktopOpener::open(command, why, &code);
    // An empty reason means success and leaves errorText untouched.
    if (why.empty()) return;
    LOG_WRN("Installer not opened: %s", why.c_str());
    char text[64];
    // The caller gets only the code, so code 2 reads "CreateProcess failed (2)."; the full reason
    // goes to the log.
    std::snprintf(text, sizeof text, "CreateProcess failed (%d).\n", code);
    errorText = text;
}

void DesktopApplication::openUrl(const std::string& url)
{
    std::string error;
    TKE::DesktopOpener::open(url, error);
    if (!error.empty()) LOG_WRN("Can't open URL: %s", error.c_str());
}

void DesktopApplication::openFile(const std::string& path)
{
    std::string error;
    TKE::DesktopOpener::open(path, error);
    if (!error.empty()) LOG_WRN("Can't open [%s]: %s", path.c_str(), error.c_str());
}

void DesktopApplication::quit()
{
    // Only makes the event loop return; the teardown is the work of stop().
    QCoreApplication::exit(0);
}

void DesktopApplication::askQuit()
{
    // With nothing unsaved the program quits without a question. Otherwise it quits only on a yes,
    // and any other answer leaves it running.
    const size_t unsaved = Utils::WriteFaults::instance().unsaved();
    if (unsaved == 0) {
        quit();
        return;
    }
    LinkConfirmation::ask(WriteFaultNotice::quitQuestion(unsaved).toStdString(), [this](bool yes) {
        if (yes) quit();
    });
}

void DesktopApplication::showWriteFault(const Utils::WriteFaults::Fault& fault, int tries)
{
    // A notice shown before the main window would stay under it.
    QWidget* main = m_main ? m_main->window() : nullptr;
    if (main && !main->isVisible() && tries > 0) {
        // Each retry uses up one try. With tries = 2 a hidden window delays the notice by at most
        // two waits, after which it shows anyway. The timer is tied to the window and ends with
        // it.
        QTimer::singleShot(kNoticeRetryMs, main, [this, fault, tries] { showWriteFault(fault, tries - 1); });
        return;
    }
    WriteFaultNotice::show(fault);
}

void DesktopApplication::watchWriteFaults()
{
    auto tell = [this](const Utils::WriteFaults::Fault& fault) {
        // Only posts, so the notice is built on the GUI thread whichever thread met the fault.
        postToMain([this, fault] { showWriteFault(fault, kNoticeRetries); });
    };
    // Registered before the earlier faults are read, so that none slips in between the two steps;
    // one that arrives just then may be told twice.
    Utils::WriteFaults::instance().setListener(tell);
    for (const Utils::WriteFaults::Fault& f : Utils::WriteFaults::instance().faults()) tell(f);
}

void DesktopApplication::setDragImage(const uint8_t* pixels, int32_t width, int32_t height)
{
    // Without m_dnd, before run() has made it or after stop(), drag calls are ignored.
    if (m_dnd) m_dnd->setDragImage(pixels, width, height);
}

TKD::UxAudioPlayer::Ptr DesktopApplication::createAudioPlayer(const std::string& path)
{
    auto player = WinAudioPlayer::Ptr::adopt(new WinAudioPlayer(path));
    // The task's own reference keeps the player alive until this has run. The caller gets the
    // player back at once, possibly before its engine part is set up.
    postToMain([player] { player->main_initWithEngine(); });
    return player;
}

int32_t DesktopApplication::saveClipboardImage()
{
    // Made on first use, as many runs never save a clipboard image.
    if (!m_clipboard) m_clipboard = std::make_unique<ClipboardImage>(appDir + "/tmp");
    return m_clipboard->saveClipboard();
}

void DesktopApplication::startDragAttachment(const std::string& path, const std::string& name, uint64_t downloadKey,
                                             int32_t index)
{
    if (m_dnd) m_dnd->startDrag(path, name, downloadKey, index);
}

void DesktopApplication::setPlacement(std::unique_ptr<WindowPlacement> placement)
{
    m_placement = std::move(placement);
}

void DesktopApplication::windowActivated(uint32_t id, bool active)
{
    LOG_DBG("Window %u %s", id, active ? "activated" : "deactivated");
    // Only the main window's interface is told about activation; the other windows are just
    // logged.
    if (id != 1) return;
    // The main window's UI hears its activation (no answer expected).
    if (WinWindow::Ptr w = WinWindow::find(1)) w->sendRequest(0, TKD::UxWindow::kMainActive, 0, active ? "1" : "0");
}

bool DesktopApplication::hideWindow(uint32_t id)
{
    WinWindow::Ptr w = WinWindow::find(id);
    if (!w) return false;
    LOG_EVT("Hide window %u ...", id);
    // The block is for the main window's close box only; a hide requested in another way goes
    // straight to postHide().
    if (m_main && w->host() == m_main.get() && m_main->takeCloseAsked()) {
        // The close box hid the main window. Without a tray icon nothing could bring it back: quit,
        // asking first while messages only memory holds would be lost (the window stays till then).
        if (!m_tray || !m_tray->isAdded()) {
            LOG_INF("Main window closed without a tray to return to: quitting");
            // Posted, so the question opens after this call has returned to the window's channel.
            postToMain([this] { askQuit(); });
            return true;
        }
        // The first time, the tray says where the program went.
        showTrayHintOnce();
    }
    // The native hide runs in a later main-thread task, outside the channel's call; the window's UI
    // then hears "hide".
    w->postHide();
    return true;
}

bool DesktopApplication::closeWindow(uint32_t id)
{
    WinWindow::Ptr w = WinWindow::find(id);
    if (!w) return false;
    LOG_EVT("Close window %u ...", id);
    // Unlike hideWindow(), this ends the window right here, for any id that is found.
    w->destroy();
    return true;
}

void DesktopApplication::showTrayHintOnce()
{
    const std::string marker = appDir + "/var/tray-hint-shown";
    // Without a tray the method returns before the marker is made, so the hint is still due on a
    // later close.
    if (::access(marker.c_str(), F_OK) == 0 || !m_tray) return;
    // The file's mere existence is the record. If it cannot be created the hint still shows, and
    // shows again next time.
    if (FILE* f = std::fopen(marker.c_str(), "w")) std::fclose(f);
    LOG_INF("Closed to the tray: hint shown");
    m_tray->showBalloon("Tallik is still running",
                        "It keeps running in the tray. Open it from the tray icon; its menu's Quit ends it.", "", false);
}

void DesktopApplication::createWindow(const std::string& name, const std::string& params)
{
    // Lives until the process ends: only its bridge refers to it.
    auto* w = new AppWindow(project({}), true);
    // The name and parameters reach the new window's interface as entry arguments, so they are set
    // before Init() starts it.
    w->SetEntryArguments(name, params);
    w->Init();
    w->CreateNative("Conf viewer");
}
