// The message page's audio waves: the blobs' point lists, the bars, the smooth closed curve, and
// the message's text size.
#include "TKL/Ivr/IvrResponse.h"
#include "Tallik/VisualIvr/AudioWaves.h"
#include "Tallik/VisualIvr/SmoothCurve.h"
#include "Tallik/VisualIvr/VisualIvrPlayMessage.h"
#include "UiSupport/UiFixture.h"

#include <QApplication>
#include <QLabel>

#include <cmath>
#include <numbers>

using namespace Tallik::VisualIvr;

namespace {

class Waves : public UiSupport::UiFixture {};

} // namespace

TEST_F(Waves, TheShapesMorphOnTheEaseInOutCurve)
{
    // The cubic through (0.42, 0) and (0.58, 1): slow at both ends, symmetric about the middle.
    EXPECT_DOUBLE_EQ(AudioWaves::ease(0), 0);
    EXPECT_NEAR(AudioWaves::ease(0.1), 0.01972, 1e-3);
    EXPECT_NEAR(AudioWaves::ease(0.25), 0.12916, 1e-3);
    EXPECT_NEAR(AudioWaves::ease(0.5), 0.5, 1e-3);
    EXPECT_NEAR(AudioWaves::ease(0.75), 1 - 0.12916, 1e-3);
    EXPECT_DOUBLE_EQ(AudioWaves::ease(1), 1);
}

TEST_F(Waves, PointListsStayInTheirBoxesAndBarsBelowTwenty)
{
    AudioWaves waves(ctx());
    for (double r : {0.0, 0.999999}) {
        waves.setRandom([r] { return r; });
        const auto bg = waves.backgroundPoints(600);
        const auto fg = waves.foregroundPoints(600);
        ASSERT_EQ(bg.size(), 10u);
        ASSERT_EQ(fg.size(), 14u);
        for (const QPointF& p : bg) {
            EXPECT_GE(p.x(), 0);
            EXPECT_LE(p.x(), 600);
            EXPECT_GE(p.y(), 0);
            EXPECT_LE(p.y(), 120);
        }
        for (const QPointF& p : fg) {
            EXPECT_GE(p.y(), 6);
            EXPECT_LE(p.y(), 114);
        }
        EXPECT_EQ(bg[0].y(), 60);
        EXPECT_EQ(bg[4].y(), 60);
        EXPECT_EQ(fg[0].y(), 60);
        EXPECT_EQ(fg[6].y(), 60);
    }
    waves.setRandom([] { return 0.999999; });
    waves.resize(400, AudioWaves::kHeight);
    waves.show();
    clock().advance(20);
    EXPECT_EQ(waves.cycles(), 1) << "the first frame starts the first cycle";
    ASSERT_EQ(waves.bars().size(), 100u);
    for (double h : waves.bars()) EXPECT_LT(h, 20);
    clock().advance(AudioWaves::kCycleMs + 20);
    EXPECT_EQ(waves.cycles(), 2) << "a completed run starts the next";
    UiFixture::grab(waves, "visual-ivr-audio-waves");
    waves.hide();
    clock().advance(3 * AudioWaves::kCycleMs);
    EXPECT_EQ(waves.cycles(), 2) << "nothing runs while hidden";
}

TEST_F(Waves, TheCurveThroughADecagonFollowsItsCircle)
{
    const double pi = std::numbers::pi;
    std::vector<QPointF> corners;
    for (int i = 0; i < 10; ++i) corners.emplace_back(std::cos(2 * pi * i / 10) * 100, std::sin(2 * pi * i / 10) * 100);
    const double k = SmoothCurve::circleFactor();
    EXPECT_NEAR(k, 0.3416952, 1e-6);
    const auto points = SmoothCurve::smoothPoints(corners, k);
    const double chord = 2 * 100 * std::sin(pi / 10);
    for (size_t i = 0; i < points.size(); ++i) {
        const QPointF c = SmoothPoint::_smooth(points[i].point, points[i].outAngle, points[i].outLength);
        const QPointF d = c - corners[i];
        // On the tangent (perpendicular to the radius) and 0.3417 chords away.
        EXPECT_NEAR(d.x() * corners[i].x() + d.y() * corners[i].y(), 0, 1e-6);
        EXPECT_NEAR(std::hypot(d.x(), d.y()) / chord, k, 1e-6);
    }
    const QPainterPath path = SmoothCurve::smoothCurve(corners, k);
    for (double t = 0; t < 1; t += 0.05) {
        const QPointF p = path.pointAtPercent(t);
        EXPECT_NEAR(std::hypot(p.x(), p.y()), 100, 1.0);
    }
}

TEST_F(Waves, TheMessageUsesTheLargeSizeUpToTwentyFourCharacters)
{
    EXPECT_EQ(VisualIvrPlayMessage::textSize(QString(24, 'x')), 36);
    EXPECT_EQ(VisualIvrPlayMessage::textSize(QString(25, 'x')), 20);
    TKL::Ivr::IvrResponse say = TKL::Ivr::IvrResponse::empty();
    say.type = "say";
    say.message = TKL::Ivr::IvrPrompt{"url_record", "", "", "", "https://a.test/x.mp3"};
    EXPECT_EQ(VisualIvrPlayMessage::messageText(say), "") << "a recorded prompt shows no text";
    say.message = TKL::Ivr::IvrPrompt{"text", "", "Connecting you", "", ""};
    VisualIvrPlayMessage page(ctx(), say);
    onWhite(page);
    page.resize(420, 400);
    EXPECT_EQ(page.label()->text(), "Connecting you");
    EXPECT_EQ(page.label()->font().pixelSize(), 36);
    UiFixture::grab(page, "visual-ivr-message");
}

