#include "TKL/DropboxSign/DBSDocumentFile.h"

#include "TallikUtils/SavedFile.h"

#include <QDir>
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
    if (!TallikUtils::SavedFile::write(path, bytes, why)) return std::nullopt;
    folder.setAutoRemove(false);
    return path;
}

} // namespace TKL::DropboxSign
