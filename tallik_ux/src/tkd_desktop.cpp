// Exports of the desktop services: notifications, badge, drag image, opening URLs and files,
// restart, date and time settings, random UUIDs, the native log and the usage-event tracker.
#include "tkd_api.h"
#include "TKD/Handle.h"
#include "TKD/PostMain.h"

#include "Log/Log.h"
#include "Log/Redact.h"
#include "TKD/ExportGuard.h"
#include "TKD/OpenPolicy.h"
#include "TKD/Text.h"
#include "TKD/UxApplication.h"
#include "TKE/EngineThread.h"
#include "TKE/EventTracker/Tracker.h"
#include "Utils/Buffer.h"

#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <climits>
#include <memory>
#include <stdexcept>

using TKD::guarded;
using TKD::postMain;
using TKD::UxApplication;

namespace {

// May be null, so callers test it. Posted tasks call it again when they run instead of capturing
// the pointer, since the application may have gone between posting and running.
UxApplication* app()
{
    return UxApplication::instance();
}

// A text view of the UI's bytes; a count past what a slice holds is cut to it.
Utils::StrSlice uiText(const char* text, uint32_t length)
{
    // Null text becomes an empty slice whatever the length says, so a null pointer with a nonzero
    // length is never read.
    if (!text) return Utils::StrSlice("", 0);
    // The cut comes before the cast: a length of 3000000000 becomes 2147483647, where a plain cast
    // to int32_t would turn it negative.
    return Utils::StrSlice(text, static_cast<int32_t>(std::min<uint32_t>(length, INT32_MAX)));
}

void logLine(uint32_t level, const char* text, uint32_t length)
{
    Log::Logger* logger = Log::Logger::current();
    // The level is tested as a bit of the logger's mask, so a masked-out line costs no more than
    // this test.
    if (!logger || !(logger->mask() & level)) return;
    logger->log(level, "ux code", 0, uiText(text, length));
}

// Runs step on the engine thread with the tracker, when both still exist when it runs.
void postToTracker(std::function<void(TKE::EventTracker::Tracker&)> step)
{
    TKE::EngineThread* engine = TKE::EngineThread::instance();
    // An early check, so that an event with no tracker is dropped with a debug line and not posted
    // at all. It doesn't replace the check inside the task, because the tracker can go away before
    // the engine thread gets there.
    if (!engine || !TKE::EventTracker::Tracker::instance()) {
        LOG_DBG("TKD:: no event tracker, event dropped");
        return;
    }
    engine->post([step = std::move(step)] {
        if (TKE::EventTracker::Tracker* tracker = TKE::EventTracker::Tracker::instance()) step(*tracker);
    });
}

} // namespace

void tkd_showNotification(tkd_string* title, tkd_string* body, tkd_string* tag) noexcept
{
    guarded<void>(__func__, [&] {
        // The texts are read into strings of their own before posting, so the task doesn't depend
        // on the caller's handles when it runs on the main thread.
        std::string t = TKD::textOf(title), b = TKD::textOf(body), g = TKD::textOf(tag);
        // Title and body go into the log only through textSize, not as text; the tag goes through
        // outsideText with 64 as its argument. Keep new fields in this line to the same pattern.
        LOG_DBG("Show notification [%s] [%s] [%s]", Log::textSize(t).c_str(), Log::textSize(b).c_str(),
                Log::outsideText(g, 64).c_str());
        postMain([t, b, g] {
            if (UxApplication* a = app()) a->main_showNotification(t, b, g);
        });
    });
}

void tkd_removeAllNotifications(void) noexcept
{
    guarded<void>(__func__, [] {
        postMain([] {
            if (UxApplication* a = app()) a->main_removeAllNotifications();
        });
    });
}

void tkd_setBadgeCount(int32_t count) noexcept
{
    guarded<void>(__func__, [&] {
        postMain([count] {
            if (UxApplication* a = app()) a->main_setBadgeCount(count);
        });
    });
}

