#pragma once
// TKD::Nic::IdleList: decoded pictures that no view shows, oldest first, within a pixel budget;
// when the budget is exceeded the oldest are destroyed one trim delay later, so a burst of views
// leaving is handled in one pass. Two per context (NICImages). Thread: its UI thread only.
#include <cstdint>
#include <deque>
#include <memory>

namespace TKD {
class UiContext;
}

namespace TKD::Nic {

class NICImage;

class IdleList {
public:
    static constexpr int kTrimDelayMs = 50;
    // Pictures of at most this many pixels go to the small list.
    static constexpr int64_t kSmallPixels = 4096;

    IdleList(UiContext& ctx, int64_t capacity) : m_ctx(ctx), m_capacity(capacity) {}
    IdleList(const IdleList&) = delete;
    IdleList& operator=(const IdleList&) = delete;
    ~IdleList();

    // Parks model in the list its size picks, unless it is in one already.
    static void putToList(UiContext& ctx, const std::shared_ptr<NICImage>& model);
    void add(const std::shared_ptr<NICImage>& model);
    void del(NICImage& model);

    int64_t capacity() const { return m_capacity; }
    int64_t total() const { return m_total; }
    size_t size() const { return m_queue.size(); }
    bool isTrimScheduled() const { return m_trimTimer != 0; }

private:
    void trim();

    UiContext& m_ctx;
    int64_t m_capacity;
    std::deque<std::shared_ptr<NICImage>> m_queue;
    int64_t m_total = 0;
    uint64_t m_trimTimer = 0; // the scheduler's id while a trim is scheduled
};

} // namespace TKD::Nic
