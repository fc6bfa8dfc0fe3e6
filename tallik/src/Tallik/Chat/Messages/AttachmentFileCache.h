#pragma once
// Tallik::Chat::Messages::AttachmentFileCache: remote files of message attachments (pictures to open,
// contact cards) fetched once per run through the native downloader and kept by address; two
// fetches of one address share the download. Held in the window's context (ctx.single); never
// written to disk beyond the downloader's own temporary files. Thread: the window's UI thread.
#include "TallikRest/Completion.h"
#include "tkd_api.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

namespace TKD {
class UiContext;
class TkdDownloader;
}

namespace Tallik::Chat::Messages {

class AttachmentFileCache {
public:
    // The local path; fails with the downloader's failure.
    using Result = TallikRest::Completion<QString>;
    // While a download runs: the bytes written and the size the answer announced (0: none).
    using Progress = std::function<void(int64_t downloaded, int64_t expected)>;
    static constexpr int kProgressMs = 100;

    explicit AttachmentFileCache(TKD::UiContext& ctx) : m_ctx(ctx) {}

    static AttachmentFileCache& of(TKD::UiContext& ctx);
    // maxSize: the size the message announces (0: unknown), the most bytes the download may take;
    // kind: what the address is (TKD_URL_*: attachments and contact cards come from the storage
    // only). Each kind of one address is fetched on its own. progress (may be empty) is told every
    // kProgressMs while the download this call starts runs.
    Result::Ptr fetch(const QString& url, uint64_t maxSize = 0, int32_t kind = TKD_URL_PEER, Progress progress = {});
    // The path of a file fetched before as kind, empty when there is none.
    QString cached(const QString& url, int32_t kind = TKD_URL_PEER) const;
    // Records a path for an address (files the client already holds).
    void put(const QString& url, const QString& path, int32_t kind = TKD_URL_PEER) { m_paths[key(url, kind)] = path; }

private:
    static QString key(const QString& url, int32_t kind);

    TKD::UiContext& m_ctx;
    std::map<QString, QString> m_paths;
    std::map<QString, Result::Ptr> m_pending;
};

} // namespace Tallik::Chat::Messages
