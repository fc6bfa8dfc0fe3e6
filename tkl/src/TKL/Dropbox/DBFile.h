#pragma once
// TKL::Dropbox::DBFile: one entry of a folder listing, a search or an upload, with its shared links
// and thumbnail resolved once and kept (copies of an entry share them).
#include "TKL/TSRError.h"
#include "TallikRest/Json.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace TKD {
class UiContext;
}

namespace TKL {
class TallikServerRequest;
}

namespace TKL::Dropbox {

class DBFile {
public:
    using LinkCallback = std::function<void(const std::optional<QString>& link, const std::optional<TSRError>& error)>;
    using GotImage = std::function<void(const std::optional<QByteArray>& bytes)>;

    // Throws TallikRest::JsonTypeError for a missing "id", "name" or "path_display".
    static DBFile fromJson(const TallikRest::Json& json);

    // Bytes at hand now (the window's cache, or the file's own finished request). With a token and
    // nothing at hand it starts one request per file, whose end reaches gotImage.
    std::optional<QByteArray> thumbnail(TKD::UiContext& ctx, const std::optional<QString>& accessToken,
                                        GotImage gotImage = nullptr) const;
    void previewLink(TKD::UiContext& ctx, const QString& accessToken, LinkCallback callback) const;
    void downloadLink(TKD::UiContext& ctx, const QString& accessToken, LinkCallback callback) const;

    bool isImage() const;
    bool isDocument() const;

    // The window's thumbnails by file id, filled by successful thumbnail requests, never emptied.
    static std::map<QString, QByteArray>& thumbnailsCache(TKD::UiContext& ctx);

    QString id;
    QString name;
    QString pathDisplay;
    QString serverModified;
    int64_t size = 0;
    bool isFolder = false;

    struct Shared {
        std::shared_ptr<TallikServerRequest> thumbnailRequest;
        std::shared_ptr<TallikServerRequest> getLinkRequest;
        std::shared_ptr<TallikServerRequest> createLinkRequest;
        std::optional<QString> previewUrl;
        std::optional<QString> downloadUrl;
    };
    const std::shared_ptr<Shared>& shared() const { return m_shared; }
    const std::optional<QString>& downloadUrl() const { return m_shared->downloadUrl; }
    const std::optional<QString>& previewUrl() const { return m_shared->previewUrl; }

private:
    void link(TKD::UiContext& ctx, const QString& accessToken, bool forDownload, LinkCallback callback) const;
    QString extension() const;

    std::shared_ptr<Shared> m_shared = std::make_shared<Shared>();
};

} // namespace TKL::Dropbox
