#pragma once
// Tallik::Chat::Messages::GiphyStore: a window's animated-image records by id and the bytes of the
// pictures shown lately (animated images and link previews). A record fetched once stays for the
// run (never emptied); a failed fetch is not kept, so the next view of the id asks again. Pictures
// are kept by address up to a byte limit (the oldest go first), with the frame their views last
// showed, so a view built again goes on from there. Fetches in flight are shared: one request per
// id or address at a time. Requests write no log lines. Held in the context
// (ctx.single); its UI thread only.
#include "TKD/Lifetime.h"
#include "TKL/Giphy/GiphyRecord.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <list>
#include <map>
#include <memory>
#include <vector>

namespace TKD {
class UiContext;
}
namespace TKL::Giphy {
class GiphyClient;
}

namespace Tallik::Chat::Messages {

class GiphyStore {
public:
    // The bytes kept for shown pictures, and the largest picture taken at all.
    static constexpr qsizetype kBytesLimit = 32 * 1024 * 1024;
    static constexpr qsizetype kPictureLimit = 8 * 1024 * 1024;

    using OnRecord = std::function<void(const TKL::Giphy::GiphyRecord&)>;
    using OnBytes = std::function<void(const QByteArray&)>;

    explicit GiphyStore(TKD::UiContext& ctx);
    ~GiphyStore();

    const TKL::Giphy::GiphyRecord* find(const QString& id) const;
    // Asks client for the record of id (unless a fetch of it runs) and stores it; done runs only
    // when it arrives.
    void fetch(const std::shared_ptr<TKL::Giphy::GiphyClient>& client, const QString& id, OnRecord done);
    // The bytes of a picture address: at once when kept, else after its download (nothing on a
    // failure or an address that is not http(s)).
    void picture(const QString& url, OnBytes done);
    // The kept bytes of a picture address, or null (nothing is downloaded).
    const QByteArray* findPicture(const QString& url) const;
    // The record as it would arrive (the picker's records).
    void put(const TKL::Giphy::GiphyRecord& record);
    // The picture's bytes as they would arrive (within the limits).
    void putPicture(const QString& url, const QByteArray& bytes);
    // The frame a view of the picture shows now; 0 for a picture no view has played.
    void setShownFrame(const QString& url, int frame);
    int shownFrame(const QString& url) const;

    const std::map<QString, TKL::Giphy::GiphyRecord>& records() const { return m_records; }
    qsizetype keptBytes() const { return m_kept; }

private:
    void keep(const QString& url, const QByteArray& bytes);

    TKD::UiContext& m_ctx;
    std::map<QString, TKL::Giphy::GiphyRecord> m_records;
    struct PendingRecord {
        std::shared_ptr<TKL::Giphy::GiphyClient> client;
        std::vector<OnRecord> waiters;
    };
    std::map<QString, PendingRecord> m_recordWaiters;
    std::map<QString, std::vector<OnBytes>> m_pictureWaiters;
    std::list<std::pair<QString, QByteArray>> m_pictures; // newest first
    std::map<QString, int> m_shownFrames;
    qsizetype m_kept = 0;
    TKD::Lifetime m_lifetime;
};

} // namespace Tallik::Chat::Messages
