/*
 * Answers requests for records and picture bytes from memory, and otherwise downloads them once
 * and hands the result to the callbacks queued under the same id or address. A queue is taken out
 * of its map before its callbacks run, so a failed or refused result leaves no entry and a later
 * call starts anew; the callbacks queued for it are dropped unheard. Replies check the lifetime
 * token first, as they may arrive after the store is gone.
 */
#include "Tallik/Chat/Messages/GiphyStore.h"

#include "TKD/UiContext.h"
#include "TKL/Giphy/GiphyClient.h"
#include "TKL/TallikServerRequest.h"

#include <QUrl>

namespace Tallik::Chat::Messages {

using TKL::Giphy::GiphyRecord;

namespace {

// The picture's bytes, kept whole; never logged.
class GiphyPictureRequest : public TKL::TallikServerRequest {
public:
    GiphyPictureRequest(TKD::UiContext& ctx, QString url) : TallikServerRequest(ctx, std::move(url), TKL::TSRType::get)
    {
        setLoggingEnabled(false);
    }
    QString className() const override { return "GiphyPictureRequest"; }
    // Takes whatever arrives; empty and oversized answers are turned away later, in picture().
    std::optional<TKL::TSRError> parseResponse(const QString&, const QByteArray& bytes) override
    {
        data = bytes;
        return std::nullopt;
    }
    QByteArray data;
};

} // namespace

GiphyStore::GiphyStore(TKD::UiContext& ctx) : m_ctx(ctx) {}

GiphyStore::~GiphyStore() = default;

const GiphyRecord* GiphyStore::find(const QString& id) const
{
    auto it = m_records.find(id);
    return it == m_records.end() ? nullptr : &it->second;
}

void GiphyStore::put(const GiphyRecord& record)
{
    m_records[record.id] = record;
}

void GiphyStore::fetch(const std::shared_ptr<TKL::Giphy::GiphyClient>& client, const QString& id, OnRecord done)
{
    if (const GiphyRecord* r = find(id)) return done(*r);
    auto& pending = m_recordWaiters[id];
    pending.waiters.push_back(std::move(done));
    // A set client marks a running request, so a second caller is queued without asking again.
    if (pending.client) return;
    // The store holds the asking client until it reports, whatever becomes of the view.
    pending.client = client;
    TKD::Lifetime::Token alive = m_lifetime.token();
    client->gif(id, [this, alive, id](std::optional<GiphyRecord> record) {
        if (alive.expired()) return;
        // The extracted node keeps the client alive to the end of this callback.
        auto node = m_recordWaiters.extract(id);
        if (!record) {
            // Left to the application's log of unhandled failures, without the id.
            m_ctx.log.error("Giphy: the image record could not be fetched");
            return;
        }
        // The key stays the asked id, whatever the record says of itself.
        const GiphyRecord& kept = m_records[id] = *record;
        if (!node.empty())
            for (auto& fn : node.mapped().waiters) fn(kept);
    });
}

void GiphyStore::picture(const QString& url, OnBytes done)
{
    for (auto it = m_pictures.begin(); it != m_pictures.end(); ++it) {
        if (it->first != url) continue;
        // A hit moves the entry to the front, so keep() drops the pictures longest not asked for
        // here; splice copies no bytes.
        m_pictures.splice(m_pictures.begin(), m_pictures, it);
        return done(m_pictures.front().second);
    }
    const QUrl u(url);
    const QString scheme = u.scheme().toLower();
    if (!u.isValid() || (scheme != "https" && scheme != "http") || u.host().isEmpty()) return;
    auto& waiters = m_pictureWaiters[url];
    waiters.push_back(std::move(done));
    // The first waiter starts the download; later ones share it.
    if (waiters.size() > 1) return;
    TKD::Lifetime::Token alive = m_lifetime.token();
    auto request = std::make_shared<GiphyPictureRequest>(m_ctx, url);
    const auto finish = [this, alive, url](const QByteArray* bytes) {
        if (alive.expired()) return;
        auto node = m_pictureWaiters.extract(url);
        if (!bytes || bytes->isEmpty() || bytes->size() > kPictureLimit) return;
        keep(url, *bytes);
        if (!node.empty())
            for (auto& fn : node.mapped()) fn(*bytes);
    };
    request->start([finish](TKL::TallikServerRequest& r) { finish(&static_cast<GiphyPictureRequest&>(r).data); },
                   [finish](TKL::TallikServerRequest&, const TKL::TSRError&) { finish(nullptr); });
}

const QByteArray* GiphyStore::findPicture(const QString& url) const
{
    for (const auto& [address, bytes] : m_pictures)
        if (address == url) return &bytes;
    return nullptr;
}

void GiphyStore::putPicture(const QString& url, const QByteArray& bytes)
{
    if (!bytes.isEmpty() && bytes.size() <= kPictureLimit) keep(url, bytes);
}

void GiphyStore::setShownFrame(const QString& url, int frame)
{
    // 0 is what shownFrame() returns for an unknown address, so it needs no entry.
    if (frame > 0)
        m_shownFrames[url] = frame;
    else
        m_shownFrames.erase(url);
}

int GiphyStore::shownFrame(const QString& url) const
{
    auto it = m_shownFrames.find(url);
    return it == m_shownFrames.end() ? 0 : it->second;
}

void GiphyStore::keep(const QString& url, const QByteArray& bytes)
{
    m_pictures.emplace_front(url, bytes);
    m_kept += bytes.size();
    // Four pictures of 8 MiB fill the 32 MiB exactly and stay; a fifth pushes out the last in the
    // list. The newest entry always survives, and a dropped picture loses its shown frame too.
    while (m_kept > kBytesLimit && m_pictures.size() > 1) {
        m_kept -= m_pictures.back().second.size();
        m_shownFrames.erase(m_pictures.back().first);
        m_pictures.pop_back();
    }
}

} // namespace Tallik::Chat::Messages
