// The picture avatar: where its picture comes from (https, a file picked in this window, else the
// default picture), the ring, the status dot's rules, and the safe decoding of local files.
#include "AvatarFixture.h"
#include "TKD/Zaz/ZazContact.h"
#include "Tallik/Utils/ImagePicker.h"
#include "Tallik/Widgets/Avatars/Avatar.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Avatars/PictureSources.h"
#include "Tallik/Widgets/Badges/StatusDot.h"

#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QUrl>

namespace KitColors = Tallik::Widgets::KitColors;
using Tallik::Widgets::Avatar;
using Tallik::Widgets::AvatarType;
using Tallik::Widgets::PictureSources;
using Tallik::Widgets::StatusDot;
using TKD::Zaz::ZazContact;

namespace {

// Adds to the shared fixture a temporary folder with real picture files, and short ways to reach
// an avatar's parts by object name.
class PictureAvatar : public AvatarFixture {
protected:
    // A solid picture file in the temporary folder.
    QString picture(const QString& name, QSize size, QColor colour)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = dir.filePath(name);
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot be
        // used in a function that returns a QString.
        EXPECT_TRUE(image.save(path));
        return path;
    }
    static QString fileUrl(const QString& path) { return QUrl::fromLocalFile(path).toString(); }
    // Gives null when the avatar has no such part, and several tests use that to prove a part is
    // absent.
    static QWidget* part(QWidget* avatar, const char* name) { return avatar->findChild<QWidget*>(name); }
    // dynamic_cast passes null through, so an avatar without a dot gives null here too.
    static StatusDot* dotIn(QWidget* avatar) { return dynamic_cast<StatusDot*>(part(avatar, "statusDot")); }

    // The folder and the pictures in it are removed when the fixture object of the test is
    // destroyed.
    QTemporaryDir dir;
};

// A BMP header that declares width x height at 32 bits and carries no pixels.
QByteArray bmpHeader(int32_t width, int32_t height)
{
    // 54 bytes are the 14 of the file header and the 40 of the info header. All start as zero, so
    // only the fields that matter are set below.
    QByteArray b(54, '\0');
    auto put32 = [&](int at, uint32_t v) {
        // Writes the lowest byte first, as the format wants, whatever the byte order of the
        // machine: 30000 is 0x7530 and becomes 30 75 00 00.
        for (int i = 0; i < 4; ++i) b[at + i] = char((v >> (8 * i)) & 0xFF);
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, 54);
    // The pixels are said to start at byte 54, which is just where the data ends.
    put32(10, 54);
    put32(14, 40);
    put32(18, uint32_t(width));
    put32(22, uint32_t(height));
    b[26] = 1;
    // The depth is a 16-bit field; its low byte is set here and its high byte is already zero.
    b[28] = 32;
    return b;
}

} // namespace

TEST_F(PictureAvatar, NetworkAddressesMustBeHttpsWithAHost)
{
    // The scheme is compared without regard to case. An address that lacks a host or a scheme is
    // refused, as is plain http.
    struct Case {
        const char* url;
        bool network;
    } cases[] = {{"https://cdn.example/a.png", true},
                 {"HTTPS://cdn.example/a", true},
                 {"http://cdn.example/a", false},
                 {"file:///etc/passwd", false},
                 {"https://", false},
                 {"javascript:alert(1)", false},
                 {"//cdn.example/a.png", false},
                 {"", false},
                 {"ftp://cdn.example/a", false}};
    for (const Case& c : cases) EXPECT_EQ(PictureSources::isNetworkAddress(c.url), c.network) << c.url;
}

