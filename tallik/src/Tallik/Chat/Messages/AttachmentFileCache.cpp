/*
 * Fetches remote files and remembers their local paths by address and kind. fetch answers from
 * m_paths if it can, then joins a running download in m_pending, and only then starts a
 * downloader. The downloader's listener ends the job: it stops the progress timer, moves the entry
 * from pending to paths and settles the shared result.
 */
#include "Tallik/Chat/Messages/AttachmentFileCache.h"

#include "TKD/TkdDownloader.h"
#include "TKD/UiContext.h"

#include <stdexcept>

namespace Tallik::Chat::Messages {

AttachmentFileCache& AttachmentFileCache::of(TKD::UiContext& ctx)
{
    return ctx.single<AttachmentFileCache>();
}

QString AttachmentFileCache::key(const QString& url, int32_t kind)
{
    // Peer addresses are their own key; other kinds are prefixed with the kind between two U+0001
    // characters, so one address fetched as two kinds gives two entries.
    if (kind == TKD_URL_PEER) return url;
    return QChar(1) + QString::number(kind) + QChar(1) + url;
}

QString AttachmentFileCache::cached(const QString& url, int32_t kind) const
{
    const auto it = m_paths.find(key(url, kind));
    return it == m_paths.end() ? QString() : it->second;
}

AttachmentFileCache::Result::Ptr AttachmentFileCache::fetch(const QString& url, uint64_t maxSize, int32_t kind,
                                                            Progress progress)
{
    auto result = Result::make();
    if (const QString path = cached(url, kind); !path.isEmpty()) {
        result->complete(path);
        return result;
    }
    const QString keyed = key(url, kind);
    // A caller that joins here shares the result, but its progress callback is not used.
    if (const auto it = m_pending.find(keyed); it != m_pending.end()) return it->second;
    auto downloader = TKD::TkdDownloader::create(m_ctx);
    if (!downloader || !downloader->handle()) {
        // Nothing was put in m_pending, so a later fetch tries afresh.
        result->fail(std::runtime_error("no downloader"));
        return result;
    }
    m_pending[keyed] = result;
    TKD::UiContext& ctx = m_ctx;
    std::weak_ptr<TKD::TkdDownloader> weak = downloader;
    // The native downloader announces state changes only: its byte count is read on a timer.
    auto ticker = std::make_shared<uint64_t>(0);
    if (progress)
        *ticker = ctx.scheduler().every(kProgressMs, [weak, progress] {
            if (auto d = weak.lock()) {
                d->refresh();
                progress(d->downloaded(), d->expectedSize());
            }
        });
    // The listener keeps the downloader until it ends; it is disposed on the next turn (never
    // from inside its own notification).
    downloader->addListener([this, &ctx, weak, keyed, ticker, keep = downloader]() mutable {
        auto d = weak.lock();
        if (!d || !(d->isFinished() || d->isFailed())) return;
        if (*ticker) ctx.scheduler().cancel(*ticker);
        *ticker = 0;
        auto pending = m_pending.find(keyed);
        Result::Ptr r = pending == m_pending.end() ? nullptr : pending->second;
        // The maps are updated before the result is settled: a handler that fetches the same
        // address again finds the path, or after a failure starts a new download.
        if (pending != m_pending.end()) m_pending.erase(pending);
        if (d->isFinished() && !d->filePath().isEmpty()) {
            m_paths[keyed] = d->filePath();
            if (r) r->complete(d->filePath());
        } else if (r) {
            r->fail(std::runtime_error("download failed"));
        }
        ctx.scheduler().after(0, [d = std::move(keep)] { d->dispose(); });
        keep.reset();
    });
    downloader->start(url, maxSize, kind);
    return result;
}

} // namespace Tallik::Chat::Messages
