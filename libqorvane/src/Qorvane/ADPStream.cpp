#include "Qorvane/ADPStream.h"

#include "ASIO/EventLoop.h"
#include "Log/Log.h"
#include "Qorvane/AClient.h"

#include <memory>
#include <vector>

namespace Qorvane {

ADPStream::ADPStream(AClient& client)
    : m_client(client),
      m_link(client.link()),
      m_loop(client.loop()),
      m_myUserId(client.nodeId()),
      m_flushTimer(RefObj::Ptr<ASIO::Timer>::adopt(new ASIO::Timer(client.loop().ioContext())))
{
    LOG_MA1("Qorvane::ADPStream[%p]::ADPStream()", static_cast<void*>(this));
}

ADPStream::~ADPStream()
{
    LOG_MA1("Qorvane::ADPStream[%p]::~ADPStream() - %i", static_cast<void*>(this), refCount());
    m_flushTimer->stop();
}

uint32_t ADPStream::release() noexcept
{
    // Copied first: the release may be the list's last-but-one while the client is being destroyed,
    // or come after it is gone (a task dropped when the loop shuts down): the client is not read.
    const std::shared_ptr<ClientLink> link = m_link;
    ASIO::EventLoop& loop = m_loop;
    const bool listed = m_listed.load();
    const uint32_t left = RefObj::release();
    if (left == 1 && listed) onLastRelease(link, loop, this);
    return left;
}

void ADPStream::onLastRelease(std::shared_ptr<ClientLink> link, ASIO::EventLoop& loop, ADPStream* stream)
{
    AClient::postUnusedStream(std::move(link), loop, stream);
}

void ADPStream::setPainterChanges(std::shared_ptr<const std::atomic<uint32_t>> changes)
{
    const bool has = changes != nullptr;
    {
        std::lock_guard<std::mutex> lock(m_changesLock);
        m_painterChanges = std::move(changes);
    }
    if (m_hasPainter.exchange(has) != has) syncFlushTimer();
}

bool ADPStream::painterChangedSinceFlush()
{
    std::shared_ptr<const std::atomic<uint32_t>> changes;
    {
        std::lock_guard<std::mutex> lock(m_changesLock);
        changes = m_painterChanges;
    }
    return changes && changes->load() != m_flushedChangeCount.load();
}

void ADPStream::syncFlushTimer()
{
    // The timer lives on the client's loop; the state is read there when the task runs.
    m_loop.post([self = RefObj::Ptr<ADPStream>(this)] {
        ADPStream* s = self.get();
        const bool wanted = s->m_flushOnTimer && s->m_hasPainter && s->m_dpStreamId != 0;
        if (!wanted) {
            s->m_flushTimer->stop();
            return;
        }
        if (s->m_flushTimer->isActive()) return;
        s->m_flushTimer->startRepeating(kFlushMs, [s] {
            if (!s->painterChangedSinceFlush()) return;
            if (!s->m_taskThread) {
                s->app_flushPaint();
                return;
            }
            if (s->m_flushPending.exchange(true)) return;
            s->run([s] {
                s->app_flushPaint();
                s->m_flushPending = false;
            });
        });
    });
}

void ADPStream::setTaskThread(RefObj::Ptr<ATaskThread> thread)
{
    m_taskThread = std::move(thread);
}

void ADPStream::run(std::function<void()> fn)
{
    if (!m_taskThread) {
        fn();
        return;
    }
    // The task holds the stream until it is destroyed, run or dropped by a stopping thread.
    m_taskThread->post([self = RefObj::Ptr<ADPStream>(this), fn = std::move(fn)] { fn(); });
}

void ADPStream::attachQVStream(DP::Net::QVStream* stream)
{
    LOG_DBG("Qorvane::ADPStream[%p]::attachQVStream(%p), current: %p, rc: %i", static_cast<void*>(this),
            static_cast<void*>(stream), static_cast<void*>(m_current), refCount());
    m_current = stream;
    if (stream) {
        m_dpStreamId = stream->strmId;
        const std::string dpName = stream->getName();
        if (m_name.empty()) {
            m_name = dpName;
        } else if (m_name != dpName) {
            LOG_PNC("Qorvane::ADPStream[%p] different QV stream name ([%s] vs [%s])", static_cast<void*>(this),
                    m_name.c_str(), dpName.c_str());
        }
    } else {
        if (m_dpStreamId == 0) return;
        m_dpStreamId = 0;
    }
    run([this, stream] { app_attachQVStream(stream); });
    // No queued work holds it and only the client's list does: the client lets it go (see release,
    // reached by the flush timer's task on the loop).
    if (!stream && m_listed && refCount() == 1)
        LOG_DBG("Qorvane::ADPStream[%p] detached QV stream from unused stream", static_cast<void*>(this));
    syncFlushTimer();
}

void ADPStream::app_attachQVStream(DP::Net::QVStream* stream)
{
    if (stream && stream == m_stream.get()) {
        LOG_PNC("Qorvane::ADPStream this QV stream already attached (%p, %p)", static_cast<void*>(stream),
                static_cast<void*>(m_stream.get()));
        return;
    }
    m_stream.reset(stream);
}

void ADPStream::runCollapsed(std::atomic<bool>& pending, void (ADPStream::*handler)())
{
    if (!m_taskThread) {
        (this->*handler)();
        return;
    }
    if (pending.exchange(true)) return;
    run([this, &pending, handler] {
        (this->*handler)();
        pending = false;
        (this->*handler)(); // what arrived while the first run was finishing
    });
}

void ADPStream::onStreamData()
{
    runCollapsed(m_processDataPending, &ADPStream::app_processData);
}

void ADPStream::onStreamRData()
{
    runCollapsed(m_processRDataPending, &ADPStream::processRData);
}

void ADPStream::onNodeData(uint32_t fromUserId, const uint8_t* data, uint32_t size)
{
    if (!m_taskThread) {
        app_onNodeData(fromUserId, data, size);
        return;
    }
    run([this, fromUserId, bytes = std::vector<uint8_t>(data, data + size)] {
        app_onNodeData(fromUserId, bytes.data(), static_cast<uint32_t>(bytes.size()));
    });
}

void ADPStream::app_onNodeData(uint32_t fromUserId, const uint8_t*, uint32_t size)
{
    LOG_WRN("Qorvane:: ignore %u bytes from %u", size, fromUserId);
}

void ADPStream::app_processData()
{
    LOG_PNC("ADPStream::app_processData() - not implemented");
}

void ADPStream::processRData()
{
    LOG_PNC("ADPStream::processRData() - not implemented");
}

} // namespace Qorvane
