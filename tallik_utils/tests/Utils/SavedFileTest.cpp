#include "TallikUtils/SavedFile.h"

#include "TestSupport/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cerrno>
#include <cstring>

namespace {

using TallikUtils::SavedFile;

QByteArray contentOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

} // namespace

// A file the person saves: one the disk refuses (a file size limit stands in for a full disk, so the
// flush at the end fails), one in a folder that is a file, or a copy of a source that is gone,
// leaves the target as it was and nothing beside it, with the system's reason for the person.
TEST(SavedFile, AWriteThatFailsKeepsTheTargetAndSaysWhy)
{
    QTemporaryDir tmp;
    const QByteArray bytes(64 * 1024, 'p');
    const QString source = tmp.filePath("source.bin");
    {
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        QFile(tmp.filePath("not-a-folder")).open(QIODevice::WriteOnly);
    }
    struct Case {
        const char* name;
        QString target;
        bool copy;
        QString from;
        rlim_t limit; // RLIM_INFINITY: none
        bool written;
    };
    const Case cases[] = {
        {"written", tmp.filePath("a.pdf"), false, {}, RLIM_INFINITY, true},
        {"copied", tmp.filePath("b.png"), true, source, RLIM_INFINITY, true},
        {"disk-full", tmp.filePath("c.pdf"), false, {}, 4096, false},
        {"copy-disk-full", tmp.filePath("d.png"), true, source, 4096, false},
        {"folder-is-a-file", tmp.filePath("not-a-folder/e.pdf"), false, {}, RLIM_INFINITY, false},
        {"source-gone", tmp.filePath("f.png"), true, tmp.filePath("gone.png"), RLIM_INFINITY, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            QFile old(c.target);
            if (old.open(QIODevice::WriteOnly)) old.write("older");
        }
        QString why;
        bool ok = false;
        {
            TestSupport::FileSizeLimit limit(c.limit);
            ASSERT_TRUE(limit.ok());
            ok = c.copy ? SavedFile::copy(c.from, c.target, why) : SavedFile::write(c.target, bytes, why);
        }
        EXPECT_EQ(ok, c.written);
        if (c.written) {
            EXPECT_EQ(contentOf(c.target), bytes);
            continue;
        }
        EXPECT_FALSE(why.isEmpty());
        if (c.limit != RLIM_INFINITY) {
            EXPECT_EQ(why, QString::fromLocal8Bit(std::strerror(EFBIG)));
        }
        if (QFile::exists(c.target)) {
            EXPECT_EQ(contentOf(c.target), "older");
        }
        EXPECT_EQ(SavedFile::notSavedText("the file", c.target, why),
                  "Tallik could not save the file (" + c.target + "): " + why + ".");
    }
    const QStringList left = QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    EXPECT_EQ(left, (QStringList{"a.pdf", "b.png", "c.pdf", "d.png", "f.png", "not-a-folder", "source.bin"}))
        << "no temporary stayed";
}
