/*
 * Sends Qt drop events to a DropTarget and checks which paths reach its deliver callback.
 * Registering the target with a widget turns on the widget's drop acceptance, and revoking turns
 * it off. The helper drop() sets the callback, sends one event and returns what was delivered. The
 * filtering of paths is also checked alone through readPaths(), with URL lists that Qt's own
 * setUrls() would not write.
 */
#include "DropTarget.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/TempDir.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// One folder and two files, one of them with a name outside ASCII, to show that names survive the
// way through QUrl.
struct DropFolder {
    DropFolder()
    {
        fs::create_directories(root / "folder");
        std::ofstream(root / "first.txt") << "1";
        std::ofstream(root / "\xD0\xBE\xD1\x82\xD1\x87\xD1\x91\xD1\x82.pdf") << "2";
    }
    QUrl url(const std::string& name) const
    {
        return QUrl::fromLocalFile(QString::fromStdString((root / name).string()));
    }
    TestSupport::TempDir dir{"tk-drop"};
    fs::path root{dir.path};
};

// Sends the target a drop of data, as its window gets it, and answers the paths delivered.
std::vector<std::string> drop(DropTarget& target, QMimeData* data)
{
    std::vector<std::string> delivered;
    target.deliver = [&](const std::string& path) { delivered.push_back(path); };
    QDropEvent event(QPointF(10, 10), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    // The event counts as handled and accepted even when the data holds no file list and nothing
    // is delivered.
    EXPECT_TRUE(target.handleEvent(&event));
    EXPECT_TRUE(event.isAccepted());
    return delivered;
}

} // namespace

TEST(DropTarget, TwoFilesAndAFolderDeliverTheTwoFilesInDropOrder)
{
    DropFolder files;
    QWidget widget;
    DropTarget target;
    ASSERT_EQ(target.registerWindow(&widget), 0);
    EXPECT_TRUE(widget.acceptDrops());
    const std::string cyrillic = "\xD0\xBE\xD1\x82\xD1\x87\xD1\x91\xD1\x82.pdf";
    QMimeData data;
    // The folder stands between the files and the missing name comes last, so one result shows
    // both the filtering and the order.
    data.setUrls({files.url(cyrillic), files.url("folder"), files.url("first.txt"), files.url("gone.txt")});

    const std::vector<std::string> delivered = drop(target, &data);

    // A path that is not there is kept; the folder is not; names arrive as UTF-8.
    EXPECT_EQ(delivered,
              (std::vector<std::string>{(files.root / cyrillic).string(), (files.root / "first.txt").string(),
                                        (files.root / "gone.txt").string()}));
    // 0 is success and -1 failure, for registering and revoking alike.
    EXPECT_EQ(target.revokeWindow(), 0);
    EXPECT_FALSE(widget.acceptDrops());
}

TEST(DropTarget, OnlyAbsolutePathsWithoutNulBytesAreRead)
{
    DropFolder files;
    const std::string kept = (files.root / "first.txt").string();
    QMimeData data;
    // As another program's drag may write it: relative "file:" URLs, an escaped NUL, and a good one.
    data.setData("text/uri-list", QByteArray("file:first.txt\r\nfile:z//t\r\nfile://") +
                                      QByteArray::fromStdString(kept) + "%00.png\r\nfile://" +
                                      QByteArray::fromStdString(kept) + "\r\n");

    // The first two URLs fall out because their paths are relative, the third because %00 decodes
    // to a NUL inside the path. Only the last one is left.
    EXPECT_EQ(DropTarget::readPaths(&data), std::vector<std::string>{kept});
}

TEST(DropTarget, ADropWithoutAFileListSendsNothing)
{
    TestSupport::LogCapture log;
    QWidget widget;
    DropTarget target;
    target.registerWindow(&widget);
    QMimeData data;
    data.setText("just text");

    EXPECT_TRUE(drop(target, &data).empty());
    // The drop delivers nothing, but it leaves one line in the log.
    EXPECT_EQ(log.countContaining("Failed QueryGetData: "), 1u);
}

TEST(DropTarget, RegistrationIsOncePerWindow)
{
    TestSupport::LogCapture log;
    QWidget widget;
    DropTarget target;
    // Revoking before any registration fails.
    EXPECT_EQ(target.revokeWindow(), -1);
    EXPECT_EQ(target.registerWindow(nullptr), -1);
    EXPECT_EQ(target.registerWindow(&widget), 0);
    EXPECT_EQ(target.registerWindow(&widget), -1);
    // One failure is for the null widget and one for the repeated registration; the successful
    // call between them adds none.
    EXPECT_EQ(log.countContaining("Failed RegisterDragDrop: "), 2u);
    EXPECT_EQ(log.countContaining("Failed RevokeDragDrop: "), 1u);
}

TEST(DropTarget, DragsOfOtherKindsAreNotTaken)
{
    QWidget widget;
    DropTarget target;
    target.registerWindow(&widget);
    // A mouse move stands for the events that are no drag: the target reports them as not handled.
    QEvent other(QEvent::MouseMove);
    EXPECT_FALSE(target.handleEvent(&other));
}
