/*
 * Decides which picture addresses may be shown and decodes local files within limits. Chosen paths
 * are kept in canonical form in m_picked; pick and remember fill it, and pickedFileOf checks a
 * file address against it. decodeFile does not consult m_picked, so that check belongs before the
 * call.
 */
#include "Tallik/Widgets/Avatars/PictureSources.h"

#include "TKD/Nic/NICDecode.h"
#include "TKD/UiContext.h"
#include "Tallik/Utils/ImagePicker.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace Tallik::Widgets {

PictureSources& PictureSources::of(TKD::UiContext& ctx)
{
    return ctx.single<PictureSources>();
}

void PictureSources::pick(TKD::UiContext& ctx, std::function<void(std::optional<QString> path)> done,
                          const QString& title)
{
    // ctx is captured by reference, so it has to outlive the picker. A nullopt path is not
    // remembered but still reaches done.
    Utils::ImagePicker::pick(
        ctx,
        [&ctx, done = std::move(done)](std::optional<QString> path) {
            if (path) of(ctx).remember(*path);
            if (done) done(std::move(path));
        },
        title);
}

QString PictureSources::canonical(const QString& path)
{
    // Empty for a file that does not exist. Links and ".." are resolved, so two spellings of one
    // file match.
    const QString c = QFileInfo(path).canonicalFilePath();
    return c.isEmpty() ? QString() : c;
}

void PictureSources::remember(const QString& path)
{
    const QString c = canonical(path);
    if (!c.isEmpty()) m_picked.insert(c);
}

bool PictureSources::isPicked(const QString& path) const
{
    const QString c = canonical(path);
    return !c.isEmpty() && m_picked.contains(c);
}

bool PictureSources::isNetworkAddress(const QString& url)
{
    const QUrl u(url, QUrl::StrictMode);
    return u.isValid() && u.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 && !u.host().isEmpty();
}

std::optional<QString> PictureSources::pickedFileOf(const QString& url) const
{
    if (!isFileAddress(url)) return std::nullopt;
    const QUrl u(url, QUrl::StrictMode);
    if (!u.isValid() || !u.isLocalFile()) return std::nullopt;
    const QString path = u.toLocalFile();
    if (path.isEmpty() || !isPicked(path)) return std::nullopt;
    return path;
}

QImage PictureSources::decodeFile(const QString& path, QSizeF size, double dpr)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() <= 0 || info.size() > kMaxFileBytes) return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    // One byte over the limit is asked for, so a file that grew after the size check is still
    // noticed.
    const QByteArray bytes = file.read(kMaxFileBytes + 1);
    if (bytes.isEmpty() || bytes.size() > kMaxFileBytes) return {};
    // The header's size decides before anything is decoded: a JPEG decodes down by up to 8 in its
    // codec, every other format at full size first.
    QByteArray header = QByteArray::fromRawData(bytes.constData(), bytes.size());
    QBuffer buffer(&header);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize source = reader.size();
    if (!source.isValid() || source.isEmpty()) return {};
    const double divisor = reader.format() == "jpeg" ? 8.0 : 1.0;
    // A 16000 x 12000 JPEG counts as 2000 x 1500, 3 million pixels, and passes; a PNG of that size
    // counts as 192 million and is refused.
    const double decoded = std::ceil(source.width() / divisor) * std::ceil(source.height() / divisor);
    if (decoded > double(kMaxDecodePixels)) return {};
    const double ratio = dpr > 0 ? dpr : 1.0;
    const auto target = [&](QSize src) {
        // The larger ratio makes the picture cover the view: 1024 x 512 for a 32 x 32 view at
        // ratio 2 gives max(0.0625, 0.125), so 128 x 64. A smaller picture keeps its own size.
        const double scale = std::max(size.width() * ratio / src.width(), size.height() * ratio / src.height());
        if (scale >= 1.0) return src;
        return QSize(std::max(1, int(std::ceil(src.width() * scale))),
                     std::max(1, int(std::ceil(src.height() * scale))));
    };
    TKD::Nic::NICDecoded out =
        TKD::Nic::decodeAtTarget(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()), target);
    return out.ok() ? out.image : QImage();
}

} // namespace Tallik::Widgets
