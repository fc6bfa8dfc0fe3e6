// Sheets of every avatar and badge form at pixel ratios 1 and 2, written to
// <build>/grabs/avatars/ for a look against the kit's colours and sizes.
#include "AvatarFixture.h"
#include "TKD/Zaz/ZazContact.h"
#include "Tallik/Widgets/Avatars/Avatar.h"
#include "Tallik/Widgets/Avatars/Avatar2.h"
#include "Tallik/Widgets/Avatars/CallAvatar.h"
#include "Tallik/Widgets/Avatars/GroupAvatar.h"
#include "Tallik/Widgets/Avatars/UserAvatar.h"
#include "Tallik/Widgets/Avatars/PictureSources.h"
#include "Tallik/Widgets/Badges/StatusDot.h"
#include "Tallik/Widgets/Badges/UnreadBadge.h"
#include "Tallik/Widgets/Avatars/UserStatus.h"

#include <QTemporaryDir>
#include <QUrl>

#include <functional>
#include <vector>

using namespace Tallik::Widgets;
using TKD::TkdAvatarInfo;

namespace {

using Gallery = AvatarFixture;

// A 56 px tile painted at offset 8 ends at 64 and leaves 12 px clear before the next cell.
constexpr int kCell = 76;

// A sheet of cells in rows of eight on white, each cell painted by its function at (8, 8).
QImage sheet(double dpr, const std::vector<std::function<void(QPainter&)>>& cells)
{
    // Rounds up, so 9 cells take (9 + 7) / 8 = 2 rows.
    const int rows = int((cells.size() + 7) / 8);
    QImage image(QSize(8 * kCell, rows * kCell) * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    for (size_t i = 0; i < cells.size(); ++i) {
        // Saved and restored around each cell, so neither the shift nor a pen or brush set by one
        // cell reaches the next.
        p.save();
        // Cell 9 is column 1 of row 1 and starts at (84, 84).
        p.translate(int(i % 8) * kCell + 8, int(i / 8) * kCell + 8);
        cells[i](p);
        p.restore();
    }
    return image;
}

// A widget drawn into the painter at its pixel ratio.
void renderWidget(QPainter& p, QWidget* w)
{
    // Renders into an image of the target's own ratio, so on the ratio 2 sheet the widget paints
    // at full sharpness instead of being enlarged.
    const double dpr = p.device()->devicePixelRatioF();
    QImage image(w->size() * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    // Leaves out the window background, so the sheet's white shows around the widget.
    w->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    p.drawImage(QPointF(0, 0), image);
}

TkdAvatarInfo info(QString initials, bool tallik, int index, int plus = 0)
{
    TkdAvatarInfo i;
    i.initials = std::move(initials);
    i.isTallik = tallik;
    i.defaultIndex = index;
    i.plus = plus;
    return i;
}

} // namespace

TEST_F(Gallery, EveryTileStatusAndBadgeAtBothRatios)
{
    // Four users that differ in status, for the dots further down.
    users[1] = FakeUser{1, "Ann Lee", "", 1};
    users[2] = FakeUser{1, "Bob", "", 3};
    users[3] = FakeUser{1, "Cy", "", 5};
    users[4] = FakeUser{1, "Di", "", 0};
    startClient();
    // Wider than high, so the sheet shows how a picture is fitted into a square tile.
    QImage photo(120, 90, QImage::Format_RGB32);
    {
        QPainter p(&photo);
        p.fillRect(photo.rect(), QColor(0x44, 0x88, 0x66));
        p.fillRect(QRect(30, 10, 60, 60), QColor(0xEE, 0xCC, 0x99));
    }
    for (double dpr : {1.0, 2.0}) {
        // The functions run later, inside sheet(). Loop variables are therefore captured by value,
        // while the photo and the fixture outlive the call and can be taken by reference.
        std::vector<std::function<void(QPainter&)>> cells;
        // Default pictures: every gradient, initials and icon.
        for (int i = 0; i < 7; ++i)
            cells.push_back([&, i](QPainter& p) {
                Avatar2::paintDefault(ctx(), p, {0, 0}, info("AL", false, i), 56, 56);
            });
        cells.push_back([&](QPainter& p) { Avatar2::paintDefault(ctx(), p, {0, 0}, info("", false, 2), 56, 56); });
        // Border kinds for a service user and another, radius 4 and 16.
        for (AvatarBorderType b : {AvatarBorderType::none, AvatarBorderType::single, AvatarBorderType::dual})
            for (bool tallik : {true, false})
                cells.push_back([&, b, tallik](QPainter& p) {
                    // A fresh style in every cell, so a border or radius set for one tile does not
                    // carry over to another.
                    Avatar2::Style s;
                    s.border = b;
                    Avatar2::paintDefault(ctx(), p, {0, 0}, info("B", tallik, 3), 56, 56, s);
                });
        cells.push_back([&](QPainter& p) {
            Avatar2::Style s;
            s.border = AvatarBorderType::dual;
            s.borderRadius = 16;
            Avatar2::paintDefault(ctx(), p, {0, 0}, info("", true, 5), 56, 56, s);
        });
        cells.push_back([&](QPainter& p) {
            Avatar2::Style s;
            s.borderRadius = 0;
            s.icon = Avatar2::kUsersIcon;
            Avatar2::paintDefault(ctx(), p, {0, 0}, info("", false, 1), 56, 56, s);
        });
        // Pictures in each border kind.
        for (AvatarBorderType b : {AvatarBorderType::none, AvatarBorderType::single, AvatarBorderType::dual})
            cells.push_back([&, b](QPainter& p) {
                Avatar2::Style s;
                s.border = b;
                Avatar2::paintPicture(p, {0, 0}, photo, true, true, 56, 56, s);
            });
        cells.push_back([&](QPainter& p) { Avatar2::paintPlus(p, {0, 0}, 12, 56, 56); });
        cells.push_back([&](QPainter& p) { Avatar2::paintPlus(p, {0, 0}, 3, 28, 28); });
        // Status dots of each colour, 12 and 24 px.
        for (uint64_t id : {1, 2, 3, 4})
            cells.push_back([&, id](QPainter& p) {
                // The user is loaded when the cell is painted, which needs the client started
                // above.
                auto u = userOf(id);
                StatusDot::paint(p, QRectF(0, 0, 12, 12), UserStatus::statusColor(ctx(), *u));
                StatusDot::paint(p, QRectF(20, 0, 24, 24), UserStatus::statusColor(ctx(), *u));
            });
        // Unread pills.
        for (int n : {0, 7, 42, 100, 101}) cells.push_back([n](QPainter& p) { UnreadBadge::paint(p, {0, 0}, n); });
        // A tile with its status dot, as the chat rows draw it.
        cells.push_back([&](QPainter& p) {
            Avatar2::Style s;
            s.border = AvatarBorderType::dual;
            Avatar2::paintDefault(ctx(), p, {0, 0}, info("AL", true, 0), 40, 40, s);
            // The dot begins at 43 + 4 - 12 = 35 and ends at 47, so it hangs 7 px over the 40 px
            // given to the tile.
            StatusDot::paint(p, QRectF(43 + 4 - 12, 43 + 4 - 12, 12, 12), UserStatus::statusColor(ctx(), *userOf(1)));
        });
        // 31 cells take four rows, so the sheet has 608 x 304 pixels at ratio 1 and 1216 x 608 at
        // ratio 2.
        const QImage image = sheet(dpr, cells);
        const std::string path = save(image, QString("tiles-dpr%1").arg(int(dpr)));
        // Loads the saved file again, which fails if it was not written or lost pixels.
        EXPECT_EQ(QImage(QString::fromStdString(path)).size(), image.size());
    }
}

TEST_F(Gallery, WidgetFormsAtBothRatios)
{
    users[1] = FakeUser{1, "Ann Lee", "", 1};
    users[5] = FakeUser{1, "Eve", "", 5};
    startClient();
    // Declared before the widgets, so the folder and the photo in it are removed only after the
    // widgets are gone.
    QTemporaryDir dir;
    QImage photo(200, 150, QImage::Format_RGB32);
    photo.fill(QColor(0x55, 0x77, 0xAA));
    {
        QPainter p(&photo);
        p.fillRect(QRect(60, 20, 80, 80), QColor(0xF0, 0xD0, 0xA0));
    }
    const QString file = dir.filePath("me.png");
    ASSERT_TRUE(photo.save(file));
    PictureSources::of(ctx()).remember(file);
    std::vector<std::unique_ptr<QWidget>> widgets;
    // Takes ownership of each widget, and the order of the calls is the order of the cells on the
    // sheet.
    auto add = [&](QWidget* w) { widgets.emplace_back(w); };
    // Grids of two, three and four members, radius 0 and 8, none and dual.
    for (int n = 2; n <= 4; ++n)
        for (auto [r, b] : {std::pair{0.0, AvatarBorderType::none}, std::pair{8.0, AvatarBorderType::dual}}) {
            std::vector<QWidget*> tiles;
            for (int i = 0; i < n; ++i) {
                Avatar2::Style s;
                s.borderRadius = 0;
                // In a grid of four the last place is a plus tile and the others are the letters
                // A, B and C. Two 27 px tiles in a side of 55 leave 1 px over.
                tiles.push_back(i == 3 ? Avatar2::buildPlusWidget(ctx(), 5, 27, 27)
                                       : Avatar2::buildDefaultWidget(ctx(), info(QString(QChar('A' + i)), false, i), 27,
                                                                     27, s));
            }
            add(Avatar2::buildGridWidget(tiles, r, b, 55, 55));
        }
    // The renderer's tile with a status control.
    {
        Avatar2::Style s;
        s.border = AvatarBorderType::dual;
        // The status control is built first and handed to the tile as its last argument.
        add(Avatar2::buildWidget(ctx(), info("EV", true, 4), 48, 48, s, UserStatus::buildIndicator(ctx(), *userOf(5))));
    }
    // Picture avatars: default, initials, ring, status, picked file, assistant, fill, file tile.
    add(new Avatar(ctx(), 48, 48));
    {
        AvatarOptions o;
        o.initials = "AL";
        o.tallik = true;
        add(new Avatar(ctx(), 48, 48, o));
    }
    add(Avatar::user(ctx(), 48, userOf(1), 48));
    add(Avatar::user(ctx(), 16, userOf(5), 16));
    {
        AvatarOptions o;
        // The options take a URL, so the plain path is turned into a file URL; the file tile
        // further down is given the path itself.
        o.url = QUrl::fromLocalFile(file).toString();
        o.userObject = userOf(5);
        o.showStatus = true;
        add(new Avatar(ctx(), 48, 48, o));
    }
    // Made by hand and not through userOf: it has id 0, a null handle and no entry in the map, and
    // load() is not called.
    add(Avatar::user(ctx(), 48, std::make_shared<TKD::Zaz::ZazUser>(ctx(), nullptr, 0), 48));
    add(Avatar::fill(ctx(), 48, AvatarType::Group, {}, 48));
    add(Avatar::fill(ctx(), 48, AvatarType::Phone, {}, 48, 24, "Ann Lee"));
    add(Avatar::file(ctx(), file, 56, 56));
    // Model avatars: a user with its dot, a group, conferences of two, five and none.
    add(new UserAvatar(ctx(), userOf(1), 48, 48, UserAvatar::Options{}));
    add(new GroupAvatar(ctx(), nullptr, 9, 48, 48));
    for (const char* names : {"*a", "abcd*", "abcde*", ""}) {
        // Each string describes one conference: a star is the own participant and a letter is
        // somebody else. "*a" has me and A, "abcd*" has me as the last of five, and the empty
        // string has nobody.
        CallAvatar::Session session;
        session.conference = true;
        session.me = 100;
        session.peer.initials = "GC";
        session.peer.isTallik = true;
        uint64_t id = 1;
        for (const char* c = names; *c; ++c, ++id) {
            CallAvatar::Participant p;
            // The star gets call id 100, equal to session.me, which marks it as the own one. The
            // others use their position: in "*a" the A has call id 2 and user id 2.
            p.callId = *c == '*' ? 100 : id;
            p.userId = id;
            p.displayName = *c == '*' ? QString("Me") : QString(QChar(*c)).toUpper();
            session.participants.push_back(p);
        }
        add(CallAvatar::build(ctx(), session, 55, 55, 8));
    }
    // The widgets are built once and rendered at both ratios, so the second sheet shows the same
    // objects painted anew at twice the pixels.
    for (double dpr : {1.0, 2.0}) {
        std::vector<std::function<void(QPainter&)>> cells;
        // Refers to elements of the vector, which is no longer changed at this point, so the
        // references hold while the sheet is painted.
        for (auto& w : widgets) cells.push_back([&w](QPainter& p) { renderWidget(p, w.get()); });
        const QImage image = sheet(dpr, cells);
        const std::string path = save(image, QString("widgets-dpr%1").arg(int(dpr)));
        EXPECT_EQ(QImage(QString::fromStdString(path)).size(), image.size());
    }
}