void tkd_setDragImage(tkd_buffer* buffer, int32_t width, int32_t height) noexcept
{
    guarded<void>(__func__, [&] {
        // Taken over here; the task frees it whether or not it is used.
        std::shared_ptr<Utils::Buffer> image(TKD::objectOrNull<Utils::Buffer>(buffer));
        // A null buffer is not an error: nothing is posted and the call ends without a log line.
        if (!image) return;
        // Negative sizes must be refused before the casts: -1 by -1 would wrap to 1 pixel, or 4
        // bytes, and fit almost any buffer. After that the product can't overflow, since even two
        // INT32_MAX sides times 4 stay below 2^64. At four bytes a pixel, 100 by 50 needs 20000
        // bytes; a larger buffer is accepted too.
        if (width < 0 || height < 0 ||
            static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 4 > image->size()) {
            LOG_PNC("tkd_setDragImage: %ix%i does not fit %u bytes", width, height, image->size());
            return;
        }
        postMain([image, width, height] {
            UxApplication* a = app();
            // The image is used only while the application is still running. The captured
            // shared_ptr keeps the bytes alive during the call, and they are freed when the last
            // copy of the task goes.
            if (a && TKE::Application::isRunning()) a->setDragImage(image->data(), width, height);
        });
    });
}

// Runs on the calling thread, since the caller waits for the number. Without an application the
// answer is 0.
int32_t tkd_getImageFromClipBoard(void) noexcept
{
    return guarded<int32_t>(__func__, [] {
        UxApplication* a = app();
        return a ? a->saveClipboardImage() : 0;
    });
}

void tkd_openUrl(tkd_string* url) noexcept
{
    guarded<void>(__func__, [&] {
        std::string u = TKD::textOf(url);
        // The policy is asked before the application sees the URL, and only an allowed one goes on
        // to openUrl. A refusal logs the length alone, which keeps the URL's text out of the log.
        if (!TKD::OpenPolicy::isAllowedUrl(u)) {
            LOG_WRN("tkd_openUrl: refused a URL of another scheme (%zu bytes)", u.size());
            return;
        }
        if (UxApplication* a = app()) a->openUrl(u);
    });
}

void tkd_openFile(tkd_string* path) noexcept
{
    guarded<void>(__func__, [&] {
        // The decision carries both the action and the path to use. From here on only d.path is
        // opened, not the text the caller gave.
        const TKD::OpenPolicy::FileDecision d = TKD::OpenPolicy::decideFile(TKD::textOf(path));
        if (d.action == TKD::OpenPolicy::FileAction::Refuse) {
            LOG_WRN("tkd_openFile: refused: %s", d.why);
            return;
        }
        // This case logs and then falls through on purpose to the openFile call below, where
        // d.path is what gets shown. Only Refuse returns early.
        if (d.action == TKD::OpenPolicy::FileAction::ShowFolder)
            LOG_WRN("tkd_openFile: refused, its folder shown instead: %s", d.why);
        if (UxApplication* a = app()) a->openFile(d.path);
    });
}

void tkd_restartApplication(void) noexcept
{
    guarded<void>(__func__, [] {
        // Checked here to avoid posting for nothing, and again in the task, because the
        // application may have begun to stop in between.
        if (!TKE::Application::isRunning()) return;
        postMain([] {
            UxApplication* a = app();
            if (!a || !TKE::Application::isRunning()) return;
            // Set before quit(), so that whatever runs during the shutdown already finds the
            // request.
            a->restartRequested = true;
            a->quit();
        });
    });
}

void tkd_showReportProblem(void) noexcept
{
    guarded<void>(__func__, [] {
        postMain([] {
            if (UxApplication* a = app()) a->showReportProblemDialog();
        });
    });
}

int32_t tkd_is24HourFormat(void) noexcept
{
    return guarded<int32_t>(__func__, [] {
        UxApplication* a = app();
        return a && a->is24HourFormat() ? 1 : 0;
    });
}

int32_t tkd_isWeekStartFromMonday(void) noexcept
{
    return guarded<int32_t>(__func__, [] {
        UxApplication* a = app();
        return a && a->isWeekStartFromMonday() ? 1 : 0;
    });
}

// Without an application an empty string is still written through writeInto, so str goes through
// the same path in both cases.
tkd_EString tkd_getDateFormat(tkd_string* str) noexcept
{
    return guarded<tkd_EString>(__func__, [&] {
        UxApplication* a = app();
        return TKD::writeInto(str, a ? a->dateFormat() : std::string());
    });
}

