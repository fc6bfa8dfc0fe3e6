/*
 * Rotates and cleans up files through a chain that starts with a timer tick: checkAll passes each
 * entry to checkRule, which may call rotate and then calls startCleanup, whose thread runs cleanup
 * on copies of the rule and clock. The rules share m_dayStart, the day that rotated names carry,
 * while each entry keeps its own counter for names within that day. init must supply the loop and
 * interval before start, since start does nothing without a loop. File system errors are logged
 * and end only the step they occur in.
 */
#include "TKE/FileRotationService.h"

#include "ASIO/EventLoop.h"
#include "Log/Log.h"
#include "TKE/EngineThread.h"

#include <chrono>
#include <ctime>
#include <system_error>

namespace TKE {

namespace {

std::atomic<FileRotationService*> g_service{nullptr};

// False when the time has no calendar form. The result goes into the caller's buffer, so two
// converted times can be held and compared at once.
bool localDay(int64_t t, std::tm& out)
{
    std::time_t value = static_cast<std::time_t>(t);
    return ::localtime_r(&value, &out) != nullptr;
}

// The path in double quotes, a quote or an ampersand inside preceded by an ampersand.
std::string quoted(const std::filesystem::path& path)
{
    std::string out = "\"";
    for (char c : path.string()) {
        if (c == '"' || c == '&') out.push_back('&');
        out.push_back(c);
    }
    out.push_back('"');
    return out;
}

int64_t lastWriteSeconds(const std::filesystem::directory_entry& entry)
{
    // The file clock's epoch is up to the implementation; converting to the system clock gives
    // seconds that can be subtracted from now().
    auto sys = std::chrono::file_clock::to_sys(entry.last_write_time());
    return std::chrono::duration_cast<std::chrono::seconds>(sys.time_since_epoch()).count();
}

} // namespace

FileRotationService::FileRotationService(ASIO::EventLoop* loop) : m_loop(loop)
{
    g_service.store(this, std::memory_order_release);
}

FileRotationService::~FileRotationService()
{
    FileRotationService* self = this;
    // Clears the global pointer only if it still names this object, so a service constructed later
    // stays registered.
    g_service.compare_exchange_strong(self, nullptr, std::memory_order_acq_rel);
    m_stopped = true;
    joinCleanups();
    m_entries.clear();
    m_timer = nullptr;
}

FileRotationService* FileRotationService::instance() noexcept
{
    return g_service.load(std::memory_order_acquire);
}

int64_t FileRotationService::now() const
{
    return clock ? clock() : static_cast<int64_t>(std::time(nullptr));
}

void FileRotationService::init(uint32_t checkIntervalMs)
{
    // Day changes are measured from this moment, not from the date of a file already on disk.
    m_dayStart = now();
    m_interval = checkIntervalMs;
    if (!m_loop) m_loop = EngineThread::instance();
    if (!m_timer && m_loop) m_timer = makeRef<ASIO::Timer>(m_loop->ioContext());
}

void FileRotationService::addRule(const std::string& directory, const std::string& fileName, uint64_t maxAgeSeconds,
                                  uint64_t sizeLimit, std::function<void()> hook, std::function<void(bool)> flushHook)
{
    addRule(Rule{directory, fileName, maxAgeSeconds, sizeLimit, std::move(hook), std::move(flushHook)});
}

void FileRotationService::addRule(Rule rule)
{
    auto entry = std::make_unique<Entry>();
    entry->rule = std::move(rule);
    // Entries are held by pointer, so growth of the vector does not move a rule or its thread. The
    // list has no lock of its own: add rules before checks can run on the loop.
    m_entries.push_back(std::move(entry));
}

void FileRotationService::start()
{
    if (!m_loop) return;
    // stop gives the timer away, so a restart needs a new one.
    if (!m_timer) m_timer = makeRef<ASIO::Timer>(m_loop->ioContext());
    m_stopped = false;
    ASIO::Timer::Ptr timer = m_timer;
    m_loop->post([timer] { timer->stop(); });
    m_loop->post([this, timer] {
        checkAll();
        if (m_interval) timer->startRepeating(m_interval, [this] { checkAll(); });
    });
}

void FileRotationService::stop()
{
    // Set before joinCleanups takes the lock: a startCleanup already holding it has its thread
    // joined, and a later one sees the flag and starts none.
    m_stopped = true;
    if (m_loop && m_timer) {
        // The timer belongs to the loop, which may go before this service: the loop drops it.
        ASIO::Timer::Ptr timer = std::move(m_timer);
        m_loop->post([timer] { timer->stop(); });
    }
    joinCleanups();
}

void FileRotationService::joinCleanups()
{
    // The lock is held while waiting, which works because cleanup itself never takes it. A
    // cleanupHook runs on the worker, so it must not call stop or joinCleanups: the thread would
    // wait for itself.
    std::lock_guard<std::mutex> lock(m_workersLock);
    for (auto& entry : m_entries) {
        if (entry->worker.joinable()) entry->worker.join();
    }
}

void FileRotationService::checkAll()
{
    for (auto& entry : m_entries) entry->counter = checkRule(*entry);
}

int32_t FileRotationService::checkRule(Entry& entry)
{
    const Rule& rule = entry.rule;
    LOG_EVT("FileRotationService check file rotation for %s directory and file: %s", rule.folder.c_str(),
            rule.fileName.c_str());
    int64_t t = now();
    // Every rule sizes folder/file name (the folder itself without a name); a path that does not
    // exist is no error, only a failing query is.
    uint64_t size = 0;
    try {
        std::filesystem::path file = rule.folder / rule.fileName;
        if (std::filesystem::is_regular_file(file)) size = std::filesystem::file_size(file);
    } catch (const std::filesystem::filesystem_error& e) {
        LOG_FLT("%s", e.what());
        // With size 0 the size limit cannot trigger, but a change of day still rotates.
        size = 0;
    }
    int32_t counter = entry.counter;
    if (!rule.fileName.empty()) {
        if (!isSameDay(m_dayStart, t)) {
            // A rotation is named for the day it happens on: the new day counts from 0.
            m_dayStart = t;
            counter = rotate(rule, 0, m_dayStart);
        } else if (size > rule.sizeLimit) {
            // A file exactly at the limit stays: with a limit of 1000, 1000 bytes are kept and
            // 1001 rotate.
            counter = rotate(rule, counter, m_dayStart);
        }
    }
    startCleanup(entry);
    return counter;
}

bool FileRotationService::isSameDay(int64_t a, int64_t b)
{
    std::tm ta{}, tb{};
    if (!localDay(a, ta)) {
        LOG_FLT("Couldn't get local time for %lld", static_cast<long long>(a));
        // An unconvertible time counts as the same day, so a failed conversion never causes a
        // rotation.
        return true;
    }
    if (!localDay(b, tb)) {
        LOG_FLT("Couldn't get local time for %lld", static_cast<long long>(b));
        return true;
    }
    // The day of the year alone would match across years, hence both fields.
    return ta.tm_year == tb.tm_year && ta.tm_yday == tb.tm_yday;
}

std::string FileRotationService::rotatedName(const Rule& rule, int32_t counter, int64_t day)
{
    std::tm tm{};
    if (!localDay(day, tm)) {
        LOG_FLT("Couldn't get local time for %lld", static_cast<long long>(day));
        return std::string();
    }
    char date[32];
    if (std::strftime(date, sizeof(date), "%Y%m%d", &tm) == 0) {
        LOG_FLT("Couldn't get formatted string for %lld", static_cast<long long>(day));
        return std::string();
    }
    // For "app.log", counter 0 gives "app_<date>.log" and counter 2 gives "app_<date>_2.log".
    // Keeping the extension is what lets cleanup match rotated files later.
    std::string name = rule.fileName.stem().string() + "_" + date;
    if (counter != 0) name += "_" + std::to_string(counter);
    return name + rule.fileName.extension().string();
}

int32_t FileRotationService::rotate(const Rule& rule, int32_t counter, int64_t day)
{
    std::filesystem::path current = rule.folder / rule.fileName;
    std::filesystem::path candidate;
    try {
        for (;;) {
            std::string name = rotatedName(rule, counter, day);
            if (name.empty()) {
                LOG_FLT("FileRotationService: no rotated name for %s", current.c_str());
                return counter;
            }
            candidate = rule.folder / name;
            // Advanced before the test, so the returned counter is one past the name taken. From
            // 0, with the plain dated name already on disk, the file becomes "_1" and 2 is
            // returned; names left by an earlier run are thus skipped, not overwritten.
            ++counter;
            if (!std::filesystem::exists(candidate)) break;
        }
    } catch (const std::filesystem::filesystem_error& e) {
        LOG_FLT("%s", e.what());
        return counter;
    }
    std::error_code ec;
    std::filesystem::rename(current, candidate, ec);
    if (ec) {
        LOG_FLT("FileRotationService: can't rename %s to %s: %s", current.c_str(), candidate.c_str(),
                ec.message().c_str());
        return counter;
    }
    LOG_INF("Log has been rotated to %s", quoted(candidate).c_str());
    // Runs on the thread doing the check, after the old name has become free.
    if (rule.rotationHook) rule.rotationHook();
    return counter;
}

void FileRotationService::startCleanup(Entry& entry)
{
    std::lock_guard<std::mutex> lock(m_workersLock);
    if (m_stopped) return;
    if (entry.worker.joinable()) {
        // A running clean-up is left alone, so a slow folder never blocks the loop; the next check
        // tries again. Once the flag is set, the join below has almost nothing to wait for.
        if (!entry.workerDone->load(std::memory_order_acquire)) {
            LOG_EVT("FileRotationService: clean-up of %s still runs", entry.rule.folder.c_str());
            return;
        }
        entry.worker.join();
    }
    auto done = std::make_shared<std::atomic<bool>>(false);
    entry.workerDone = done;
    // The thread owns copies of the rule, clock and flag, so it reads nothing from the entry while
    // the loop uses it.
    entry.worker = std::thread([rule = entry.rule, clock = clock, done] {
        Log::Logger::setThreadName("ROTATE");
        cleanup(rule, clock);
        done->store(true, std::memory_order_release);
    });
}

void FileRotationService::cleanup(const Rule& rule, const std::function<int64_t()>& clock)
{
    std::error_code ec;
    if (!std::filesystem::is_directory(rule.folder, ec)) {
        LOG_FLT("%s is not a directory", quoted(rule.folder).c_str());
        return;
    }
    bool removedCurrent = false;
    try {
        std::filesystem::path current = rule.folder / rule.fileName;
        int64_t t = clock ? clock() : static_cast<int64_t>(std::time(nullptr));
        for (const auto& entry : std::filesystem::directory_iterator(rule.folder)) {
            // is_directory follows links, so links are excluded first; otherwise remove_all could
            // be chosen for a link to a folder.
            const bool folder = rule.folders && !entry.is_symlink() && entry.is_directory();
            if (folder) {
                // Compared as doubles because the age is signed and the limit unsigned: a file
                // dated 5 seconds ahead has age -5, which as unsigned would be huge and get it
                // deleted.
                if (double(t - lastWriteSeconds(entry)) < double(rule.ageLimit)) continue;
                LOG_INF("Deleting obsolete folder: %s", quoted(entry.path()).c_str());
                std::filesystem::remove_all(entry.path());
                continue;
            }
            if (!entry.is_regular_file()) continue;
            if (!rule.fileName.empty() && entry.path().extension() != rule.fileName.extension()) continue;
            if (double(t - lastWriteSeconds(entry)) < double(rule.ageLimit)) continue;
            if (!rule.fileName.empty() && entry.path() == current) removedCurrent = true;
            LOG_INF("Deleting obsolete file: %s", quoted(entry.path()).c_str());
            std::filesystem::remove(entry.path());
        }
    } catch (const std::filesystem::filesystem_error& e) {
        LOG_FLT("%s", e.what());
        // An error part-way skips the hook, even if some files are already gone.
        return;
    }
    if (rule.cleanupHook) rule.cleanupHook(removedCurrent);
}

} // namespace TKE