TEST_F(Waves, TheBackButtonFollowsTheMessageAndALongMessageStandsAtLineHeightOnePointSix)
{
    TKL::Ivr::IvrResponse say = TKL::Ivr::IvrResponse::empty();
    say.type = "say";
    say.message = TKL::Ivr::IvrPrompt{"text", "", "Connecting you", "", ""};
    VisualIvrPlayMessage page(ctx(), say);
    onWhite(page);
    page.resize(420, 600);
    page.show();
    QApplication::processEvents();
    QWidget* back = page.findChild<QWidget*>("ivr.back");
    ASSERT_NE(back, nullptr);
    QLabel* text = page.label();
    // Waves (120), 20, the text, 16, then the back button: not pushed to the page's bottom.
    EXPECT_NEAR(back->y(), 120 + 20 + text->heightForWidth(text->width()) + 16, 1);
    EXPECT_LT(back->geometry().bottom(), page.height() - 100);

    const QString longText = "Please hold the line while we connect you to the next free agent";
    say.message = TKL::Ivr::IvrPrompt{"text", "", longText, "", ""};
    page.setResponse(say);
    QApplication::processEvents();
    EXPECT_EQ(text->font().pixelSize(), VisualIvrPlayMessage::kSmallSize);
    QLabel plain(longText);
    plain.setFont(text->font());
    plain.setWordWrap(true);
    const int w = text->width();
    const int lines = plain.heightForWidth(w) / QFontMetrics(plain.font()).lineSpacing();
    ASSERT_GE(lines, 2) << "the text wraps at this width";
    EXPECT_GE(text->heightForWidth(w), int(1.5 * plain.heightForWidth(w))) << "line height 1.6";
    UiFixture::grab(page, "visual-ivr-message-long");
}

TEST_F(Waves, EachWaveIsClippedToItsPathOrToTheEllipseOfItsBox)
{
    const QPainterPath ellipse = PathClipperView().getClip(QSizeF(600, 120));
    EXPECT_EQ(ellipse.boundingRect(), QRectF(0, 0, 600, 120));
    EXPECT_TRUE(ellipse.contains(QPointF(300, 60)));
    EXPECT_FALSE(ellipse.contains(QPointF(4, 4))) << "an ellipse, not the box";
    ASSERT_GT(ellipse.elementCount(), 1);
    EXPECT_EQ(QPointF(ellipse.elementAt(0)), QPointF(ellipse.elementAt(ellipse.elementCount() - 1))) << "closed";
    QPainterPath held;
    held.addRect(10, 20, 30, 40);
    EXPECT_EQ(PathClipperView(held).getClip(QSizeF(600, 120)), held);

    AudioWaves waves(ctx());
    waves.setRandom([] { return 0.5; });
    waves.resize(400, AudioWaves::kHeight);
    EXPECT_FALSE(waves.backgroundClip().hasPath()) << "no point lists before the first cycle";
    EXPECT_FALSE(waves.foregroundClip().hasPath());
    UiFixture::grab(waves, "visual-ivr-audio-waves-before");
    waves.show();
    clock().advance(20);
    ASSERT_EQ(waves.cycles(), 1);
    ASSERT_TRUE(waves.foregroundClip().hasPath());
    const QPainterPath fg = waves.foregroundClip().getClip(QSizeF(400, AudioWaves::kHeight));
    EXPECT_EQ(fg, SmoothCurve::smoothCurve(waves.foregroundNow(), SmoothCurve::circleFactor()));
    EXPECT_TRUE(waves.backgroundClip().hasPath());
    waves.hide();
}

TEST_F(Waves, AHiddenPictureShownAgainGoesOnFromWhereItStood)
{
    AudioWaves waves(ctx());
    waves.setRandom([n = 0]() mutable { return (n++ % 7) / 7.0; });
    waves.resize(400, AudioWaves::kHeight);
    waves.show();
    clock().advance(20);
    ASSERT_EQ(waves.cycles(), 1);
    clock().advance(500);
    const double before = waves.t();
    ASSERT_GT(before, 0.4);
    const auto shape = waves.foregroundNow();
    waves.hide();
    clock().advance(3 * AudioWaves::kCycleMs);
    waves.show();
    clock().advance(20);
    EXPECT_EQ(waves.cycles(), 1) << "the cycle the hide stopped goes on";
    EXPECT_GE(waves.t(), before) << "the shapes do not jump back to the cycle's start";
    EXPECT_LT(waves.t(), before + 0.05);
    const auto now = waves.foregroundNow();
    ASSERT_EQ(now.size(), shape.size());
    for (size_t i = 0; i < now.size(); ++i) EXPECT_NEAR(now[i].y(), shape[i].y(), 3) << i;
    clock().advance(AudioWaves::kCycleMs);
    EXPECT_EQ(waves.cycles(), 2) << "and ends on time";
    UiFixture::grab(waves, "visual-ivr-audio-waves-resumed");
    waves.hide();
}
