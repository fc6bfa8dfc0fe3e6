/*
 * Decides whether a profile card's file may be opened and carries the opening out. open has
 * fetchable judge the address, downloads through the file cache, asks whether the file is still
 * wanted, and has mayOpen check it on disk before the system gets it. A refusal or a failed fetch
 * reports false to done, and the hand-over reports true.
 */
#include "Tallik/ProfileCards/UgcFileOpener.h"

#include "TKD/UiContext.h"
#include "Tallik/Utils/UrlCheck.h"
#include "Tallik/Chat/Messages/AttachmentFileCache.h"

#include <QFileInfo>
#include <QImageReader>
#include <QMimeDatabase>
#include <QSet>
#include <QUrl>

#include <algorithm>

namespace Tallik::ProfileCards {

namespace {

// Suffixes without the dot and in lower case, because mayOpen lowers the file's suffix before it
// looks here.
const QSet<QString> kDocuments = {"pdf", "txt", "rtf", "csv", "doc", "docx", "xls", "xlsx", "ppt", "pptx", "odt",
                                  "ods", "odp", "md",  "mp3", "wav", "m4a",  "ogg", "mp4",  "mov", "webm"};
const QSet<QString> kPictures = {"png", "jpg", "jpeg", "gif", "webp", "bmp", "heic", "tif", "tiff"};

// Types a sniffed file may have: plain data families and the office and PDF documents.
bool dataType(const QMimeType& type)
{
    static const char* const kExecutable[] = {"application/x-executable",
                                              "application/x-sharedlib",
                                              "application/x-shellscript",
                                              "application/x-desktop",
                                              "application/x-msdownload",
                                              "application/x-ms-dos-executable",
                                              "application/x-perl",
                                              "application/x-python",
                                              "application/javascript",
                                              "application/x-java-archive",
                                              "text/x-python",
                                              "text/x-shellscript",
                                              "application/x-elf",
                                              "application/vnd.microsoft.portable-executable"};
    // inherits follows the parent types too, so a subtype of a listed type is refused with it.
    // This must come before the prefix tests below, where text/x-python would pass as text.
    for (const char* bad : kExecutable)
        if (type.inherits(QString::fromLatin1(bad))) return false;
    const QString name = type.name();
    // A name that matches none of these is refused, so content the database cannot place,
    // application/octet-stream, does not pass.
    return name.startsWith("text/") || name.startsWith("image/") || name.startsWith("audio/") ||
           name.startsWith("video/") || name == "application/pdf" || name == "application/rtf" ||
           name.startsWith("application/vnd.openxmlformats-officedocument") ||
           name.startsWith("application/vnd.oasis.opendocument") || name == "application/msword" ||
           name == "application/vnd.ms-excel" || name == "application/vnd.ms-powerpoint" ||
           name == "application/zip"; // office documents sniff as zip
}

} // namespace

std::optional<QString> UgcFileOpener::fetchable(const QString& url)
{
    const QUrl u(url, QUrl::StrictMode);
    const QString scheme = u.scheme().toLower();
    if (!u.isValid() || (scheme != "https" && scheme != "http") || u.host().isEmpty()) return std::nullopt;
    return url;
}

bool UgcFileOpener::mayOpen(const QString& path, Kind kind)
{
    const QFileInfo info(path);
    if (!info.isFile()) return false;
    const QString ext = info.suffix().toLower();
    // A document may also be a picture, but not the other way round: scan.png passes this test as
    // either kind, notes.pdf only as a document.
    if (!(kind == Kind::picture ? kPictures : kDocuments).contains(ext) &&
        !(kind == Kind::document && kPictures.contains(ext)))
        return false;
    // MatchContent looks at the bytes and not at the name, so a program renamed to notes.txt is
    // not taken for text because of its suffix.
    const QMimeType sniffed = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchContent);
    if (!dataType(sniffed)) return false;
    // A plain zip is accepted only under the suffixes of zip-based formats: docx, xlsx and pptx
    // end in x, while odt, ods and odp start with od. A zip named report.pdf is refused.
    if (sniffed.name() == "application/zip" && !ext.endsWith('x') && !ext.startsWith("od")) return false;
    if (kind == Kind::picture) {
        // canRead only looks at how the file begins; reading the image as well refuses one whose
        // data cannot be decoded.
        QImageReader reader(path);
        if (!reader.canRead() || reader.read().isNull()) return false;
    }
    return true;
}

void UgcFileOpener::open(TKD::UiContext& ctx, const UserGeneratedContentStorageFile& file, Kind kind,
                         std::function<void(bool opened)> done, std::function<void(double)> progress,
                         std::function<bool()> wanted)
{
    auto finish = [done](bool opened) {
        if (done) done(opened);
    };
    const std::optional<QString> url = fetchable(file.url);
    if (!url) {
        ctx.log.event("Refused to fetch profile file [" + Utils::UrlCheck::forLog(file.url) + "]");
        return finish(false);
    }
    const QString shown = Utils::UrlCheck::forLog(*url);
    Chat::Messages::AttachmentFileCache::Progress share;
    if (progress)
        share = [progress, size = file.size](int64_t downloaded, int64_t expected) {
            // Without a size in the answer, the size stored with the card is used; if that is
            // below 1 too, no share is reported. With 50 of 200 bytes the share is 0.25, and the
            // clamp holds it at 1 when more arrives than was announced.
            const double total = expected > 0 ? double(expected) : double(size);
            if (total < 1) return;
            progress(std::clamp(double(downloaded) / total, 0.0, 1.0));
        };
    Chat::Messages::AttachmentFileCache::of(ctx)
        .fetch(*url, file.size > 0 ? static_cast<uint64_t>(file.size) : 0, TKD_URL_PEER, std::move(share))
        ->then([&ctx, kind, shown, finish, wanted](const QString* path, std::exception_ptr) {
            // wanted is asked before mayOpen, so a file that is no longer wanted is neither
            // checked nor logged as refused.
            if (!path || (wanted && !wanted())) return finish(false);
            if (!mayOpen(*path, kind)) {
                ctx.log.event("Refused to open profile file from [" + shown + "]: not a data file");
                return finish(false);
            }
            ctx.main.openFile(ctx.tkd.tmpStr1(*path));
            finish(true);
        });
}

} // namespace Tallik::ProfileCards
