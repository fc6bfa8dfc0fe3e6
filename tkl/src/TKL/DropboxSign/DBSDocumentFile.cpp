#include "TKL/DropboxSign/DBSDocumentFile.h"

#include <QDir>
#include <QSaveFile>
#include <QTemporaryDir>

namespace TKL::DropboxSign {

QString DBSDocumentFile::safeBaseName(const QString& title)
{
    QString name;
    for (QChar c : title) {
        if (c == u'/' || c == u'\\' || c == u':' || c.category() == QChar::Other_Control || c.isNull())
            name += u'_';
        else
            name += c;
    }
    while (name.contains("..")) name.replace("..", "_");
    name = name.trimmed();
    while (name.startsWith(u'.')) name.remove(0, 1);
    return name.isEmpty() ? QString("document") : name;
}

std::optional<QString> DBSDocumentFile::save(const QString& parent, const QString& title, const QString& suffix,
                                             const QByteArray& bytes)
{
    if (!QDir().mkpath(parent)) return std::nullopt;
    QTemporaryDir folder(QDir(parent).filePath("download-XXXXXX"));
    if (!folder.isValid()) return std::nullopt;
    const QString path = folder.filePath(safeBaseName(title) + suffix);
    QString why;
    if (!write(path, bytes, why)) return std::nullopt;
    folder.setAutoRemove(false);
    return path;
}

bool DBSDocumentFile::write(const QString& path, const QByteArray& bytes, QString& why)
{
    QSaveFile file(path);
    // A folder that refuses the temporary fails the save rather than writing the target in place.
    file.setDirectWriteFallback(false);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit()) return true;
    why = file.errorString();
    file.cancelWriting();
    return false;
}

QString DBSDocumentFile::notSavedText(const QString& path, const QString& why)
{
    return QString("Tallik could not save the document (%1): %2.").arg(path, why);
}

} // namespace TKL::DropboxSign
