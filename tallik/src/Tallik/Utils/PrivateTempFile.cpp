/*
 * Turns a file name from outside into an empty file in a folder of its own. The constructor runs
 * the steps in order and stops at the first failure, leaving its reason in m_error and m_fd at -1,
 * which write checks first.
 */
#include "Tallik/Utils/PrivateTempFile.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Tallik::Utils {

std::optional<QString> PrivateTempFile::baseName(const QString& untrustedName)
{
    QString name = untrustedName;
    // Both separators count: "..\docs/a.txt" becomes "../docs/a.txt" and then "a.txt".
    name.replace('\\', '/');
    name = name.mid(name.lastIndexOf('/') + 1);
    // A NUL would end the C string given to open early, so it goes before the checks for "", "."
    // and "..".
    name.remove(QChar(0));
    if (name.isEmpty() || name == "." || name == "..") return std::nullopt;
    return name;
}

PrivateTempFile::PrivateTempFile(const QString& tmpRoot, const QString& untrustedName)
{
    const auto name = baseName(untrustedName);
    if (!name) {
        m_error = "unusable file name";
        return;
    }
    if (::mkdir(QFile::encodeName(tmpRoot).constData(), 0700) != 0 && errno != EEXIST) {
        m_error = QString("tmp folder: ") + std::strerror(errno);
        return;
    }
    // mkdtemp overwrites the six X in this buffer, so m_dir is read back from it.
    QByteArray pattern = QFile::encodeName(tmpRoot + "/dl-XXXXXX");
    if (!::mkdtemp(pattern.data())) {
        m_error = QString("private folder: ") + std::strerror(errno);
        return;
    }
    m_dir = QFile::decodeName(pattern);
    m_path = m_dir + '/' + *name;
    m_fd = ::open(QFile::encodeName(m_path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (m_fd < 0) m_error = QString("file: ") + std::strerror(errno);
}

PrivateTempFile::~PrivateTempFile()
{
    if (m_fd >= 0) ::close(m_fd);
    // The file goes first, because rmdir removes only an empty folder.
    if (!m_path.isEmpty()) ::unlink(QFile::encodeName(m_path).constData());
    if (!m_dir.isEmpty()) ::rmdir(QFile::encodeName(m_dir).constData());
}

bool PrivateTempFile::write(const QByteArray& bytes)
{
    if (m_fd < 0) return false;
    qsizetype done = 0;
    // One write call may take fewer bytes than asked, so the loop continues from done; an
    // interrupted call is retried.
    while (done < bytes.size()) {
        const ssize_t n = ::write(m_fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += n;
    }
    return true;
}

} // namespace Tallik::Utils
