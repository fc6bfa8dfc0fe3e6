/*
 * Offers cached attachments to a drag under their display names and reads back what a drop would
 * receive. A FileDataObject turns a cache path, a name, a download task and a drop folder into a
 * file URL, and its FileDragStream waits for the task and reads the bytes. The tests let tasks
 * finish, fail or stall, then look at the offered path, the task table and the log. Waiting
 * happens on the test's own thread, so finishing a task by timer needs an event loop that runs
 * inside prepare().
 */
#include "DNDService.h"
#include "FileDataObject.h"
#include "FileDragStream.h"
#include "TKD/DLTasks.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/TempDir.h"

#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// The drops folder is not created here, so the code under test has to make it. Member order
// matters: root is initialised from dir.
struct DragFolder {
    DragFolder()
    {
        fs::create_directories(root / "cache");
        std::ofstream(cache()) << "attachment bytes";
    }
    std::string cache() const { return (root / "cache" / "0123abcd").string(); }
    std::string drops(const char* name) const { return (root / "drops" / name).string(); }
    TestSupport::TempDir dir{"tk-drag"};
    fs::path root{dir.path};
};

std::string readAll(const std::string& path)
{
    // A file that does not open reads as an empty string, so callers compare with text that is not
    // empty.
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

TEST(DragOut, OfferedNamesLoseSeparatorsControlsAndLeadingDots)
{
    // Leading dots go after the separators: "../../etc/passwd" first becomes "....etcpasswd". The
    // limit of 259 counts characters, not bytes: 258 letters and two two-byte characters are cut
    // to 259 characters, which take 260 bytes.
    const std::string long300(300, 'x');
    const struct {
        std::string in, out;
    } cases[] = {
        {"report.pdf", "report.pdf"},
        {"../../etc/passwd", "etcpasswd"},
        {"a\\b/c.txt", "abc.txt"},
        {"..hidden", "hidden"},
        {"tab\there\n.txt", "tabhere.txt"},
        {"...", "file"},
        {"", "file"},
        {long300, std::string(259, 'x')},
        {std::string(258, 'y') + "\xD0\x96\xD0\x96", std::string(258, 'y') + "\xD0\x96"},
    };
    for (const auto& c : cases) EXPECT_EQ(FileDataObject::sanitisedName(c.in), c.out) << c.in;
}

TEST(DragOut, AFileOnDiskIsOfferedAtOnceUnderItsNameWithoutATask)
{
    DragFolder files;
    // Taken before the add() in the constructor call, so an equal count afterwards shows that
    // message id 0 leaves no task behind.
    const uint32_t before = TKD::DLTasks::count();
    FileDataObject data(files.cache(), "notes.txt", TKD::DLTasks::add(0, 0), files.drops("1"));
    EXPECT_EQ(TKD::DLTasks::count(), before);
    ASSERT_TRUE(data.hasFormat("text/uri-list"));
    const QList<QUrl> urls = data.urls();
    ASSERT_EQ(urls.size(), 1);
    const std::string offered = urls[0].toLocalFile().toStdString();
    EXPECT_EQ(offered, files.drops("1") + "/notes.txt");
    EXPECT_EQ(readAll(offered), "attachment bytes");
}

TEST(DragOut, ADragWaitsForItsDownloadWhileMainThreadTasksRun)
{
    DragFolder files;
    const uint64_t messageId = 0x4242;
    const uint32_t task = TKD::DLTasks::add(messageId, 2);
    ASSERT_NE(task, 0u);
    {
        FileDataObject data(files.cache(), "photo.png", task, files.drops("2"));
        data.stream().pollInterval = std::chrono::milliseconds(5);
        // The download ends in a later main-thread task.
        QTimer::singleShot(30, [&] { TKD::DLTasks::finish(messageId, 2, true); });
        // Blocks until the task ends. The timer belongs to this same thread, so it fires only
        // because the wait runs the event loop between polls.
        const std::string offered = data.prepare();
        EXPECT_EQ(offered, files.drops("2") + "/photo.png");
        EXPECT_EQ(readAll(offered), "attachment bytes");
    }
    EXPECT_EQ(TKD::DLTasks::state(task), -1) << "the task goes with the data";
}

TEST(DragOut, AFailedOrEndlessDownloadOffersNothing)
{
    DragFolder files;
    TestSupport::LogCapture log;
    const uint32_t failing = TKD::DLTasks::add(7, 0);
    FileDataObject failed(files.cache(), "a.bin", failing, files.drops("3"));
    failed.stream().pollInterval = std::chrono::milliseconds(5);
    QTimer::singleShot(10, [] { TKD::DLTasks::finish(7, 0, false); });
    EXPECT_TRUE(failed.prepare().empty());
    EXPECT_TRUE(failed.urls().isEmpty());
    // Both prepare() and urls() asked for the file, yet the failure is written once.
    EXPECT_EQ(log.count("DL task " + std::to_string(failing) + " failed"), 1u);

    FileDataObject endless(files.cache(), "b.bin", TKD::DLTasks::add(8, 0), files.drops("4"));
    endless.stream().pollInterval = std::chrono::milliseconds(5);
    // Nothing finishes this task, so the wait ends by this limit alone, after about four polls.
    endless.stream().waitLimit = std::chrono::milliseconds(20);
    EXPECT_TRUE(endless.prepare().empty());

    // Task 0 means there is no download to wait for; the failure comes from opening the file.
    FileDataObject missing(files.cache() + ".gone", "c.bin", 0, files.drops("5"));
    EXPECT_TRUE(missing.prepare().empty());
    EXPECT_EQ(log.countContaining("Fail open drag file ["), 1u);
}

TEST(DragOut, TheDragImageIsOpaqueOverWhite)
{
    DNDService service("/nonexistent");
    // Each channel is blended over white and the bytes come out as blue, green, red, alpha. Black
    // at alpha 128 gives 255 - 128 = 127, the opaque pixel only changes byte order, and alpha 0
    // gives plain white.
    const uint8_t rgba[] = {0, 0, 0, 128, 10, 20, 30, 255, 10, 20, 30, 0};
    service.setDragImage(rgba, 3, 1);
    const QImage& image = service.dragImage();
    ASSERT_EQ(image.width(), 3);
    const auto* px = reinterpret_cast<const uint8_t*>(image.constScanLine(0));
    const std::vector<uint8_t> bytes(px, px + 12);
    EXPECT_EQ(bytes, (std::vector<uint8_t>{127, 127, 127, 255, 30, 20, 10, 255, 255, 255, 255, 255}));
}

TEST(DragOut, TheDataAndItsStreamLogTheirLivesAndTheStreamReadsTheFileOnceReady)
{
    DragFolder files;
    // Capturing starts before the data is built, because the constructors' lines are counted too.
    TestSupport::LogCapture log;
    {
        FileDataObject data(files.cache(), "notes.txt", 0, files.drops("6"));
        EXPECT_EQ(log.countContaining("FileDataObject[0x"), 1u);
        EXPECT_EQ(log.countContaining("]::FileDataObject()"), 1u);
        EXPECT_EQ(log.countContaining("]::FileDragStream()"), 1u);
        FileDragStream& stream = data.stream();
        ASSERT_TRUE(stream.prepare());
        EXPECT_EQ(stream.size(), std::string("attachment bytes").size());
        // The zeroed buffer ends the string after the 10 + 6 bytes read.
        char buffer[32] = {};
        EXPECT_EQ(stream.read(buffer, 10), 10);
        EXPECT_EQ(stream.read(buffer + 10, sizeof buffer - 10), 6) << "fewer at the end";
        EXPECT_EQ(std::string(buffer), "attachment bytes");
        EXPECT_EQ(stream.read(buffer, 4), 0);
    }
    EXPECT_EQ(log.countContaining("]::~FileDataObject() with 1 entries"), 1u);
    EXPECT_EQ(log.countContaining("]::~FileDragStream()"), 1u);

    // A file that does not open fails every use, logged once.
    FileDragStream gone(files.cache() + ".gone", 0);
    EXPECT_FALSE(gone.prepare());
    char byte = 0;
    // An unopened file answers -1, which keeps it apart from the 0 at the end of a file.
    EXPECT_EQ(gone.read(&byte, 1), -1);
    EXPECT_EQ(log.countContaining("Fail open drag file [" + files.cache() + ".gone]"), 1u);
}
