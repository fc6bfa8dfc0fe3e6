#pragma once
// TKE::FileRotationService: keeps the log file and the temporary folders from growing without
// bound. Every interval it checks each rule on its event loop: the rule's file is renamed to a
// dated name (the day of the rotation) when the local day changed or when it grew past the
// size limit; then one worker thread per rule deletes the folder's files older than the rule's age.
// One per process (instance()), owned by the application.
// Thread: construction, init, addRule and destruction on the platform thread; start and stop from
// any thread; checks on the loop; clean-ups on their workers (at most one per rule at a time,
// joined by stop and the destructor).
#include "ASIO/Timer.h"
#include "TKE/AppHooks.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ASIO {
class EventLoop;
}

namespace TKE {

class FileRotationService : public Hooks::FileRotation {
public:
    struct Rule {
        std::filesystem::path folder;
        // Empty: the folder is only cleaned.
        std::filesystem::path fileName;
        // Files not written for at least this many seconds are deleted.
        uint64_t ageLimit = 0;
        // The file is rotated when its size is greater than this.
        uint64_t sizeLimit = 0;
        std::function<void()> rotationHook;
        // Told at the end of a complete clean-up whether the rule's own file was deleted.
        std::function<void(bool)> cleanupHook;
        // The folder's sub-folders (not followed through links) are deleted whole by the same age
        // rule, by their own last write time.
        bool folders = false;
    };

    // loop: where the timer and the checks run; null: the engine thread at init.
    explicit FileRotationService(ASIO::EventLoop* loop = nullptr);
    ~FileRotationService() override;
    FileRotationService(const FileRotationService&) = delete;
    FileRotationService& operator=(const FileRotationService&) = delete;

    void init(uint32_t checkIntervalMs) override;
    void addRule(const std::string& directory, const std::string& fileName, uint64_t maxAgeSeconds, uint64_t sizeLimit,
                 std::function<void()> hook, std::function<void(bool)> flushHook) override;
    void addRule(Rule rule);
    // Posts: stop the timer; check every rule and repeat every interval.
    void start() override;
    // Posts the timer's stop and waits for the running clean-ups.
    void stop() override;

    // Loop thread: checks every rule once, in registration order.
    void checkAll();
    // Waits for every clean-up worker that runs.
    void joinCleanups();

    // Whether two times (seconds since 1970) fall on the same local calendar day; true when one
    // cannot be converted.
    static bool isSameDay(int64_t a, int64_t b);

    // The wall clock in seconds since 1970 (tests inject theirs before init); null: time().
    std::function<int64_t()> clock;

    int64_t dayStart() const noexcept { return m_dayStart; }
    int32_t counter(size_t rule) const { return m_entries.at(rule)->counter; }

    static FileRotationService* instance() noexcept;

private:
    struct Entry {
        Rule rule;
        int32_t counter = 0;
        std::thread worker;
        std::shared_ptr<std::atomic<bool>> workerDone;
    };

    int64_t now() const;
    int32_t checkRule(Entry& entry);
    int32_t rotate(const Rule& rule, int32_t counter, int64_t day);
    // "<stem>_<day as %Y%m%d>[_<counter>]<extension>", or empty when the date cannot be formed.
    static std::string rotatedName(const Rule& rule, int32_t counter, int64_t day);
    void startCleanup(Entry& entry);
    static void cleanup(const Rule& rule, const std::function<int64_t()>& clock);

    int64_t m_dayStart = 0;
    ASIO::EventLoop* m_loop = nullptr;
    ASIO::Timer::Ptr m_timer;
    uint32_t m_interval = 0;
    std::vector<std::unique_ptr<Entry>> m_entries;
    std::mutex m_workersLock;
    std::atomic<bool> m_stopped{false};
};

} // namespace TKE
