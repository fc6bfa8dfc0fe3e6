/*
 * Checks the profile picture control: which sources show a picture and which fall back to the
 * default, when it reloads, which delegate serves a source, and where the camera badge lies. The
 * fixture writes two equal image files but sends only one through the picker, because a local file
 * is shown only if it was picked. Tests build controls with make() and read geometry and counters
 * straight after, without running a turn. The default picture is compared pixel by pixel with one
 * painted by hand.
 */
#include "LoginFixture.h"
#include "Tallik/Login/ProfilePicture.h"
#include "Tallik/Utils/ImagePicker.h"
#include "Tallik/Style/AssetStore.h"
#include "Tallik/Widgets/Avatars/PictureSources.h"
#include "Tallik/Widgets/Theme/KitColors.h"

#include <QPainter>
#include <QTemporaryDir>

using namespace Tallik::Login;
using Shown = ProfilePicture::Shown;

namespace {

class Picture : public Login::LoginFixture {
protected:
    void SetUp() override
    {
        LoginFixture::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on both
        // files being there.
        ASSERT_TRUE(dir.isValid());
        QImage image(300, 200, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        picked = dir.filePath("picked.png");
        other = dir.filePath("other.png");
        ASSERT_TRUE(image.save(picked));
        ASSERT_TRUE(image.save(other));
        // The window's picker hands out the picked file, which the picture sources remember.
        ctx().single<Tallik::Utils::ImagePicker>().picker = [this](auto done) { done(picked); };
        // The picker calls back at once, so picked is remembered when SetUp ends. The file other
        // has the same content but does not go through here.
        Tallik::Widgets::PictureSources::pick(ctx(), [](std::optional<QString>) {});
    }
    ProfilePicture* make(std::optional<QUrl> source, bool badge = true)
    {
        // The control is a child of root(), yet tests hold it in a unique_ptr. That works because
        // a deleted child leaves its parent's list, so root() does not delete it again.
        auto* p = new ProfilePicture(ctx(), badge ? ProfilePicture::getCameraBadgeBuilder(ctx(), 0.4, 0.4) : nullptr,
                                     std::move(source), root());
        p->show();
        return p;
    }

    QTemporaryDir dir;
    QString picked, other;
};

TEST_F(Picture, EachSourceShowsItsPictureOrTheDefault)
{
    // The two local files differ only in having been picked, so their rows test the memory of
    // picks and not the reading of files. The two cdn.test rows likewise differ only in their
    // scheme.
    struct Case {
        std::optional<QUrl> source;
        Shown shown;
        const char* what;
    } cases[] = {
        {std::nullopt, Shown::defaultPicture, "no source"},
        {QUrl(), Shown::defaultPicture, "empty"},
        {QUrl("meeting:12345"), Shown::defaultPicture, "meeting"},
        {QUrl::fromLocalFile(picked), Shown::file, "picked file"},
        {QUrl::fromLocalFile(other), Shown::defaultPicture, "file nobody picked here"},
        {QUrl("https://cdn.test/a.png"), Shown::network, "https"},
        {QUrl("http://cdn.test/a.png"), Shown::defaultPicture, "plain http"},
        {QUrl("a.png"), Shown::defaultPicture, "no scheme"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<ProfilePicture> p(make(c.source));
        EXPECT_EQ(p->shown(), c.shown) << c.what;
    }
}

TEST_F(Picture, AnEqualSourceDoesNotReloadADifferentOneDoes)
{
    std::unique_ptr<ProfilePicture> p(make(QUrl::fromLocalFile(picked)));
    // Later counts are taken relative to this one, so the test does not depend on how many loads
    // building the control takes.
    const int first = p->reloads();
    p->setSource(QUrl::fromLocalFile(picked));
    EXPECT_EQ(p->reloads(), first);
    p->setSource(QUrl("meeting:1"));
    EXPECT_EQ(p->reloads(), first + 1);
    EXPECT_EQ(p->shown(), Shown::defaultPicture);
    // Both the meeting address and no source show the default picture, but the source itself
    // differs, so this still counts as a reload: first + 1 becomes first + 2.
    p->setSource(std::nullopt);
    EXPECT_EQ(p->reloads(), first + 2);
}

TEST_F(Picture, EachSourceKindHasItsDelegate)
{
    struct Case {
        std::optional<QUrl> source;
        // True when the URI delegate must be the active one. An empty QUrl counts as no source,
        // while a meeting address uses the URI delegate even though it ends up showing the default
        // picture.
        bool uri;
        const char* what;
    } cases[] = {
        {std::nullopt, false, "no source"},
        {QUrl(), false, "empty"},
        {QUrl("meeting:12345"), true, "meeting"},
        {QUrl::fromLocalFile(picked), true, "file"},
        {QUrl("https://cdn.test/a.png"), true, "https"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<ProfilePicture> p(make(c.source));
        BaseStateDelegate& d = p->delegate();
        // Compares addresses, so it asks whether the active delegate is that very object and not
        // merely one with equal values.
        EXPECT_EQ(&d == &p->uriSourceStateDelegate(), c.uri) << c.what;
        EXPECT_DOUBLE_EQ(d.width(), 111.1) << c.what;
        EXPECT_EQ(d.shape(), BaseStateDelegate::Shape::rectangle) << c.what;
        EXPECT_DOUBLE_EQ(d.resolveBorderRadius(), 8) << c.what;
        EXPECT_DOUBLE_EQ(d.borderWidth(), 0) << c.what;
        EXPECT_FALSE(d.resolveBorder()) << c.what;
        EXPECT_EQ(d.alignment(), QPointF(0, -0.4)) << c.what;
        EXPECT_EQ(d.defaultPicture(), "assets/img/contact.svg") << c.what;
        EXPECT_FALSE(d.sourceTag()) << c.what;
        EXPECT_TRUE(d.hasBadgeBuilder()) << c.what;
    }
}

TEST_F(Picture, TheUriDelegateRemembersItsUriUntilDisposed)
{
    std::unique_ptr<ProfilePicture> p(make(QUrl("meeting:1")));
    // This reference is kept across setSource(), so the same delegate object must serve both the
    // meeting and the file.
    UriSourceStateDelegate& uri = p->uriSourceStateDelegate();
    EXPECT_FALSE(uri.uri()) << "a meeting is not remembered";
    p->setSource(QUrl::fromLocalFile(picked));
    ASSERT_EQ(uri.uri(), QUrl::fromLocalFile(picked));
    EXPECT_FALSE(uri.cachedImage().isNull());
    // Grabbing forces a paint, which shows that drawing the picture does not drop the cached
    // image.
    p->grab();
    EXPECT_FALSE(uri.cachedImage().isNull()) << "its own source keeps the cache";
    // Called directly while the control is still alive, to see that disposal alone forgets the
    // address.
    uri.onStateDispose();
    EXPECT_FALSE(uri.uri());
}

TEST_F(Picture, TheCameraBadgeOverhangsTheBottomRightCorner)
{
    std::unique_ptr<ProfilePicture> p(make(std::nullopt));
    ASSERT_NE(p->badge(), nullptr);
    const QRectF pic = p->pictureRect();
    const QRect badge = p->badge()->geometry();
    // 37 % of 111.1 is 41.1; at 1.4 it stands 84 px in, 14 px beyond the picture.
    EXPECT_NEAR(badge.x() - pic.x(), 84, 1);
    EXPECT_NEAR(badge.width(), 41, 1);
    // The badge is a QRect, whose right() is one less than x + width, so the edge is added up by
    // hand. The picture is a QRectF, whose right() is the true edge: 84 + 41 - 111 gives 14.
    EXPECT_NEAR(badge.x() + badge.width() - pic.right(), 14, 1);
    // The overhang is reserved on both sides to keep the picture centred: 111.1 + 14 + 14 is
    // 139.1, and the next whole number is 140. Without a badge 111.1 becomes 112.
    EXPECT_EQ(p->size(), QSize(140, 140)) << "the control holds the badge, the picture in its middle";
    EXPECT_NEAR(pic.center().x(), 70, 0.5);
    std::unique_ptr<ProfilePicture> bare(make(std::nullopt, false));
    EXPECT_EQ(bare->size(), QSize(112, 112));
    EXPECT_EQ(bare->badge(), nullptr);
}

TEST_F(Picture, TheCameraBadgeFollowsTheReadingDirection)
{
    // Set on the parent before the control exists, because a child widget takes over its parent's
    // layout direction.
    root()->setLayoutDirection(Qt::RightToLeft);
    std::unique_ptr<ProfilePicture> p(make(std::nullopt));
    QRectF pic = p->pictureRect();
    QRect badge = p->badge()->geometry();
    // Right to left the end edge is the left one: the badge overhangs the bottom-left corner.
    EXPECT_NEAR(badge.x() - pic.x(), -14, 1);
    // Only the horizontal place is mirrored; downwards the badge stands 84 px in, as it does from
    // left to right.
    EXPECT_NEAR(badge.y() - pic.y(), 84, 1);
    EXPECT_EQ(p->size(), QSize(140, 140));
    EXPECT_NEAR(pic.center().x(), 70, 0.5);
    onWhite(*p);
    grab(*p, "login_profile_picture_rtl");
    // Turning the direction back lays it out again.
    root()->setLayoutDirection(Qt::LeftToRight);
    // No turn runs between the change of direction and these reads, so the control must already be
    // laid out again when asked.
    pic = p->pictureRect();
    badge = p->badge()->geometry();
    EXPECT_NEAR(badge.x() - pic.x(), 84, 1);
    EXPECT_EQ(p->size(), QSize(140, 140));
}

TEST_F(Picture, TheDefaultPictureIsTheContactSilhouetteOnLightGrey)
{
    // The default picture: light grey, and the contact picture tinted dark at half its size.
    const QRectF box(0, 0, ProfilePicture::kSize, ProfilePicture::kSize);
    // The second image is a copy of the first, so both share size and format, which QImage's
    // comparison needs to match. A new QImage holds undefined pixels, hence the white fill of
    // both.
    QImage shown(112, 112, QImage::Format_ARGB32_Premultiplied), expected = shown;
    shown.fill(Qt::white);
    expected.fill(Qt::white);
    {
        // The inner scope ends the painter before the image is read.
        QPainter p(&shown);
        ProfilePicture::paintDefault(ctx(), p, box);
    }
    {
        QPainter p(&expected);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(Tallik::Widgets::KitColors::lightGreyFill));
        p.drawRoundedRect(box, ProfilePicture::kRadius, ProfilePicture::kRadius);
        const QSizeF icon = box.size() / 2;
        Tallik::Style::AssetStore::of(ctx()).paint(
            p, QRectF(box.center() - QPointF(icon.width() / 2, icon.height() / 2), icon), "assets/img/contact.svg",
            QColor::fromRgba(Tallik::Widgets::KitColors::darkText));
    }
    EXPECT_EQ(shown, expected);
    // A silhouette, not a tile: the corners of the picture's place keep the light grey.
    const QPoint corner = (box.center() - QPointF(ProfilePicture::kSize / 4, ProfilePicture::kSize / 4)).toPoint() + QPoint(1, 1);
    EXPECT_EQ(shown.pixel(corner), Tallik::Widgets::KitColors::lightGreyFill);
}

TEST_F(Picture, GalleryDefaultAndFile)
{
    std::unique_ptr<ProfilePicture> d(make(std::nullopt));
    onWhite(*d);
    grab(*d, "login_profile_picture_default");
    grab2x(*d, "login_profile_picture_default", Qt::white);
    // The picked image is 300 by 200, so this capture also shows how a picture that is not square
    // is fitted.
    std::unique_ptr<ProfilePicture> f(make(QUrl::fromLocalFile(picked)));
    onWhite(*f);
    grab(*f, "login_profile_picture_file");
}

} // namespace
