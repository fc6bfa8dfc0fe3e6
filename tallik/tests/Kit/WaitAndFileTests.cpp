/*
 * Checks the veil laid over a child while something is awaited, and a tile that shows a file's
 * name and size. The veil tests ask the built widgets for colour, alpha and the centred spinner.
 * The tile test first writes real files to a temporary directory; the tile reads the size later,
 * so its text is compared once before and once after turn().
 */
#include "KitFixture.h"
#include "Tallik/Widgets/Overlay/Barrier.h"
#include "Tallik/Widgets/Media/FileWidget.h"
#include "Tallik/Widgets/Overlay/ProgressOverlay.h"
#include "Tallik/Widgets/Overlay/Veil.h"
#include "Tallik/Widgets/Progress/WaitIndicator.h"

#include <QFile>

#include "TestSupport/TempDir.h"

using namespace Tallik::Widgets;

namespace {

class WaitAndFileTest : public Kit::KitFixture {};

TEST_F(WaitAndFileTest, ABusyOverlayVeilsTheChildAndTakesItsClicks)
{
    QWidget* child = Kit::box(200, 100, "child");
    EXPECT_EQ(ProgressOverlay::optimized(ctx(), child, false), child) << "not busy: the very child";

    auto* busy = ProgressOverlay::optimized(ctx(), child, true);
    // setParent() hides a widget and moves it to the parent's origin, so the geometry and show()
    // have to come after it.
    busy->setParent(root());
    busy->setGeometry(50, 50, 200, 100);
    busy->show();
    auto* veil = dynamic_cast<Veil*>(busy);
    ASSERT_NE(veil, nullptr);
    EXPECT_EQ(veil->color().rgb(), QColor(Qt::white).rgb());
    // 0.65 * 255 is 165.75, so the expected alpha is 166.
    EXPECT_EQ(veil->color().alpha(), qRound(0.65 * 255));
    EXPECT_EQ(veil->centred()->size(), QSize(100, 100));
    // The point is only 10 px into the overlay, left of the centred 100 x 100 spinner that starts
    // 50 px in, so the veil itself has to be hit.
    EXPECT_EQ(hit({60, 60})->objectName(), "veil") << "the veil is over the child";
    EXPECT_EQ(veil->centred()->geometry().center(), QRect(0, 0, 200, 100).center());
}

TEST_F(WaitAndFileTest, AWaitVeilWithoutASizeHasNoSpinnerAndTheDefaultAlpha)
{
    std::unique_ptr<QWidget> bare(WaitIndicator::overlay(ctx(), 0));
    auto* veil = dynamic_cast<Veil*>(bare.get());
    ASSERT_NE(veil, nullptr);
    EXPECT_EQ(veil->centred(), nullptr);
    EXPECT_EQ(veil->color().alpha(), 144);
    std::unique_ptr<QWidget> withSpinner(WaitIndicator::overlay(ctx(), 24, 200, Kit::box(10, 10)));
    EXPECT_EQ(dynamic_cast<Veil*>(withSpinner.get())->centred()->size(), QSize(24, 24));
}

TEST_F(WaitAndFileTest, TheFileTileShowsTheSizeOnceReadAndASubtitleWithoutReading)
{
    TestSupport::TempDir dir;
    const QString path = QString::fromStdString(dir.file("report.pdf"));
    {
        // The block closes the file, so all 1536 bytes are written before a tile reads it: 1536 /
        // 1024 gives 1.5 Kb.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(1536, 'x'));
    }
    const QString empty = QString::fromStdString(dir.file("empty.txt"));
    QFile(empty).open(QIODevice::WriteOnly);

    struct Case {
        const char* what;
        QString path;
        std::optional<QString> subTitle;
        QString before, after;
    } cases[] = {
        {"a file", path, std::nullopt, "", "1.5 Kb"},
        {"zero bytes", empty, std::nullopt, "", ""},
        {"not readable", "/no/such/file.doc", std::nullopt, "", ""},
        {"a subtitle, no path needed", "Contract", QString("sign document"), "sign document", "sign document"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FileWidget tile(ctx(), c.path, c.subTitle);
        EXPECT_EQ(tile.size(), QSize(150, 115));
        EXPECT_EQ(tile.secondText(), c.before);
        turn();
        EXPECT_EQ(tile.secondText(), c.after);
    }
    FileWidget tile(ctx(), path);
    turn();
    EXPECT_EQ(tile.nameText(), "report.pdf");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::Append));
        // 1536 + 1048576 bytes are 1050112, a little over one Mb, shown as 1.0 Mb.
        f.write(QByteArray(1024 * 1024, 'x'));
    }
    tile.setPath(path); // the owner rebuilds it: read again
    turn();
    EXPECT_EQ(tile.secondText(), "1.0 Mb");
}

} // namespace