tkd_EString tkd_getNativeTimezone(tkd_string* str) noexcept
{
    return guarded<tkd_EString>(__func__, [&] {
        UxApplication* a = app();
        return TKD::writeInto(str, a ? a->nativeTimezone() : std::string());
    });
}

tkd_EString tkd_genUUID(tkd_string* str) noexcept
{
    return guarded<tkd_EString>(__func__, [&] {
        std::array<uint8_t, 16> bytes{};
        // RAND_bytes reports success with exactly 1; any other result means the array can't be
        // relied on. The throw skips writeInto, so no UUID made of the initial zero bytes is ever
        // handed out.
        if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) throw std::runtime_error("no random bytes");
        return TKD::writeInto(str, TKE::EventTracker::Tracker::formatUuid(bytes));
    });
}

// The six log exports differ only in the level bit they give to logLine, which does the filtering
// and the length cut.
void tkd_log_debug(const char* text, uint32_t length) noexcept
{
    guarded<void>(__func__, [&] { logLine(Log::DBG, text, length); });
}

void tkd_log_info(const char* text, uint32_t length) noexcept
{
    guarded<void>(__func__, [&] { logLine(Log::INF, text, length); });
}

void tkd_log_event(const char* text, uint32_t length) noexcept
{
    guarded<void>(__func__, [&] { logLine(Log::EVT, text, length); });
}

void tkd_log_warning(const char* text, uint32_t length) noexcept
{
    guarded<void>(__func__, [&] { logLine(Log::WRN, text, length); });
}

// Errors from the UI are logged at the FLT level; PNC is kept for tkd_log_panic.
void tkd_log_error(const char* text, uint32_t length) noexcept
{
    guarded<void>(__func__, [&] { logLine(Log::FLT, text, length); });
}

void tkd_log_panic(const char* text, uint32_t length) noexcept
{
    guarded<void>(__func__, [&] { logLine(Log::PNC, text, length); });
}

void tkd_log_setThreadName(const char* text, uint32_t length) noexcept
{
    guarded<void>(__func__, [&] {
        // Null leaves the thread's name as it was. The test is needed because uiText would turn
        // null into an empty name.
        if (text) Log::Logger::setThreadName(uiText(text, length));
    });
}

void tkd_eventTracking(tkd_string* category, tkd_string* action, tkd_string* label) noexcept
{
    guarded<void>(__func__, [&] {
        std::string c = TKD::textOf(category), a = TKD::textOf(action), l = TKD::textOf(label);
        postToTracker([c, a, l](TKE::EventTracker::Tracker& t) { t.trackEvent(c, a, l); });
    });
}

// The id and both strings are copied into the step, which runs later on the engine thread. With no
// tracker the whole call is dropped by postToTracker, and nothing here repeats it once a tracker
// appears.
void tkd_onUserSessionStarted(uint64_t subscriptionId, tkd_string* accessToken, tkd_string* deviceId) noexcept
{
    guarded<void>(__func__, [&] {
        std::string token = TKD::textOf(accessToken), device = TKD::textOf(deviceId);
        postToTracker([subscriptionId, token, device](TKE::EventTracker::Tracker& t) {
            t.onUserSessionStarted(subscriptionId, token, device);
        });
    });
}

void tkd_onUserSessionStopped(void) noexcept
{
    guarded<void>(__func__, [] { postToTracker([](TKE::EventTracker::Tracker& t) { t.onUserSessionStopped(); }); });
}

void tkd_onIDLEStateChanged(int32_t idle) noexcept
{
    guarded<void>(__func__, [&] {
        // Only the change to 0 is passed on. Any other value is ignored, and the tracker's method
        // takes no argument, so it is told nothing but that the change happened.
        if (idle == 0) postToTracker([](TKE::EventTracker::Tracker& t) { t.onIdleStateChanged(); });
    });
}

void tkd_testCall1(void) noexcept
{
    guarded<void>(__func__, [] {
        if (UxApplication* a = app()) a->testCall();
    });
}
