/*
 * Feeds QMimeData objects straight to ClipboardImage::save, without the system clipboard. A saved
 * picture answers its number, counted from 1, and a refusal or a failure answers 0, so the log
 * line is what tells the reasons apart.
 */
#include "ClipboardImage.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/TempDir.h"

#include <QImage>
#include <QMimeData>
#include <gtest/gtest.h>


namespace {

// The sides differ, 4 by 3, so swapped dimensions would show in the size check.
QImage picture()
{
    QImage image(4, 3, QImage::Format_ARGB32);
    image.fill(QColor(10, 200, 30));
    return image;
}

} // namespace

TEST(ClipboardImage, PicturesAreSavedAsNumberedPngsAndTextWithItsPictureIsNot)
{
    TestSupport::TempDir tmp("tk-clip");
    TestSupport::LogCapture log;
    ClipboardImage clipboard(tmp.path);

    QMimeData image;
    image.setImageData(picture());
    EXPECT_EQ(clipboard.save(&image), 1);
    // The same data saved again gets a new number; there is no check for duplicates.
    EXPECT_EQ(clipboard.save(&image), 2);
    // Read back from disk, which proves the file and not just the answer.
    const QImage saved(QString::fromStdString(clipboard.pathOf(2)));
    ASSERT_FALSE(saved.isNull());
    EXPECT_EQ(saved.size(), QSize(4, 3));
    EXPECT_EQ(saved.pixelColor(1, 1), QColor(10, 200, 30));

    QMimeData text;
    text.setText("just words");
    EXPECT_EQ(clipboard.save(&text), 0);
    EXPECT_EQ(log.countContaining("- not have a image"), 1u);

    QMimeData html;
    html.setImageData(picture());
    html.setHtml("<b>words</b>");
    html.setText("words");
    EXPECT_EQ(clipboard.save(&html), 0);
    EXPECT_EQ(log.count("Don't copy image when HTML and TEXT is available in clipboard"), 1u);

    QMimeData rtf;
    rtf.setImageData(picture());
    // QMimeData has no setter for RTF, so the raw MIME type is used.
    rtf.setData("text/rtf", "{\\rtf1 words}");
    rtf.setText("words");
    EXPECT_EQ(clipboard.save(&rtf), 0);
    EXPECT_EQ(log.count("Don't copy image when RTF and TEXT is available in clipboard"), 1u);

    // Refusals do not move the counter.
    EXPECT_EQ(clipboard.save(&image), 3);
}

TEST(ClipboardImage, AFailedSaveAnswersZero)
{
    TestSupport::LogCapture log;
    // The folder does not exist, so the picture is accepted but writing it fails.
    ClipboardImage clipboard("/nonexistent/folder");
    QMimeData image;
    image.setImageData(picture());
    EXPECT_EQ(clipboard.save(&image), 0);
    EXPECT_EQ(log.countContaining("from the clipboard, status: "), 1u);
}
