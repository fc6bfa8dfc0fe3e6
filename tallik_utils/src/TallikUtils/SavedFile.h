#pragma once
// TallikUtils::SavedFile: a file the person saves, written by way of a temporary beside it that
// replaces it by rename once flushed (QSaveFile, with no fallback to writing in place), so a write,
// flush or rename that fails leaves the target as it was and is never taken for success. Failures
// give the system's reason for the person.
#include <QByteArray>
#include <QString>

namespace TallikUtils {

class SavedFile {
public:
    // bytes written to path; false with why set.
    static bool write(const QString& path, const QByteArray& bytes, QString& why);
    // The bytes of source written to target; false with why set.
    static bool copy(const QString& source, const QString& target, QString& why);
    // What the person is told: "Tallik could not save <what> (<path>): <why>."
    static QString notSavedText(const QString& what, const QString& path, const QString& why);
};

} // namespace TallikUtils
