#include "TKD/Nic/NICDecode.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

#include <limits>

namespace TKD::Nic {

namespace {

bool isSmaller(QSize t, QSize src)
{
    return !t.isEmpty() && t.width() <= src.width() && t.height() <= src.height() && t != src;
}

} // namespace

NICDecoded decodeAtTarget(const uint8_t* data, size_t size, const std::function<QSize(QSize)>& target)
{
    NICDecoded out;
    if (!data || size == 0 || size > size_t(std::numeric_limits<int>::max())) {
        out.error = "no data";
        return out;
    }
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    out.source = reader.size();
    // JPEG decodes scaled down inside the codec (DCT scaling); other codecs decode in full and
    // their reader scales afterwards, which our own smooth scaling does a little faster.
    if (out.source.isValid() && !out.source.isEmpty() && reader.format() == "jpeg") {
        const QSize t = target(out.source);
        if (isSmaller(t, out.source)) reader.setScaledSize(t);
        out.image = reader.read();
    } else {
        out.image = reader.read();
        if (!out.image.isNull()) {
            // The header's size, else (a format whose header gives none) the decoded one.
            if (!out.source.isValid() || out.source.isEmpty()) out.source = out.image.size();
            const QSize t = target(out.source);
            if (isSmaller(t, out.image.size()))
                out.image = out.image.scaled(t, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
    }
    if (out.image.isNull()) out.error = reader.errorString();
    return out;
}

} // namespace TKD::Nic
