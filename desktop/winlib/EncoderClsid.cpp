#include "EncoderClsid.h"

#include <QImage>
#include <QImageWriter>

int getEncoderClsid(const QString& mimeType, QByteArray& clsid)
{
    const QList<QByteArray> types = QImageWriter::supportedMimeTypes();
    const QByteArray wanted = mimeType.toUtf8();
    for (int i = 0; i < types.size(); ++i) {
        if (types[i] != wanted) continue;
        const QList<QByteArray> formats = QImageWriter::imageFormatsForMimeType(types[i]);
        if (formats.isEmpty()) return -1;
        clsid = formats.front();
        return i;
    }
    return -1;
}

bool saveWithEncoder(const QImage& image, const QString& path, const QString& mimeType)
{
    QByteArray clsid;
    return getEncoderClsid(mimeType, clsid) >= 0 && image.save(path, clsid.constData());
}
