#pragma once
// ZAZ::UI::OutboxWriter: the outbox file's own thread, so that no write or sync of it runs on the
// thread that hands the changes on. Changes come numbered and in order, each either lines appended
// to the file or the file's whole text; what waits when the thread wakes goes out as one write and
// one sync (a whole text among them replaces the file, the appends after it included). After an
// append fails, later appends fail with the same error until a replacement succeeds, so the file
// always holds the changes up to some number. Each batch's outcome is kept for take() and announced
// by ready on the writer's thread. The destructor writes what was handed on, then stops.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ZAZ::UI {

class OutboxWriter {
public:
    struct Outcome {
        uint64_t last = 0; // the number of the batch's last change
        int error = 0;     // errno of the failed write; 0 when the file holds every change up to last
    };

    OutboxWriter(std::string path, std::function<void()> ready);
    OutboxWriter(const OutboxWriter&) = delete;
    OutboxWriter& operator=(const OutboxWriter&) = delete;
    ~OutboxWriter();

    // Change number seq, above every one before: lines (each with its line end) appended.
    void append(uint64_t seq, std::string lines);
    // Change number seq: the file replaced by text.
    void replace(uint64_t seq, std::string text);
    // Blocks until every change handed on is written or failed.
    void wait();
    // The outcomes since the last call, oldest first.
    std::vector<Outcome> take();

private:
    struct Job {
        uint64_t seq = 0;
        std::string bytes;
        bool whole = false;
    };

    void run();
    // Writes the batch; the errno of its failure or 0.
    int write(const std::vector<Job>& jobs);

    const std::string m_path;
    const std::function<void()> m_ready;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::vector<Job> m_jobs;
    std::vector<Outcome> m_outcomes;
    uint64_t m_handed = 0;
    uint64_t m_done = 0;
    bool m_stop = false;
    // The writer's thread only.
    int m_fd = -1;
    int m_broken = 0;
    std::thread m_thread;
};

} // namespace ZAZ::UI
