#pragma once
// Tallik::Utils::PrivateTempFile: a file another user named, written where only this user can
// reach it: the base name alone (no folders, not "." or ".."), inside a fresh folder of mode 0700
// under <data folder>/tmp, created with O_EXCL and O_NOFOLLOW; file and folder are deleted when the
// object goes. Thread: any (no shared state).
#include <QString>

#include <optional>

namespace Tallik::Utils {

class PrivateTempFile {
public:
    // The base name of an outside file name; none when nothing usable is left.
    static std::optional<QString> baseName(const QString& untrustedName);
    // Creates the folder and the empty file; error() tells why not.
    PrivateTempFile(const QString& tmpRoot, const QString& untrustedName);
    ~PrivateTempFile();
    PrivateTempFile(const PrivateTempFile&) = delete;
    PrivateTempFile& operator=(const PrivateTempFile&) = delete;

    bool ok() const { return m_fd >= 0; }
    const QString& path() const { return m_path; }
    const QString& error() const { return m_error; }
    // Writes bytes into the file; false on a short write.
    bool write(const QByteArray& bytes);

private:
    QString m_dir;
    QString m_path;
    QString m_error;
    int m_fd = -1;
};

} // namespace Tallik::Utils
