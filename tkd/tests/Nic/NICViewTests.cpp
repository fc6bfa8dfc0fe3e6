#include "TKD/Nic/NICView.h"

#include "NicFixture.h"
#include "TKD/Nic/NICImage.h"
#include "TestSupport/TempDir.h"

#include <QFile>
#include <QPainter>

#include <cstdlib>
#include <filesystem>

using TKD::Nic::NICView;
using TKD::Nic::NICViewState;

namespace {

class NICViewTest : public NicFixture {
protected:
    std::unique_ptr<NICView> makeView(const QString& url, double w, double h)
    {
        auto view = std::make_unique<NICView>(*ctx, url, w, h, [this](QPainter& p, const QRectF& r, const QString& t) {
            ++placeholders;
            EXPECT_TRUE(t.isEmpty());
            p.fillRect(r, Qt::gray);
        });
        view->show();
        return view;
    }
    // Paints the view once, as the toolkit would.
    static QImage paint(NICView& view) { return view.grab().toImage(); }
    void arrive(const std::string& url, const std::string& data)
    {
        Native* n = nativeOf(url);
        n->bytes = data;
        tkd_nic_Data d{};
        d.data = reinterpret_cast<const uint8_t*>(n->bytes.data());
        d.size = uint32_t(n->bytes.size());
        n->link.onData(int32_t(n->link.index), d);
        clock->advance(0);
    }

    int placeholders = 0;
};

} // namespace

TEST_F(NICViewTest, LatePictureFadesInOverThePlaceholder)
{
    auto view = makeView("late", 40, 40);
    paint(*view);
    NICViewState& state = view->state();
    EXPECT_TRUE(state.isPlaceholderShown());
    EXPECT_EQ(state.placeholderTime(), 0u);

    clock->advance(100);
    arrive("late", png(64, 64, Qt::blue));
    placeholders = 0;
    paint(*view);
    ASSERT_TRUE(state.isFading());
    EXPECT_EQ(placeholders, 1) << "the picture stacks over the placeholder";
    EXPECT_DOUBLE_EQ(state.opacity(), 0.0);
    clock->advance(160);
    EXPECT_DOUBLE_EQ(state.opacity(), 0.5);
    clock->advance(NICViewState::kFadeMs - 160);
    EXPECT_DOUBLE_EQ(state.opacity(), 1.0);
    paint(*view);
    EXPECT_FALSE(state.isFading());
    EXPECT_FALSE(state.isPlaceholderShown());
    placeholders = 0;
    const QImage shot = paint(*view);
    EXPECT_EQ(placeholders, 0);
    EXPECT_EQ(shot.pixelColor(20, 20), QColor(Qt::blue));
}

TEST_F(NICViewTest, PictureWithinFiftyMsShowsAtOnceWithoutAFade)
{
    auto view = makeView("quick", 40, 40);
    paint(*view);
    clock->advance(NICViewState::kNoFadeMs);
    arrive("quick", png(64, 64, Qt::blue));
    placeholders = 0;
    paint(*view);
    EXPECT_FALSE(view->state().isFading());
    EXPECT_FALSE(view->state().isPlaceholderShown());
    EXPECT_EQ(placeholders, 0);
}

TEST_F(NICViewTest, IdlePictureShowsAtOnceWhenAViewComesBack)
{
    bytes["u"] = png(64, 64, Qt::blue);
    auto first = makeView("u", 40, 40);
    clock->advance(0);
    first.reset();
    auto again = makeView("u", 40, 40);
    placeholders = 0;
    const QImage shot = paint(*again);
    EXPECT_EQ(placeholders, 0);
    EXPECT_FALSE(again->state().isPlaceholderShown());
    EXPECT_EQ(shot.pixelColor(5, 5), QColor(Qt::blue));
    EXPECT_EQ(fake().count("tkd_nic_create"), 1u);
}

