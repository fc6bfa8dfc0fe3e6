/*
 * Creates, starts and stops the program's services in a fixed order and holds the process-wide
 * application, main queue and running flag. start() loads the configuration and then builds the
 * services through factory calls; stop() clears the running flag, saves, stops the services and
 * joins the engine thread before destroying them. Requests that need the user session wait in a
 * list until there is one, or pass through the engine thread to the main queue. The rest prepares
 * paths, texts and problem reports for these steps.
 */
#include "TKE/Application.h"

#include "Log/Log.h"
#include "Log/Logger.h"
#include "TKE/Conf/MediaSettings.h"
#include "TKE/EventTracker/Tracker.h"
#include "TKE/FileRotationService.h"
#include "TKE/ReportProblem/FileAttachment.h"
#include "TKE/ReportProblem/LogsAttachment.h"
#include "TKE/ReportProblem/Reporter.h"
#include "TKE/Settings.h"
#include "TKE/UpdateService.h"
#include "Utils/SOM.h"
#include "Utils/StopDeadline.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

namespace TKE {

namespace {

std::atomic<Application*> g_app{nullptr};
std::atomic<UIQueue*> g_mainQueue{nullptr}; // holds one reference
std::atomic<bool> g_running{true};

bool isHexDigit(char c) noexcept
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool makeDir(const std::string& path)
{
    // An existing entry is accepted only if stat() shows a directory, so a plain file of that name
    // gives false. mkdir() makes one level, so the parent must exist.
    if (::mkdir(path.c_str(), S_IRWXU) == 0 || errno == EEXIST) {
        struct stat st;
        return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    }
    return false;
}

void flushLog()
{
    if (Log::Logger* logger = Log::Logger::current()) logger->flushHandlers();
}

} // namespace

Application::Application()
{
    g_app.store(this, std::memory_order_release);
    Utils::SOM::instance().createAll();
}

Application::~Application()
{
    Application* self = this;
    g_app.compare_exchange_strong(self, nullptr, std::memory_order_acq_rel);
    if (m_engine) {
        // Destroyed without stop(): end the loop thread before its object goes.
        m_engine->stop(true);
        m_engine.reset();
    }
    // Released only after the engine thread has ended, so no step on that loop can still be using
    // the session or the waiting tasks.
    userSession = nullptr;
    pendingSessionTasks.clear();
    if (UIQueue* queue = g_mainQueue.exchange(nullptr, std::memory_order_acq_rel)) queue->release();
    // Goes after the engine, because steps posted by the configuration hold a plain pointer to it.
    m_config.reset();
    Utils::SOM::instance().destroyAll();
}

Application* Application::instance() noexcept
{
    return g_app.load(std::memory_order_acquire);
}

UIQueue* Application::mainQueue() noexcept
{
    return g_mainQueue.load(std::memory_order_acquire);
}

bool Application::isRunning() noexcept
{
    return g_running.load(std::memory_order_acquire);
}

void Application::setRunningForTests(bool running) noexcept
{
    g_running.store(running, std::memory_order_release);
}

Utils::Version& Application::osVersion() noexcept
{
    static Utils::Version version;
    return version;
}

bool Application::init(const std::vector<std::string>&)
{
    return true;
}

void Application::start()
{
    LOG_INF("Start tallik application from [%s], version %s ...", exeDir.c_str(), version.toString().c_str());

    m_config = createConfig();
    if (m_config) {
        // Asked before load(), so the answer describes the disk as this run found it.
        firstStart = !m_config->fileExists();
        m_config->load();
    }

    UIQueue::Ptr queue = createUIQueue();
    // detach() hands the queue's reference over to the global pointer; whatever pointer was there
    // before gives its reference back.
    if (UIQueue* old = g_mainQueue.exchange(queue.detach(), std::memory_order_acq_rel)) old->release();

    m_mediaSettings = createMediaSettings();
    // Published before the engine thread starts, since applyHardwareOnStart() looks the settings
    // up from there.
    Hooks::MediaSettings::setInstance(m_mediaSettings.get());

    m_displayCapture = createDisplayCapture();
    m_captureThread = createCaptureThread(40);
    if (m_captureThread) m_captureThread->start();

    m_engine = std::make_unique<EngineThread>();
    m_engine->start();

    m_updateService = createUpdateService();

    launchVoipStart();

    m_fileRotation = createFileRotation();
    if (m_fileRotation) m_fileRotation->start();

    const Settings& settings = Settings::current();
    m_tracker = createTracker();
    if (m_tracker) {
        m_tracker->configure(settings.apiBaseURL() + "track_events", 7200, "desktop");
        m_tracker->start();
    }

    m_reporter = createReporter();
    if (m_reporter) {
        m_reporter->configure(Hooks::Reporter::Settings{settings.trackerURL, settings.trackerUser, settings.trackerKey,
                                                        ""});
        m_reporter->start();
    }

    // During load() the engine loop doesn't exist yet, so a device id generated there was only
    // marked as changed; this save writes it.
    if (m_config) m_config->save();
}

void Application::launchVoipStart()
{
    if (!voipService() || !m_engine) return;
    // On the engine thread: the service's start runs that loop's handlers while it waits for its
    // SIP engine; from another thread it raced the loop's own thread for them and could wait for a
    // handler that thread had taken, for ever, and the stop with it.
    auto done = std::make_shared<std::promise<void>>();
    m_voipStart = done->get_future().share();
    m_engine->post([this, done] {
        try {
            startVoipService();
        } catch (const std::exception& e) {
            LOG_FLT("VOIP service failed to start: %s", e.what());
        }
        // Reached after a failed start too. Without it stop(), which waits for m_voipStart with no
        // time limit, would hang.
        done->set_value();
    });
}

void Application::startVoipService()
{
    // The start's lines, and those of the loop's handlers it runs while it waits, carry its own
    // name; the loop's name comes back after it.
    Log::Logger::setThreadName("VOPSTART");
    // A destructor restores the name on each way out, the early return and an exception included.
    struct Rename {
        ~Rename() { Log::Logger::setThreadName(EngineThread::kName); }
    } rename;
    LOG_DBG("Start VOIP service ...");
    Hooks::VoipService* voip = voipService();
    if (!voip || !m_engine) return;
    const std::string folder = uiAssetFolder();
    // With exeDir "/opt/app" and folder "x" this gives "/opt/app/data/x/assets"; an empty folder
    // gives "/opt/app/data/assets".
    const std::string root = exeDir + "/data/" + (folder.empty() ? "" : folder + "/") + "assets";
    voip->setAudioCodec(2);
    voip->start(*m_engine, root);
    voip->setResourceFolders("krisp", "sounds");
    // Posted rather than called, so it runs as a later step of the loop, once this start has
    // returned and the thread has its own name back.
    m_engine->post([this] { applyHardwareOnStart(); });
}

void Application::stopVoipService(std::barrier<>& done)
{
    if (Hooks::VoipService* voip = voipService()) voip->stop();
    // Arrives even when there is no service, because stop() is blocked on the other side of the
    // barrier.
    done.arrive_and_wait();
}

void Application::applyHardwareOnStart()
{
    // The device lists are read again first, so that the saved devices are then chosen from
    // current ones; the call sessions follow with the settings in place.
    if (Hooks::MediaSettings* media = Hooks::MediaSettings::instance()) media->refreshDevices();
    if (m_config) m_config->applyHardwareSection();
    if (Hooks::CallSessions* sessions = callSessions()) {
        sessions->syncVoipLegs();
        sessions->updateActiveCallState();
    }
}

// Call it from a thread other than the engine's: the wait would block the very loop that has to
// run hangUpAll(), until the time ran out.
void Application::endCalls()
{
    Hooks::CallSessions* sessions = callSessions();
    if (!sessions || !m_engine || !m_engine->isRunning()) return;
    // Shared with the callback, which may come after the wait has given up and this function has
    // returned. It must come once only, as a second set_value() throws.
    auto ended = std::make_shared<std::promise<void>>();
    std::future<void> none = ended->get_future();
    m_engine->post([sessions, ended] { sessions->hangUpAll([ended] { ended->set_value(); }); });
    const uint64_t waitMs = Utils::StopDeadline::instance().cap(kEndCallsWaitMs);
    if (none.wait_for(std::chrono::milliseconds(waitMs)) != std::future_status::ready)
        LOG_WRN("Calls not ended by the service within %llu ms", static_cast<unsigned long long>(waitMs));
}

void Application::stop()
{
    // Cleared first, so that steps already posted, such as onSectionSaved() or those of
    // postToMainSession(), return without starting new work.
    g_running.store(false, std::memory_order_release);

    if (m_config) {
        // Saved directly, because with the flag cleared neither a posted section change nor the
        // delayed timer saves any more.
        m_config->save();
        m_config->waitForSave();
    }

    if (m_reporter) m_reporter->stop();
    if (m_tracker) m_tracker->stop();
    if (m_fileRotation) m_fileRotation->stop();
    if (m_updateService) m_updateService->stop();

    // The start runs on the engine thread: it must have ended before the service stops there
    // (a stop posted meanwhile would run inside it) and before that thread stops.
    if (m_voipStart.valid()) m_voipStart.wait();
    Hooks::VoipService* voip = voipService();
    if (voip && voip->isStarted() && m_engine) {
        // The rendezvous is shared: the engine side may still be inside it when this side returns.
        auto done = std::make_shared<std::barrier<>>(2);
        LOG_DBG("Stop VOIP service ....");
        m_engine->post([this, done] { stopVoipService(*done); });
        // Two parties meet here, this thread and the engine thread, so the engine is stopped only
        // after voip->stop() has returned.
        done->arrive_and_wait();
    }

    if (m_engine) {
        LOG_DBG("Stop main engine thread ...");
        m_engine->stop(false);
        LOG_EVT("Wait for main engine thread ...");
        m_engine->join();
    }

    if (Hooks::DataNetwork* network = dataNetwork()) network->clearFreeList();

    // Cleared before the object is destroyed, so instance() can't return a dead one; the engine
    // thread, which also uses it, has been joined.
    Hooks::MediaSettings::setInstance(nullptr);
    m_mediaSettings.reset();
    m_engine.reset();
    if (m_captureThread) {
        m_captureThread->stop();
        m_captureThread.reset();
    }
    m_displayCapture.reset();
    m_fileRotation.reset();
    m_updateService.reset();
    m_tracker.reset();
    m_reporter.reset();

    LOG_EVT("Tallik application stopped");
}

void Application::onError(AppError::Ptr error)
{
    // Drops the reference that came with the call; an override that keeps the error takes over
    // that duty.
    error = nullptr;
}

void Application::raiseError(const std::string& description, const std::string& message)
{
    // Errors raised here share code 1 and value -1, so only the two texts tell them apart.
    onError(makeRef<AppError>(1u, -1, description, message));
}

void Application::confViewerRequested(uint32_t callId)
{
    LOG_EVT("TKE:: conference viewer requested for call %u", callId);
}

std::string Application::downloadDir()
{
    return ".";
}

std::unique_ptr<Hooks::Service> Application::createUpdateService()
{
    return std::make_unique<UpdateService>();
}

void Application::startUpdate(const std::string&, std::string&)
{
    LOG_PNC("TKE::Application::startUpdate not implemented");
}

std::string Application::userAgent()
{
    std::string os = osVersion().toString();
    char buf[160];
    int n = std::snprintf(buf, sizeof(buf), "Tallik %i.%i.%i on %s-%s", version.major, version.minor, version.build,
                          "win", os.c_str());
    // snprintf() returns the length the full text would have had, so a cut text is limited to the
    // 159 characters in buf, and an error gives an empty string. Version 1.2.3 with OS text "10.0"
    // yields "Tallik 1.2.3 on win-10.0".
    return std::string(buf, n > 0 ? std::min<size_t>(size_t(n), sizeof(buf) - 1) : 0);
}

std::string Application::deviceName()
{
    return "desktop";
}

void Application::setUserSession(const UI::UserSessionBase::Ptr& session)
{
    if (session == userSession) return;
    userSession = session;
    LOG_INF("TKE:: set current user session to %p", static_cast<void*>(session.get()));
    if (!userSession) return;
    // Moved out first, so a task added during scheduling can't change the vector being walked;
    // clear() gives the moved-from list a known empty state.
    auto tasks = std::move(pendingSessionTasks);
    pendingSessionTasks.clear();
    // Nothing here deletes a task after release(), so schedule() has to take over its lifetime.
    for (auto& task : tasks) task.release()->schedule(userSession);
}

// Only the current session is removed: a late close of an older one must not take away the session
// that replaced it.
void Application::unsetUserSession(UI::UserSessionBase* session)
{
    if (session && session == userSession.get()) {
        LOG_INF("TKE:: remove current user session %p", static_cast<void*>(session));
        userSession = nullptr;
    } else {
        LOG_WRN("TKE:: ignore closed user session %p, current is %p", static_cast<void*>(session),
                static_cast<void*>(userSession.get()));
    }
}

// Without a session the task waits, and setUserSession() later schedules the waiting ones in the
// order they came.
void Application::runUserSessionTask(std::unique_ptr<UI::UserSessionTask> task)
{
    if (!task) return;
    if (userSession)
        task.release()->schedule(userSession);
    else
        pendingSessionTasks.push_back(std::move(task));
}

// Makes two hops: the engine thread reads userSession, then the main queue runs step. The request
// is dropped without a message when there is no engine, session, queue or client, or the
// application is stopping.
void Application::postToMainSession(std::function<void(UI::UserSessionBase&)> step)
{
    EngineThread* engine = EngineThread::instance();
    if (!engine) return;
    engine->post([this, step = std::move(step)] {
        if (!isRunning() || !userSession) return;
        UIQueue* queue = mainQueue();
        if (!queue) return;
        // This copy keeps the session alive until the main queue has run the step, even if
        // unsetUserSession() clears the member in between.
        UI::UserSessionBase::Ptr session = userSession;
        queue->post([session, step] {
            if (session->hasClient()) step(*session);
        });
    });
}

bool Application::isChatId(std::string_view text) noexcept
{
    // 48 hex digits stand for 24 bytes; upper and lower case both pass.
    if (text.size() != 48) return false;
    for (char c : text) {
        if (!isHexDigit(c)) return false;
    }
    return true;
}

void Application::openChatById(const std::string& ucid)
{
    postToMainSession([ucid](UI::UserSessionBase& session) {
        // Checked before fromString() sees the text. The log shows at most 64 characters, so a
        // long bad identifier can't flood it.
        if (!isChatId(ucid)) {
            LOG_WRN("TKE:: bad chat identifier [%.*s]", int(std::min<size_t>(ucid.size(), 64)), ucid.c_str());
            return;
        }
        session.openChatByUCID(ZAZ::UserChatID::fromString(ucid));
    });
}

void Application::openCallChat(const ZAZ::ChatID& chat, uint64_t personaUid)
{
    postToMainSession([chat, personaUid](UI::UserSessionBase& session) {
        session.openChat(ZAZ::UserChatID(chat, personaUid), chat.first >= ZAZ::ChatID::kRoomLimit);
    });
}

// Decodes UTF-8 into one wchar_t per code point, which needs the 32-bit wchar_t of Linux. Bad
// input doesn't fail: the byte at fault becomes U+FFFD and decoding resumes at the next byte, so
// one broken sequence can give several replacements.
std::wstring Application::toWide(const std::string& text)
{
    std::wstring out;
    out.reserve(text.size());
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        unsigned char c = *p;
        uint32_t cp;
        int more;
        if (c < 0x80) {
            cp = c;
            more = 0;
        } else if ((c & 0xE0) == 0xC0) {
            // The lead byte gives the high bits and each following byte six more: C3 A9 starts
            // with 0x03 and ends as 0xE9.
            cp = c & 0x1F;
            more = 1;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            more = 2;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            more = 3;
        } else {
            out.push_back(L'\xFFFD');
            ++p;
            continue;
        }
        // Keeps the reads of p[i] below inside the text. E2 82 at the end lacks its third byte and
        // gives two U+FFFD, one for each byte.
        if (end - p < more + 1) {
            out.push_back(L'\xFFFD');
            ++p;
            continue;
        }
        bool ok = true;
        for (int i = 1; i <= more; ++i) {
            if ((p[i] & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        // Smallest code point allowed for each length, which rejects overlong forms: C0 AF decodes
        // to 0x2F, below 0x80, and is replaced. Surrogates and values above 0x10FFFF are refused
        // as well.
        static const uint32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
        if (!ok || cp < kMin[more] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(L'\xFFFD');
            ++p;
            continue;
        }
        out.push_back(static_cast<wchar_t>(cp));
        p += more + 1;
    }
    return out;
}

std::string Application::logFilePath()
{
    return logDir + "/" + logFileName;
}

void Application::setSleepGuard(bool)
{
    LOG_PNC("Not implemented");
}

void Application::reportProblem(const std::string& contact, const std::string& description, const std::string& filePath,
                                bool attachLogs)
{
    std::string who = contact;
    // An empty contact is filled from the current session, if there is one; otherwise it stays
    // empty.
    if (who.empty() && userSession) who = userSession->ownDisplayName() + " " + userSession->ownEmail();
    if (!m_reporter) {
        LOG_WRN("TKE:: problem reporter is off, report dropped");
        // A dropped report still ends in a result text, posted to the main queue instead of shown
        // from here.
        postToMain([this] { showReportProblemResult(ReportProblem::Reporter::kNotConfigured); });
        return;
    }
    // Attachments are queued before report(), which sends those queued by then.
    if (attachLogs) m_reporter->addAttachment(makeRef<ReportProblem::LogsAttachment>(std::filesystem::path(logDir)));
    if (!filePath.empty())
        m_reporter->addAttachment(makeRef<ReportProblem::FileAttachment>(std::filesystem::path(filePath)));
    m_reporter->report(who, description);
}

void Application::showReportProblemDialog()
{
    LOG_PNC("Not implemented");
}

void Application::showReportProblemResult(const std::string&)
{
    LOG_PNC("Not implemented");
}

std::unique_ptr<Hooks::MediaSettings> Application::createMediaSettings()
{
    return std::make_unique<Conf::MediaSettings>();
}

std::unique_ptr<Hooks::FileRotation> Application::newFileRotation()
{
    return std::make_unique<FileRotationService>();
}

std::unique_ptr<Hooks::Tracker> Application::createTracker()
{
    return std::make_unique<EventTracker::Tracker>();
}

std::unique_ptr<Hooks::Reporter> Application::createReporter()
{
    return std::make_unique<ReportProblem::Reporter>();
}

bool Application::isAnyCallActive()
{
    Hooks::CallSessions* sessions = callSessions();
    return sessions && sessions->isAnyCallActive();
}

std::unique_ptr<Hooks::FileRotation> Application::createFileRotation()
{
    std::unique_ptr<Hooks::FileRotation> rotation = newFileRotation();
    if (!rotation) return nullptr;
    // The interval is in milliseconds: 600000 is ten minutes.
    rotation->init(600000);
    // The log file's limits are an age of 604800 seconds, which is 7 days, and a size of 100 x
    // 1024 x 1024. Both hooks flush the log handlers, the second only when told to.
    rotation->addRule(
        logDir, logFileName, 604800, 104857600, [] { flushLog(); },
        [](bool flush) {
            if (flush) flushLog();
        });
    std::string tmp = appDir + "/tmp";
    // These ages are in seconds too: 1 day for tmp itself, then 30, 60 and 14 days for its
    // subfolders. Size 0 and null hooks mean none.
    rotation->addRule(tmp, "", 86400, 0, nullptr, nullptr);
    rotation->addRule(tmp + "/attachments", "", 2592000, 0, nullptr, nullptr);
    rotation->addRule(tmp + "/vm", "", 5184000, 0, nullptr, nullptr);
    rotation->addRule(tmp + "/avatars", "", 1209600, 0, nullptr, nullptr);
    return rotation;
}

bool Application::setupDataDir(const std::string& directory)
{
    // The parent comes first because makeDir() makes one level at a time. On failure appDir and
    // logDir keep their earlier values.
    if (!makeDir(directory) || !makeDir(directory + "/tmp") || !makeDir(directory + "/var")) {
        LOG_FLT("TKE:: can't create data directory [%s]: %s", directory.c_str(), std::strerror(errno));
        return false;
    }
    // Set these before start(), since createFileRotation() builds its rule paths from them once.
    appDir = directory;
    logDir = directory;
    return true;
}

// HOME wins if set and not empty, then the user's entry in the password database, then the current
// directory: HOME=/home/u gives "/home/u/.tk".
std::string Application::defaultDataDir()
{
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        if (const passwd* pw = ::getpwuid(::getuid())) home = pw->pw_dir;
    }
    return std::string(home && *home ? home : ".") + "/.tk";
}

} // namespace TKE
