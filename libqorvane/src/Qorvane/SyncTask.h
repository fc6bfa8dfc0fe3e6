#pragma once
// Qorvane::SyncTask: a barrier for two parties, the caller of ATaskThread::sync and the task that
// sync posts. Each party waits until the other arrived. A party that gives up abandons the barrier,
// which lets the other one through at once, so a caller that timed out never strands the worker.
#include "RefObj.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>

namespace Qorvane {

class SyncTask : public RefObj {
public:
    SyncTask();
    ~SyncTask() override;

    // True once both parties arrived; false when the other one gave up, or timeout passed first
    // (which gives this party up). No timeout: waits for the other party or its giving up.
    bool wait(std::optional<std::chrono::milliseconds> timeout = std::nullopt);

private:
    std::mutex m_mutex;
    std::condition_variable m_cond;
    uint32_t m_count = 0;
    uint32_t m_generation = 0;
    bool m_abandoned = false;
};

} // namespace Qorvane