TEST_F(PictureAvatar, FileAddressShowsOnlyAFilePickedInThisWindow)
{
    const QString red = picture("red.png", {64, 64}, Qt::red);
    // The same colour and size as the first file. When it does not show as red, the reason can
    // only be that it was never picked.
    const QString other = picture("other.png", {64, 64}, Qt::red);
    PictureSources::of(ctx()).remember(red);
    auto shown = [&](const QString& url) {
        Tallik::Widgets::AvatarOptions o;
        o.url = url;
        Avatar avatar(ctx(), 40, 40, o);
        // Samples the centre of the avatar, which is red only if the file's own picture was drawn.
        return near(shot(&avatar).pixel(20, 20), 0xFFFF0000, 8);
    };
    EXPECT_TRUE(shown(fileUrl(red)));
    EXPECT_TRUE(shown(fileUrl(dir.path() + "/./red.png"))); // the same file by another spelling
    EXPECT_FALSE(shown(fileUrl(other)));                    // never picked: the default picture
    EXPECT_FALSE(shown("file:///etc/hostname"));
    EXPECT_FALSE(shown("file://%zz"));
    // Another window knows nothing of this window's picks.
    auto second = std::make_unique<TKD::UiContext>(2, TKD::UiContext::processResolver(),
                                                   std::make_unique<TKD::ManualScheduler>());
    EXPECT_FALSE(PictureSources::of(*second).pickedFileOf(fileUrl(red)).has_value());
    // The answer is the canonical path, so the expected value has to be made canonical too: the
    // temporary folder may itself be reached through a link.
    EXPECT_EQ(PictureSources::of(ctx()).pickedFileOf(fileUrl(red)), QFileInfo(red).canonicalFilePath());
}

TEST_F(PictureAvatar, PickRemembersTheChosenFile)
{
    const QString path = picture("chosen.png", {8, 8}, Qt::blue);
    ctx().single<Tallik::Utils::ImagePicker>().picker = [&](auto done) { done(path); };
    std::optional<QString> got;
    PictureSources::pick(ctx(), [&](std::optional<QString> p) { got = p; });
    EXPECT_EQ(got, path);
    EXPECT_TRUE(PictureSources::of(ctx()).isPicked(path));
    // A cancelled choice still calls back, with an empty value, and this overwrites the path left
    // in `got` by the first pick.
    ctx().single<Tallik::Utils::ImagePicker>().picker = [&](auto done) { done(std::nullopt); };
    PictureSources::pick(ctx(), [&](std::optional<QString> p) { got = p; });
    EXPECT_FALSE(got.has_value());
}

TEST_F(PictureAvatar, LocalDecodeIsScaledAndRefusesOversizedPictures)
{
    const QString big = picture("big.png", {1200, 900}, Qt::green);
    const QImage small = PictureSources::decodeFile(big, {40, 40}, 2);
    // 40 x 40 at scale 2 needs 80 x 80 pixels covered. The shorter side, 900, goes to 80 and the
    // width follows: 1200 * 80 / 900 = 106.7, rounded to 107.
    EXPECT_EQ(small.height(), 80); // covers 80 x 80 pixels
    EXPECT_EQ(small.width(), 107);
    const QString huge = dir.filePath("huge.bmp");
    {
        // The inner block closes the file at its end, so that the header is on disk before it is
        // decoded.
        QFile f(huge);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // 30000 x 30000 pixels of 4 bytes would take 3.6 GB, declared by a file of 54 bytes. The
        // decoder has to refuse it by its declared size or its missing pixels.
        f.write(bmpHeader(30000, 30000));
    }
    EXPECT_TRUE(PictureSources::decodeFile(huge, {40, 40}, 1).isNull());
    EXPECT_TRUE(PictureSources::decodeFile(dir.path(), {40, 40}, 1).isNull()); // a folder
    EXPECT_TRUE(PictureSources::decodeFile(dir.filePath("missing.png"), {40, 40}, 1).isNull());
    // Remembered as picked, so that the address gets past that rule and it is the decoding that
    // fails.
    PictureSources::of(ctx()).remember(huge);
    Tallik::Widgets::AvatarOptions o;
    o.url = fileUrl(huge);
    o.initials = "AB";
    Avatar avatar(ctx(), 40, 40, o);
    const QImage image = shot(&avatar); // the default picture in its place
    // The top centre of the tile is opaque, so something was drawn although the file gave no
    // picture.
    EXPECT_EQ(qAlpha(image.pixel(20, 2)), 255);
}

