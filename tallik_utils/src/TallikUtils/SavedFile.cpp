#include "TallikUtils/SavedFile.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

namespace TallikUtils {

bool SavedFile::write(const QString& path, const QByteArray& bytes, QString& why)
{
    QSaveFile file(path);
    // A folder that refuses the temporary fails the save rather than writing the target in place.
    file.setDirectWriteFallback(false);
    // Unbuffered, so a refused write fails at once; a short write leaves no reason in the file, only
    // in errno.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        why = file.errorString();
        return false;
    }
    errno = 0;
    const qint64 put = file.write(bytes);
    const int writeError = errno;
    if (put == bytes.size() && file.commit()) return true;
    why = put != bytes.size() && writeError != 0 ? QString::fromLocal8Bit(std::strerror(writeError)) : file.errorString();
    file.cancelWriting();
    return false;
}

bool SavedFile::copy(const QString& source, const QString& target, QString& why)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        why = in.errorString();
        return false;
    }
    const QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError) {
        why = in.errorString();
        return false;
    }
    return write(target, bytes, why);
}

QString SavedFile::notSavedText(const QString& what, const QString& path, const QString& why)
{
    return QString("Tallik could not save %1 (%2): %3.").arg(what, path, why);
}

} // namespace TallikUtils
