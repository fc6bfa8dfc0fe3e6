#include "Tallik/Chat/Messages/AttachmentFileCache.h"

#include "TKD/TkdDownloader.h"
#include "TKD/UiContext.h"

#include <stdexcept>

namespace Tallik::Chat::Messages {

AttachmentFileCache& AttachmentFileCache::of(TKD::UiContext& ctx)
{
    return ctx.single<AttachmentFileCache>();
}

QString AttachmentFileCache::cached(const QString& url) const
{
    const auto it = m_paths.find(url);
    return it == m_paths.end() ? QString() : it->second;
}

AttachmentFileCache::Result::Ptr AttachmentFileCache::fetch(const QString& url, uint64_t maxSize)
{
    auto result = Result::make();
    if (const QString path = cached(url); !path.isEmpty()) {
        result->complete(path);
        return result;
    }
    if (const auto it = m_pending.find(url); it != m_pending.end()) return it->second;
    auto downloader = TKD::TkdDownloader::create(m_ctx);
    if (!downloader || !downloader->handle()) {
        result->fail(std::runtime_error("no downloader"));
        return result;
    }
    m_pending[url] = result;
    TKD::UiContext& ctx = m_ctx;
    std::weak_ptr<TKD::TkdDownloader> weak = downloader;
    // The listener keeps the downloader until it ends; it is disposed on the next turn (never
    // from inside its own notification).
    downloader->addListener([this, &ctx, weak, url, keep = downloader]() mutable {
        auto d = weak.lock();
        if (!d || !(d->isFinished() || d->isFailed())) return;
        auto pending = m_pending.find(url);
        Result::Ptr r = pending == m_pending.end() ? nullptr : pending->second;
        if (pending != m_pending.end()) m_pending.erase(pending);
        if (d->isFinished() && !d->filePath().isEmpty()) {
            m_paths[url] = d->filePath();
            if (r) r->complete(d->filePath());
        } else if (r) {
            r->fail(std::runtime_error("download failed"));
        }
        ctx.scheduler().after(0, [d = std::move(keep)] { d->dispose(); });
        keep.reset();
    });
    downloader->start(url, maxSize);
    return result;
}

} // namespace Tallik::Chat::Messages