TEST_F(PictureAvatar, AddressesGoToTheRightSource)
{
    struct Case {
        const char* url;
        const char* part;
    } cases[] = {{"https://cdn.example/a.png", "avatarPicture"},
                 {"http://cdn.example/a.png", "avatarBox"},
                 {"", "avatarBox"},
                 {"file:///nowhere.png", "avatarBox"}};
    // An address that is not shown gets the default box, yet pictureAddress() still returns it
    // just as it was given.
    for (const Case& c : cases) {
        Tallik::Widgets::AvatarOptions o;
        o.url = c.url;
        Avatar avatar(ctx(), 40, 40, o);
        EXPECT_NE(part(&avatar, c.part), nullptr) << c.url;
        EXPECT_EQ(avatar.pictureAddress(), c.url);
    }
}

TEST_F(PictureAvatar, RingWidthByWidthTallikAndNoBorder)
{
    users[5] = FakeUser{1, "Ann", "", 1};
    auto user = userOf(5);
    struct Case {
        double width;
        std::optional<bool> tallik;
        bool withUser;
        bool noBorder;
        double ring;
    } cases[] = {
        {16, true, false, false, 1},         {19, true, false, false, 1}, {20, true, false, false, 2},
        {40, true, false, true, 0},          {40, false, true, false, 0}, {40, std::nullopt, true, false, 2},
        {40, std::nullopt, false, false, 0},
    };
    for (const Case& c : cases) {
        Tallik::Widgets::AvatarOptions o;
        o.tallik = c.tallik;
        o.noBorder = c.noBorder;
        if (c.withUser) o.userObject = user;
        Avatar avatar(ctx(), 40, c.width, o);
        EXPECT_EQ(avatar.ringWidth(), c.ring) << c.width << " " << c.noBorder;
        // With a width of 0 the ring widget is not made at all.
        EXPECT_EQ(part(&avatar, "avatarRing") != nullptr, c.ring > 0);
    }
    Tallik::Widgets::AvatarOptions o;
    o.tallik = true;
    Avatar ringed(ctx(), 40, 40, o);
    // The middle of the left edge, where the 2 px ring runs and the corner rounding does not
    // reach.
    EXPECT_TRUE(near(shot(&ringed).pixel(0, 20), Avatar::kRingColor, 30));
}

TEST_F(PictureAvatar, StatusDotRules)
{
    users[5] = FakeUser{1, "Ann", "", 5};
    users[6] = FakeUser{0, "Bob", "", 1}; // presence not known
    auto contactOf = [&](uint64_t uid, uint32_t flags) {
        ZazContact::SyntheticFields f;
        f.userId = uid;
        f.flags = flags;
        f.displayName = "Cy Dee";
        return ZazContact::synthetic(ctx(), f);
    };
    // Takes the options by value, so switching the status on here does not alter the caller's
    // copy. It returns the dot's colour, or 0 when there is no dot.
    auto dotOf = [&](Tallik::Widgets::AvatarOptions o) {
        o.showStatus = true;
        Avatar avatar(ctx(), 40, 40, o);
        auto* dot = dotIn(&avatar);
        if (dot) {
            // The 12 px dot starts at 32 and ends at 44, 4 px past the 40 px tile, and the control
            // grows by the same 4 px.
            EXPECT_EQ(dot->geometry(), QRect(32, 32, 12, 12));
            EXPECT_EQ(avatar.size(), QSize(44, 44));
        } else {
            EXPECT_EQ(avatar.size(), QSize(40, 40));
        }
        return dot ? dot->color().rgba() : 0u;
    };
    Tallik::Widgets::AvatarOptions withUser;
    // Made straight from the handle, since this part runs before the client is started. The fake
    // below supplies the known-presence flag.
    withUser.userObject = std::make_shared<TKD::Zaz::ZazUser>(ctx(), TKDFake::Handle{&users[5]}, 5);
    TKD_FAKE_ON(tkd_zaz_user_info, [](void*) {
        tkd_zaz_UserInfo i{};
        i.flags = TKD::Zaz::ZazUser::kPresenceKnown;
        return i;
    });
    withUser.userObject->load();
    ASSERT_EQ(withUser.userObject->flags(), TKD::Zaz::ZazUser::kPresenceKnown);
    EXPECT_EQ(dotOf(withUser), 0u); // presence known, but no chat client in this window

    startClient();
    // Loaded again now that the client runs; the same user object then gets a dot, red for status
    // 5.
    withUser.userObject->load();
    EXPECT_EQ(dotOf(withUser), KitColors::red);
    Tallik::Widgets::AvatarOptions contact;
    contact.contactObject = contactOf(5, 0);
    EXPECT_EQ(dotOf(contact), KitColors::red);
    // The same user as just before, so the suggestion flag alone removes the dot.
    contact.contactObject = contactOf(5, ZazContact::kSuggestion);
    EXPECT_EQ(dotOf(contact), 0u);
    contact.contactObject = contactOf(6, 0);
    EXPECT_EQ(dotOf(contact), 0u);
    contact.contactObject = contactOf(0, 0);
    EXPECT_EQ(dotOf(contact), 0u);
    Tallik::Widgets::AvatarOptions hidden = withUser;
    hidden.showStatus = false;
    Avatar avatar(ctx(), 40, 40, hidden);
    EXPECT_EQ(dotIn(&avatar), nullptr);
}

