/*
 * Reads file entries from JSON and resolves their thumbnails and shared links on demand. Results
 * and running requests live in the Shared state that copies of an entry have in common, so a link
 * found through one copy is at hand for the others. Thumbnails also go into a per-window map keyed
 * by file id, which serves separately parsed entries of the same file. Links are first looked up
 * and, if that fails, created.
 */
#include "TKL/Dropbox/DBFile.h"

#include "TKD/UiContext.h"
#include "TKL/Dropbox/JsonRequire.h"
#include "TKL/Dropbox/TSRDropBoxApi.h"

#include <QStringList>

#include <any>

namespace TKL::Dropbox {

using TallikRest::Json;
namespace JsonRead = TallikRest::JsonRead;

namespace {

// Gives the map a type of its own under which the UiContext can keep it as a single object.
struct ThumbnailsCache {
    explicit ThumbnailsCache(TKD::UiContext&) {}
    std::map<QString, QByteArray> bytes;
};

} // namespace

std::map<QString, QByteArray>& DBFile::thumbnailsCache(TKD::UiContext& ctx)
{
    return ctx.single<ThumbnailsCache>().bytes;
}

// Only the three required texts can make an entry fail; the other members fall back to their
// defaults. An entry without a ".tag" counts as a file.
DBFile DBFile::fromJson(const Json& json)
{
    DBFile f;
    f.id = JsonRequire::text(json, "id");
    f.name = JsonRequire::text(json, "name");
    f.pathDisplay = JsonRequire::text(json, "path_display");
    const Json* modified = JsonRead::member(json, "server_modified");
    if (modified && modified->is_string()) f.serverModified = QString::fromStdString(modified->get<std::string>());
    const Json* size = JsonRead::member(json, "size");
    // The size is taken only from an integer and only when "server_modified" is present too;
    // otherwise it stays 0.
    if (modified && size && size->is_number_integer()) f.size = size->get<int64_t>();
    const Json* tag = JsonRead::member(json, ".tag");
    f.isFolder = tag && tag->is_string() && tag->get<std::string>() == "folder";
    return f;
}

std::optional<QByteArray> DBFile::thumbnail(TKD::UiContext& ctx, const std::optional<QString>& accessToken,
                                            GotImage gotImage) const
{
    // Once a request exists it alone decides the answer for this entry and its copies, so a failed
    // one is not repeated. The gotImage of such a later call is not used; only the call that
    // starts the request has its callback kept.
    const auto& request = m_shared->thumbnailRequest;
    if (request) {
        if (request->isRunning() || request->isFailed() || !request->result().has_value()) return std::nullopt;
        return std::any_cast<QByteArray>(request->result());
    }
    auto& cache = thumbnailsCache(ctx);
    // The cache is asked before the token is needed, so a known image shows even without a token.
    if (auto it = cache.find(id); it != cache.end()) return it->second;
    if (!accessToken) return std::nullopt;
    auto r = std::make_shared<TSRDropBoxFileThumbnail>(ctx, *accessToken, *this);
    // Stored before start, so a further call finds this request instead of starting a second one.
    m_shared->thumbnailRequest = r;
    TKD::UiContext* c = &ctx;
    const QString fileId = id;
    // The callbacks capture the context and a copy of the id, not this, because the entry may be
    // gone when the answer comes. An empty answer is not cached and reaches gotImage as no image.
    r->start(
        [c, fileId, gotImage](TallikServerRequest& done) {
            const auto bytes = std::any_cast<QByteArray>(done.result());
            if (!bytes.isEmpty()) thumbnailsCache(*c)[fileId] = bytes;
            if (gotImage) gotImage(bytes.isEmpty() ? std::nullopt : std::optional<QByteArray>(bytes));
        },
        [gotImage](TallikServerRequest&, const TSRError&) {
            if (gotImage) gotImage(std::nullopt);
        });
    return std::nullopt;
}

void DBFile::previewLink(TKD::UiContext& ctx, const QString& accessToken, LinkCallback callback) const
{
    link(ctx, accessToken, false, std::move(callback));
}

void DBFile::downloadLink(TKD::UiContext& ctx, const QString& accessToken, LinkCallback callback) const
{
    link(ctx, accessToken, true, std::move(callback));
}

// Preview and download addresses are cached apart. A cached one calls back at once, before this
// method returns; otherwise the callback comes from the lookup or, after its failure, from the
// creation.
void DBFile::link(TKD::UiContext& ctx, const QString& accessToken, bool forDownload, LinkCallback callback) const
{
    std::optional<QString>& cached = forDownload ? m_shared->downloadUrl : m_shared->previewUrl;
    if (cached) return callback(*cached, std::nullopt);
    // The entry's state holds the requests, so they hold it weakly.
    std::weak_ptr<Shared> weak = m_shared;
    auto store = [weak, forDownload, callback](TallikServerRequest& r) {
        const QString url = std::any_cast<QString>(r.result());
        // With all copies of the entry gone the address is no longer kept, but the caller still
        // gets it.
        if (auto shared = weak.lock()) (forDownload ? shared->downloadUrl : shared->previewUrl) = url;
        callback(url, std::nullopt);
    };
    auto get = std::make_shared<TSRDropBoxGetSharedLink>(ctx, accessToken, forDownload, *this);
    m_shared->getLinkRequest = get;
    TKD::UiContext* c = &ctx;
    DBFile file = *this;
    // The copy is captured by a callback of a request that the shared state holds, so keeping
    // m_shared in it would make that state keep itself alive. With the pointer null, methods that
    // use m_shared must not be called on this copy.
    file.m_shared.reset(); // the request needs only the id
    // The lookup's own error is dropped, since it only leads to the creation; the caller hears
    // just the error of the creation.
    get->start(store, [c, weak, file, accessToken, forDownload, store, callback](TallikServerRequest&,
                                                                                 const TSRError&) {
        auto create = std::make_shared<TSRDropBoxCreateSharedLink>(*c, accessToken, forDownload, file);
        if (auto shared = weak.lock()) shared->createLinkRequest = create;
        create->start(store, [callback](TallikServerRequest&, const TSRError& e) { callback(std::nullopt, e); });
    });
}

// Text after the last dot, in lower case: "Photo.JPG" gives "jpg" and "a.tar.gz" gives "gz". A
// name without a dot is returned whole, so a file named just "pdf" counts as a document.
QString DBFile::extension() const
{
    const qsizetype dot = name.lastIndexOf('.');
    return (dot < 0 ? name : name.mid(dot + 1)).toLower();
}

// Judged by the name alone; isFolder is not looked at.
bool DBFile::isImage() const
{
    static const QStringList kinds{"svg", "jpg", "jpeg", "png", "gif", "webp", "bmp", "heif"};
    return kinds.contains(extension());
}

bool DBFile::isDocument() const
{
    static const QStringList kinds{"pdf", "doc", "docx", "ppsx", "ppt", "pptx", "xls", "xlsx"};
    return kinds.contains(extension());
}

} // namespace TKL::Dropbox
