/*
 * Drives one native download and hands its state changes to plain callbacks. create() lists the
 * model and links it by index, so a native change arrives in __onStateChanged, which stores a
 * fresh status with refresh() and then runs the listeners. progress() and the state queries read
 * that stored status, not the native object.
 */
#include "TKD/TkdDownloader.h"

#include "TKD/FFIInstances.h"
#include "TKD/UiContext.h"

#include <algorithm>

namespace TKD {

namespace {

struct DownloaderState {
    explicit DownloaderState(UiContext&) {}
    FFIInstances<TkdDownloader> instances;
};

} // namespace

std::shared_ptr<TkdDownloader> TkdDownloader::create(UiContext& ctx)
{
    auto downloader = std::make_shared<TkdDownloader>(ctx, ctx.main.dnl_create(ctx.channel.queue()));
    // Without a native object the model is returned unlisted, and start(), refresh() and dispose()
    // skip their native calls.
    if (!downloader->m_handle) return downloader;
    tkd_dnl_Link link{};
    link.index = ctx.single<DownloaderState>().instances.add(downloader);
    link.onChanged = ctx.callables.get<&TkdDownloader::__onStateChanged>();
    ctx.main.dnl_setLink(downloader->m_handle, &link);
    return downloader;
}

// The limit and the kind are set before dnl_start; zero and TKD_URL_PEER leave the native settings
// alone.
void TkdDownloader::start(const QString& url, uint64_t maxSize, int32_t kind)
{
    if (!m_handle) return;
    if (maxSize > 0) m_ctx.main.dnl_setMaxSize(m_handle, maxSize);
    if (kind != TKD_URL_PEER) m_ctx.main.dnl_setKind(m_handle, kind);
    m_ctx.main.dnl_start(m_handle, m_ctx.tkd.tmpStr1(url));
}

void TkdDownloader::refresh()
{
    if (m_handle) m_status = m_ctx.main.dnl_status(m_handle);
}

// 512 of 2048 bytes gives 0.25; an unknown size gives 0 and avoids a division by zero.
double TkdDownloader::progress() const
{
    if (!m_status || m_status->expectedSize <= 0) return 0.0;
    return double(m_status->downloaded) / double(m_status->expectedSize);
}

QString TkdDownloader::filePath() const
{
    return m_handle ? Tkd::str(m_ctx.main.dnl_dstPath(m_handle)) : QString();
}

int TkdDownloader::getRefId() const
{
    return m_handle ? m_ctx.main.dnl_refId(m_handle) : -1;
}

void TkdDownloader::setRefId(int id)
{
    if (m_handle) m_ctx.main.dnl_setRefId(m_handle, id);
}

void TkdDownloader::dispose()
{
    if (m_handle) {
        // Unlisted first, while the native object that holds the ref id still exists.
        m_ctx.single<DownloaderState>().instances.remove(*this);
        m_ctx.main.dnl_destroy(m_handle);
        m_handle = nullptr;
    }
    m_listeners.clear();
}

int TkdDownloader::addListener(std::function<void()> listener)
{
    const int id = m_nextListener++;
    m_listeners.emplace_back(id, std::move(listener));
    return id;
}

void TkdDownloader::removeListener(int id)
{
    m_listeners.erase(std::remove_if(m_listeners.begin(), m_listeners.end(),
                                     [id](const auto& l) { return l.first == id; }),
                      m_listeners.end());
}

void TkdDownloader::notifyListeners()
{
    // The copy lets a listener add or remove listeners during the walk; one removed meanwhile is
    // still called this time.
    const auto listeners = m_listeners;
    for (const auto& l : listeners)
        if (l.second) l.second();
}

void TkdDownloader::__onStateChanged(UiContext& ctx, int32_t index)
{
    std::shared_ptr<TkdDownloader> self = ctx.single<DownloaderState>().instances.tryByRef(index);
    if (!self) return;
    self->refresh();
    self->notifyListeners();
}

} // namespace TKD
