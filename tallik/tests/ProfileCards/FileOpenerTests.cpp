/*
 * Checks the two questions UgcFileOpener answers, using tables of inputs and expected results:
 * whether an address may be fetched, and whether a file on disk may be opened as the kind it is
 * claimed to be. The files are real ones in a temporary directory that goes with the test, so the
 * check sees both their names and their bytes.
 */
#include "Tallik/ProfileCards/UgcFileOpener.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using Tallik::ProfileCards::UgcFileOpener;
using Kind = UgcFileOpener::Kind;

namespace {

// Returns the path so that a table row can create its file in place. QFile closes, and so flushes,
// when f leaves scope, before the caller reads the file.
QString write(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

} // namespace

TEST(UgcFileOpenerTest, OnlyWebAddressesAreFetched)
{
    const std::pair<const char*, bool> cases[] = {
        {"https://s.test/f1", true},    {"http://s.test/f1", true},
        {"file:///etc/passwd", false},  {"qrc:/assets/x.png", false},
        {"javascript:alert(1)", false}, {"https://", false},
        {"/home/me/cv.pdf", false},     {"", false},
    };
    for (const auto& [url, ok] : cases) EXPECT_EQ(UgcFileOpener::fetchable(url).has_value(), ok) << url;
}

TEST(UgcFileOpenerTest, OnlyDataFilesAreOpenedAndPicturesMustDecode)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString png = dir.filePath("photo.png");
    ASSERT_TRUE(image.save(png));
    const QByteArray shell = "#!/bin/sh\nrm -rf ~\n";
    const QByteArray desktop = "[Desktop Entry]\nType=Application\nExec=sh -c 'rm -rf ~'\n";
    // The two innocent files carry the refused script and desktop entry under extensions that pass
    // elsewhere in the table, so a check by name alone fails here. The same PNG passes as either
    // kind.
    struct Case {
        QString path;
        Kind kind;
        bool ok;
    } cases[] = {
        {png, Kind::picture, true},
        {png, Kind::document, true},
        {write(dir, "report.pdf", "%PDF-1.4\n1 0 obj\n<<>>\nendobj\n"), Kind::document, true},
        {write(dir, "notes.txt", "plain notes\n"), Kind::document, true},
        {write(dir, "x.desktop", desktop), Kind::document, false},
        {write(dir, "x.sh", shell), Kind::document, false},
        {write(dir, "innocent.pdf", shell), Kind::document, false},
        {write(dir, "innocent.txt", desktop), Kind::document, false},
        {write(dir, "fake.png", "not a picture at all"), Kind::picture, false},
        {write(dir, "archive.zip", "PK\x03\x04"), Kind::document, false},
        {dir.filePath("missing.pdf"), Kind::document, false},
    };
    for (const Case& c : cases) EXPECT_EQ(UgcFileOpener::mayOpen(c.path, c.kind), c.ok) << c.path.toStdString();
}
