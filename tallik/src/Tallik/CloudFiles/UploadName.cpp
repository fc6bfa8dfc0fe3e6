/*
 * Keeps a plain base name and replaces any other with a generated one that retains the extension.
 */
#include "Tallik/CloudFiles/UploadName.h"

#include <QRegularExpression>

namespace Tallik::CloudFiles {

QString UploadName::uploadFileName(const QString& path, const std::function<QString()>& newUuid)
{
    const QString name = path.mid(path.lastIndexOf('/') + 1);
    const int dot = name.lastIndexOf('.');
    const QString extension = dot < 0 ? QString() : name.mid(dot);
    static const QRegularExpression plain("[a-zA-Z 0-9-_=+()*.]+");
    const auto m = plain.match(name);
    // The match must cover the whole name: "a b.txt" is kept, while "é.txt" becomes the new UUID
    // plus ".txt". An empty name, from a path ending in "/", never matches.
    if (m.hasMatch() && m.capturedStart() == 0 && m.capturedLength() == name.size()) return name;
    return (newUuid ? newUuid() : QString()) + extension;
}

} // namespace Tallik::CloudFiles