TEST_F(PictureAvatar, UserChangeReloadsAndRebuilds)
{
    users[5] = FakeUser{1, "Ann", "", 1};
    startClient();
    std::unique_ptr<QWidget> w(Avatar::user(ctx(), 40, userOf(5), 40));
    auto* avatar = static_cast<Avatar*>(w.get());
    EXPECT_EQ(dotIn(avatar)->color().rgba(), KitColors::green);
    EXPECT_EQ(avatar->options().initials, "A");
    users[5].status = 3;
    users[5].avatar = "https://cdn.example/ann.png";
    // The user's data has already changed at this point, but the event names another handle. The
    // dot must stay green, which shows that nothing was read again.
    avatar->onUserChanged(TKDFake::Handle{&users[6]}); // not its user
    EXPECT_EQ(dotIn(avatar)->color().rgba(), KitColors::green);
    avatar->onUserChanged(TKDFake::Handle{&users[5]});
    // Widgets given to deleteLater() go only when their event is delivered. Sending those events
    // here clears any replaced parts before the dots are counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(avatar->findChildren<QWidget*>("statusDot").size(), 1);
    EXPECT_EQ(dotIn(avatar)->color().rgba(), KitColors::amber);
    EXPECT_NE(part(avatar, "avatarPicture"), nullptr);
}

TEST_F(PictureAvatar, UserChangeKeepsThePictureAndUpdatesRingAndDotInPlace)
{
    users[5] = FakeUser{1, "Ann", "https://cdn.example/ann.png", 1};
    startClient();
    std::unique_ptr<QWidget> w(Avatar::user(ctx(), 40, userOf(5), 40));
    auto* avatar = static_cast<Avatar*>(w.get());
    // Guarded pointers: each turns null if its part is deleted, so the checks below can tell a
    // kept part from one made again.
    const QPointer<QWidget> picture = part(avatar, "avatarPicture");
    const QPointer<QWidget> ring = part(avatar, "avatarRing");
    const QPointer<StatusDot> dot = dotIn(avatar);
    ASSERT_TRUE(picture && ring && dot);

    // A presence change: the picture (its download and fade) and the ring stay, the dot recolours.
    users[5].status = 3;
    avatar->onUserChanged(TKDFake::Handle{&users[5]});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(part(avatar, "avatarPicture"), picture.data());
    EXPECT_EQ(part(avatar, "avatarRing"), ring.data());
    ASSERT_EQ(dotIn(avatar), dot.data());
    // Status 1 gives green and status 3 amber; the same dot object has taken the new colour.
    EXPECT_EQ(dot->color().rgba(), KitColors::amber);
    EXPECT_EQ(avatar->size(), QSize(44, 44));
    const QImage grabbed = shot(avatar);
    save(grabbed, "avatar-presence-change");
    // (38, 38) is the centre of the dot: it starts at 32 and is 12 px wide.
    EXPECT_TRUE(near(grabbed.pixel(38, 38), KitColors::amber, 30));

    // A new picture address makes the picture again; the dot is still the same one.
    users[5].avatar = "https://cdn.example/ann-2.png";
    avatar->onUserChanged(TKDFake::Handle{&users[5]});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The old picture is really gone and not just hidden, and the count of one below shows that
    // the new one did not pile up on it.
    EXPECT_TRUE(picture.isNull());
    EXPECT_NE(part(avatar, "avatarPicture"), nullptr);
    EXPECT_EQ(avatar->findChildren<QWidget*>("avatarPicture").size(), 1);
    EXPECT_EQ(dotIn(avatar), dot.data());

    // Presence no longer known: the dot goes and the control shrinks back.
    users[5].flags = 0;
    avatar->onUserChanged(TKDFake::Handle{&users[5]});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(dotIn(avatar), nullptr);
    EXPECT_EQ(avatar->size(), QSize(40, 40));
}

