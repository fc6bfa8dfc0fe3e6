#pragma once
// TKL::DropboxSign::DBSDocumentFile: a downloaded document written under a base name made safe
// from its outside title (no separators, "..", NUL or control characters), each download in a
// folder of its own under a parent folder.
#include <QByteArray>
#include <QString>

#include <optional>

namespace TKL::DropboxSign {

class DBSDocumentFile {
public:
    // title reduced to a file's base name; "document" when nothing is left.
    static QString safeBaseName(const QString& title);
    // The written file's path (parent/<new folder>/<safe title><suffix>), none when it could not be
    // written (nothing is left behind then).
    static std::optional<QString> save(const QString& parent, const QString& title, const QString& suffix,
                                       const QByteArray& bytes);
};

} // namespace TKL::DropboxSign
