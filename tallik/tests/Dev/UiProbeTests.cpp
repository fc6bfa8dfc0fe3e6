#include "Tallik/Dev/UiProbe.h"
#include "TestSupport/TempDir.h"
#include "DevApplication.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using Tallik::Dev::UiProbe;

namespace {

QString readAll(const std::string& path)
{
    QFile f(QString::fromStdString(path));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// A shown window with one named label, probed into a folder of the test's own.
class UiProbeQuiet : public ::testing::Test {
protected:
    void SetUp() override
    {
        DevTests::ensureApplication();
        label = new QLabel("first", &window);
        label->setObjectName("status");
        window.show();
        probe = new UiProbe(&window, QString::fromStdString(dir.file("window1.txt")));
    }

    TestSupport::TempDir dir{"tk-uiprobe"};
    QWidget window;
    QLabel* label = nullptr;
    UiProbe* probe = nullptr; // owned by the window
};

TEST_F(UiProbeQuiet, WritesNothingWhileQuietAndCatchesUpAfter)
{
    probe->writeNow();
    ASSERT_TRUE(readAll(dir.file("window1.txt")).contains("status ")) << readAll(dir.file("window1.txt")).toStdString();
    EXPECT_TRUE(readAll(dir.file("window1.txt")).contains(" first"));

    std::ofstream(dir.file("quiet")).flush();
    label->setText("second");
    probe->writeNow();
    EXPECT_TRUE(readAll(dir.file("window1.txt")).contains(" first")) << "written while quiet";

    std::filesystem::remove(dir.file("quiet"));
    probe->writeNow();
    EXPECT_TRUE(readAll(dir.file("window1.txt")).contains(" second")) << "the change is not written after the quiet";
}

} // namespace
