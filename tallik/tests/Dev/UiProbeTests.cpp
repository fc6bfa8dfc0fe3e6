#include "Tallik/Dev/UiProbe.h"
#include "TestSupport/TempDir.h"
#include "DevApplication.h"

#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QMouseEvent>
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

// The pointer line gives where the program's last mouse event put the pointer, not where the screen's
// pointer has run ahead to past the events still queued; out of the windows, the screen's again.
TEST_F(UiProbeQuiet, ThePointerIsWhereTheHandledMouseEventsPutIt)
{
    auto pointerLine = [this] {
        probe->writeNow();
        for (const QString& line : readAll(dir.file("window1.txt")).split('\n'))
            if (line.startsWith("pointer ")) return line.section(' ', 1, 2).toStdString();
        return std::string("none");
    };
    const auto at = [](QPoint p) { return std::to_string(p.x()) + " " + std::to_string(p.y()); };
    const QPoint moved(123, 45), wheeled(201, 67);
    QMouseEvent move(QEvent::MouseMove, QPointF(3, 4), QPointF(moved), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(label, &move);
    EXPECT_EQ(pointerLine(), at(moved)) << "a move the label does not track";
    QWheelEvent wheel(QPointF(5, 6), QPointF(wheeled), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(label, &wheel);
    EXPECT_EQ(pointerLine(), at(wheeled));
    QEvent leftLabel(QEvent::Leave);
    QApplication::sendEvent(label, &leftLabel);
    EXPECT_EQ(pointerLine(), at(wheeled)) << "still inside the window";
    QEvent left(QEvent::Leave);
    QApplication::sendEvent(&window, &left);
    EXPECT_EQ(pointerLine(), at(QCursor::pos()));
}

} // namespace