TEST_F(PictureAvatar, AssistantIsTheLogoOnTheAccentNeverInitials)
{
    users[0] = FakeUser{1, "Tallik Assistant", "", 1};
    startClient();
    // The user id 0 is what sets this user apart here. Its presence is marked as known, and still
    // no dot is expected.
    auto assistant = std::make_shared<TKD::Zaz::ZazUser>(ctx(), TKDFake::Handle{&users[0]}, 0);
    std::unique_ptr<QWidget> w(Avatar::user(ctx(), 40, assistant, 40));
    EXPECT_EQ(w->objectName(), "avatarAssistant");
    EXPECT_EQ(dotIn(w.get()), nullptr);
    // Near the left edge at half height, where the background shows and not the logo in the
    // middle.
    EXPECT_TRUE(near(shot(w.get()).pixel(3, 20), KitColors::accent, 4));
}

TEST_F(PictureAvatar, FillPicksTheGroupIconOnlyForGroups)
{
    // The group and person icons differ; equal types give equal pictures.
    auto fillShot = [&](AvatarType t, const QString& name = {}) {
        std::unique_ptr<QWidget> w(Avatar::fill(ctx(), 40, t, {}, 40, 4, name));
        return shot(w.get());
    };
    EXPECT_EQ(fillShot(AvatarType::Tallik), fillShot(AvatarType::Phone));
    EXPECT_NE(fillShot(AvatarType::Group), fillShot(AvatarType::Phone));
    EXPECT_NE(fillShot(AvatarType::Group, "Ann Lee"), fillShot(AvatarType::Group));
    // With a name, the type no longer matters: the initials take the place of the icon, the one
    // thing that set a group apart.
    EXPECT_EQ(fillShot(AvatarType::Group, "Ann Lee"), fillShot(AvatarType::Phone, "Ann Lee"));
}

TEST_F(PictureAvatar, ContactAvatarIsFortyWithItsInitials)
{
    ZazContact::SyntheticFields f;
    f.userId = 12;
    f.displayName = "Cy Dee";
    std::unique_ptr<QWidget> w(Avatar::contact(ctx(), ZazContact::synthetic(ctx(), f)));
    auto* avatar = static_cast<Avatar*>(w.get());
    EXPECT_EQ(avatar->size(), QSize(40, 40));
    EXPECT_EQ(avatar->options().initials, "CD");
    // No `tallik` option is given; it follows from the contact with user id 12, and with it the 2
    // px ring for a width of 40.
    EXPECT_TRUE(avatar->isTallik());
    EXPECT_EQ(avatar->ringWidth(), 2);
}

TEST_F(PictureAvatar, FileTileIsRoundedBySixteen)
{
    const QString path = picture("blue.png", {100, 100}, Qt::blue);
    std::unique_ptr<QWidget> w(Avatar::file(ctx(), path, 64, 64));
    const QImage image = shot(w.get());
    // With a radius of 16, the middle of pixel (1, 1) is about 20.5 from the corner's centre at
    // (16, 16) and so outside. A radius of 4 would have left it filled.
    EXPECT_LT(qAlpha(image.pixel(1, 1)), 40);
    EXPECT_TRUE(near(image.pixel(32, 32), 0xFF0000FF, 4));
    // Just past the top left corner's curve, so it must be filled. A full circle of radius 32
    // would have cut this pixel off.
    EXPECT_TRUE(near(image.pixel(16, 2), 0xFF0000FF, 4));
}