TEST_F(NICViewTest, NewPlaceholderKeepsTheAttachmentAndANewWidthReattaches)
{
    bytes["u"] = png(1000, 1000);
    auto view = makeView("u", 40, 40);
    clock->advance(0);
    auto model = view->state().nicImage();
    view->setConfig("u", 40, 40, [](QPainter&, const QRectF&, const QString&) {});
    EXPECT_EQ(model->clientCount(), 1u);
    EXPECT_EQ(fake().count("tkd_nic_data"), 1u);
    view->setConfig("u", 200, 40, [](QPainter&, const QRectF&, const QString&) {});
    clock->advance(0);
    EXPECT_EQ(view->state().nicImage(), model);
    EXPECT_EQ(model->clientCount(), 1u);
    EXPECT_EQ(model->image().size(), QSize(200, 200));
    EXPECT_EQ(view->width(), 200);
}

TEST_F(NICViewTest, NewBuildersOfTheSameAddressAndSizeRedrawAtOnce)
{
    auto view = makeView("none", 40, 40);
    QCoreApplication::processEvents();
    ASSERT_GE(placeholders, 1) << "shown and drawn once";
    auto model = view->state().nicImage();
    int fresh = 0;
    view->setConfig("none", 40, 40, [&fresh](QPainter& p, const QRectF& r, const QString&) {
        ++fresh;
        p.fillRect(r, Qt::yellow);
    });
    QCoreApplication::processEvents();
    EXPECT_GE(fresh, 1) << "the new placeholder shows without waiting for another repaint";
    EXPECT_EQ(view->state().nicImage(), model);
    EXPECT_EQ(model->clientCount(), 1u);
    const QImage shot = paint(*view);
    if (const char* keep = std::getenv("TKD_NIC_KEEP_CONFIG_GRAB")) shot.save(QString::fromLocal8Bit(keep), "PNG");
    EXPECT_EQ(shot.pixelColor(20, 20), QColor(Qt::yellow));
}

TEST_F(NICViewTest, UndecodablePictureKeepsThePlaceholder)
{
    bytes["bad"] = "not a picture";
    auto view = makeView("bad", 40, 40);
    clock->advance(0);
    const QImage shot = paint(*view);
    EXPECT_TRUE(view->state().isPlaceholderShown());
    EXPECT_EQ(shot.pixelColor(20, 20), QColor(Qt::gray));
}

TEST_F(NICViewTest, GrabShowsTheCoverFitAQuarterOfTheOverflowAboveAsPng)
{
    // A tall picture in a square view: cover fit shows rows 25..124 of 200.
    QImage tall(100, 200, QImage::Format_RGB32);
    tall.fill(Qt::green);
    for (int y = 25; y < 125; ++y)
        for (int x = 0; x < 100; ++x) tall.setPixelColor(x, y, x < 50 ? Qt::red : Qt::blue);
    bytes["tall"] = encode(tall);
    auto view = makeView("tall", 100, 100);
    clock->advance(0);
    const QImage shot = paint(*view);

    TestSupport::TempDir dir("tkd-nic");
    ASSERT_FALSE(dir.path.empty());
    const std::string file = dir.file("nic_view.png");
    ASSERT_TRUE(shot.save(QString::fromStdString(file), "PNG"));
    if (const char* keep = std::getenv("TKD_NIC_KEEP_GRAB"))
        std::filesystem::copy_file(file, keep, std::filesystem::copy_options::overwrite_existing);
    const QImage back(QString::fromStdString(file));
    ASSERT_EQ(back.size(), QSize(100, 100));
    EXPECT_EQ(back.pixelColor(10, 0), QColor(Qt::red));
    EXPECT_EQ(back.pixelColor(90, 0), QColor(Qt::blue));
    EXPECT_EQ(back.pixelColor(10, 99), QColor(Qt::red));
    EXPECT_EQ(back.pixelColor(90, 99), QColor(Qt::blue));
}
