/*
 * Composes an avatar from stacked child views: a rounded picture at the bottom, a ring over it and
 * a status dot on top. buildPicture picks the view by the kind of address, and the views paint
 * through closures over the free painters below. The constructor, setOptions and the change
 * callbacks all end in build, which replaces just the parts that differ. join and leave are a pair
 * around the client's user and contact lists. The static user and contact fill in the options of a
 * full Avatar, apart from the assistant tile, while file, fill and netImage return plain views.
 */
#include "Tallik/Widgets/Avatars/Avatar.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazContact.h"
#include "TKD/Zaz/ZazContactsList.h"
#include "TKD/Zaz/ZazPersona.h"
#include "TKD/Zaz/ZazUser.h"
#include "Tallik/Style/AssetStore.h"
#include "Tallik/Style/Fonts.h"
#include "Tallik/Widgets/Avatars/AvatarPaint.h"
#include "Tallik/Widgets/Avatars/AvatarPictureView.h"
#include "Tallik/Widgets/Avatars/AvatarTileView.h"
#include "Tallik/Widgets/Avatars/PictureSources.h"
#include "Tallik/Widgets/Badges/StatusDot.h"
#include "Tallik/Widgets/Layout/DropWidget.h"
#include "Tallik/Widgets/Avatars/UserStatus.h"
#include "TallikUtils/TextUtils.h"

#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace Tallik::Widgets {

using Tallik::Style::AssetStore;
using Tallik::Style::Fonts;
using TKD::Zaz::ZazClient;
using TKD::Zaz::ZazContact;
using TKD::Zaz::ZazUser;
using TKD::Zaz::ZazUsersList;

namespace {

const QString kBackground = QStringLiteral("assets/img/bg_contact.png");

QFont initialsFont(double size)
{
    QFont font = Fonts::font(Fonts::Face::Bold, size);
    font.setWeight(QFont::Bold);
    return font;
}

// The contact background in cover fit over rect.
void paintBackground(TKD::UiContext& ctx, QPainter& p, const QRectF& rect)
{
    AssetStore& store = AssetStore::of(ctx);
    QSizeF natural = store.naturalSize(kBackground);
    // Without a known size the background takes the size of rect, which gives a scale of 1 and
    // avoids dividing by zero.
    if (natural.isEmpty()) natural = rect.size();
    // The larger ratio covers both sides: a 200x100 background over 40x40 has ratios 0.2 and 0.4,
    // so it is drawn 80x40 and the overhang left and right is clipped.
    const double scale = std::max(rect.width() / natural.width(), rect.height() / natural.height());
    const QSizeF drawn = natural * scale;
    p.save();
    // Intersecting keeps a clip the caller has already set, such as the rounded shape of paintBox,
    // in force.
    p.setClipRect(rect, Qt::IntersectClip);
    store.paint(p, QRectF(rect.center() - QPointF(drawn.width() / 2, drawn.height() / 2), drawn), kBackground);
    p.restore();
}

void paintInitials(QPainter& p, const QRectF& rect, const QString& initials)
{
    p.save();
    p.setRenderHint(QPainter::TextAntialiasing);
    // The text is half as high as the shorter side: 20 px in a 40x60 rect.
    p.setFont(initialsFont(std::min(rect.width(), rect.height()) / 2));
    p.setPen(Qt::white);
    p.drawText(rect, Qt::AlignCenter, initials);
    p.restore();
}

// Paints a box's content inside its rounded, anti-aliased shape over the box colour.
void paintBox(QPainter& p, const QRectF& rect, double radius, const std::function<void(QPainter&)>& content)
{
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    // The box colour stays visible wherever the content is transparent or still fading in.
    AvatarPaint::fillRounded(p, rect, radius, QColor::fromRgba(Avatar::kBoxColor));
    AvatarPaint::clipped(p, rect, {AvatarPaint::rounded(rect, radius)}, content);
}

// A local picture decoded on first paint at the painter's pixel ratio; fallback paints when the
// file cannot be shown.
AvatarTileView* localTile(const QString& path, double height, double width, double radius,
                          std::function<void(QPainter&, const QRectF&)> fallback, bool box)
{
    struct Decoded {
        double dpr = 0;
        QImage image;
    };
    // The closure is copied into the tile and must keep its decoded image between paints, so the
    // state lives behind a shared pointer.
    auto decoded = std::make_shared<Decoded>();
    return new AvatarTileView(QSizeF(width, height), [=](QPainter& p, const QRectF& rect) {
        const double dpr = AvatarPaint::pixelRatio(p);
        // The ratio starts at 0, so the first paint decodes. It is stored before the result is
        // known, so a file that fails is not read again on each paint but when the pixel ratio
        // changes, for instance on another screen.
        if (decoded->dpr != dpr) {
            decoded->dpr = dpr;
            decoded->image = PictureSources::decodeFile(path, rect.size(), dpr);
        }
        auto content = [&](QPainter& q) {
            if (decoded->image.isNull())
                fallback(q, rect);
            else
                AvatarPaint::cover(q, decoded->image, rect, true);
        };
        if (box) {
            paintBox(p, rect, radius, content);
        } else {
            // Without a box nothing is filled behind the picture, so its transparent areas show
            // what lies under the tile.
            p.setRenderHint(QPainter::Antialiasing);
            AvatarPaint::clipped(p, rect, {AvatarPaint::rounded(rect, radius)}, content);
        }
    });
}

} // namespace

Avatar::Avatar(TKD::UiContext& ctx, double height, double width, Options options, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_width(width), m_height(height), m_options(std::move(options))
{
    setObjectName("avatar");
    setAttribute(Qt::WA_TranslucentBackground);
    join();
    build();
}

Avatar::~Avatar()
{
    leave();
}

void Avatar::setOptions(Options options)
{
    // leave works from what join recorded, not from the options, and has to run before join
    // overwrites m_contacts.
    leave();
    m_options = std::move(options);
    join();
    build();
}

// Listens to the user list for a user object and to the main persona's contact list for a contact
// object. Without a client, or without a main persona that has a contact list, the matching part
// is skipped, and m_users and m_contacts tell leave what was really joined.
void Avatar::join()
{
    ZazClient* client = ZazClient::single(m_ctx);
    if (!client) return;
    if (m_options.userObject) {
        ZazUsersList::addListener(m_ctx, this);
        m_users = true;
    }
    if (m_options.contactObject) {
        const auto main = client->mainPersona();
        if (main && main->contactsList()) {
            // The list itself is kept, so leave removes the listener from this same list even if
            // the main persona has another one by then.
            m_contacts = main->contactsList();
            m_contacts->addListener(this);
            listensToContacts = true;
        }
    }
}

// Clears each record after leaving, so a second call does nothing.
void Avatar::leave()
{
    if (m_users) ZazUsersList::delListener(m_ctx, this);
    m_users = false;
    if (m_contacts) m_contacts->delListener(this);
    m_contacts.reset();
    listensToContacts = false;
}

bool Avatar::isTallik() const
{
    // An explicit option wins even when it is false; after it a user object counts as true, and a
    // contact is asked.
    if (m_options.tallik) return *m_options.tallik;
    if (m_options.userObject) return true;
    if (m_options.contactObject) return m_options.contactObject->isTallik();
    return false;
}

QString Avatar::pictureAddress() const
{
    // An address set in the options wins over the user and the contact, even when it is empty.
    if (m_options.url) return *m_options.url;
    if (m_options.userObject) return m_options.userObject->avatarUrl();
    if (m_options.contactObject) return m_options.contactObject->avatarUrl();
    return {};
}

double Avatar::ringWidth() const
{
    if (!isTallik() || m_options.noBorder) return 0;
    return m_width >= 20 ? 2 : 1;
}

std::shared_ptr<ZazUser> Avatar::statusUser() const
{
    return m_statusUser;
}

void Avatar::paintDefault(TKD::UiContext& ctx, QPainter& p, const QRectF& rect, const QString& initials,
                          std::optional<QColor> color)
{
    paintBackground(ctx, p, rect);
    if (!initials.isEmpty()) {
        paintInitials(p, rect, initials);
        return;
    }
    // The person icon takes 1/1.7 of each side, about 23.5 px in a 40 px box.
    const QSizeF icon(rect.width() / 1.7, rect.height() / 1.7);
    AssetStore::of(ctx).paint(p, QRectF(rect.center() - QPointF(icon.width() / 2, icon.height() / 2), icon),
                              "assets/img/user.svg", color);
}

QWidget* Avatar::netImage(TKD::UiContext& ctx, double height, TKD::Nic::NICView::PlaceholderBuilder placeholder,
                          const QString& url, double width, QWidget* parent)
{
    if (!PictureSources::isNetworkAddress(url))
        return new AvatarTileView(
            QSizeF(width, height), [placeholder](QPainter& p, const QRectF& r) { placeholder(p, r, QString()); },
            parent);
    return new TKD::Nic::NICView(ctx, url, width, height, std::move(placeholder), TKD::Nic::NICView::createImageWidget,
                                 parent);
}

QWidget* Avatar::buildPicture()
{
    const QString url = pictureAddress();
    const double r = m_options.borderRadius;
    TKD::UiContext& ctx = m_ctx;
    const QString initials = m_options.initials;
    const std::optional<QColor> color = m_options.color;
    // The closure holds copies of the option values rather than this, so a picture view does not
    // depend on later changes to m_options. The context is held by reference and must outlive the
    // view.
    auto fallback = [&ctx, initials, color](QPainter& p, const QRectF& rect) {
        paintDefault(ctx, p, rect, initials, color);
    };
    if (PictureSources::isFileAddress(url)) {
        // A file address is opened only when PictureSources returns a path for it. Otherwise
        // control leaves the branch without returning and reaches the default tile at the end.
        if (const auto path = PictureSources::of(ctx).pickedFileOf(url))
            return localTile(*path, m_height, m_width, r, fallback, true);
    } else if (PictureSources::isNetworkAddress(url)) {
        auto* view = new AvatarPictureView(
            ctx, url, QSizeF(m_width, m_height),
            [r, fallback](QPainter& p, const QRectF& rect) {
                // The placeholder and the loaded picture below both go through paintBox with the
                // same radius, so the shape does not change when the picture arrives.
                paintBox(p, rect, r, [&](QPainter& q) { fallback(q, rect); });
            },
            [r](QPainter& p, const QImage& image, bool needScale, const QRectF& rect, double opacity) {
                paintBox(p, rect, r, [&](QPainter& q) { AvatarPaint::cover(q, image, rect, needScale, opacity); });
            });
        view->setObjectName("avatarPicture");
        return view;
    }
    return new AvatarTileView(QSizeF(m_width, m_height), [r, fallback](QPainter& p, const QRectF& rect) {
        paintBox(p, rect, r, [&](QPainter& q) { fallback(q, rect); });
    });
}

// Runs after each change and reuses what it can. The order matters: the picture comes first
// because its size places the dot and sizes the control, the ring is raised over the picture, and
// the dot is raised last.
void Avatar::build()
{
    // Set again below only when a dot is shown, so statusUser never returns the user of an earlier
    // build.
    m_statusUser.reset();
    if (!m_body) {
        auto* body = new QWidget(this);
        body->setAttribute(Qt::WA_TranslucentBackground);
        m_body = body;
    }
    QWidget* body = m_body;
    const PictureKey key{pictureAddress(), m_options.borderRadius, m_options.initials, m_options.color};
    // Options outside the key, such as showStatus or noBorder, leave the picture view and what it
    // has loaded untouched.
    if (!m_picture || m_pictureKey != key) {
        // A part that a handler may be running in goes on the next turn.
        if (QWidget* old = m_picture.data()) dropWidget(old);
        QWidget* picture = buildPicture();
        picture->setParent(body);
        picture->setObjectName(picture->objectName().isEmpty() ? "avatarBox" : picture->objectName());
        // A new child starts on top of its siblings; lowering it keeps a ring or dot from an
        // earlier build visible.
        picture->lower();
        picture->show();
        m_picture = picture;
        m_pictureKey = key;
    }
    const QSize tile = m_picture->size();
    const double ring = ringWidth();
    if (ring != m_ringShown || (ring > 0 && !m_ring)) {
        if (QWidget* old = m_ring.data()) dropWidget(old);
        m_ring = nullptr;
        m_ringShown = ring;
        if (ring > 0) {
            const double r = m_options.borderRadius;
            auto* over = new AvatarTileView(
                QSizeF(tile),
                [ring, r](QPainter& p, const QRectF& rect) {
                    AvatarPaint::ring(p, rect, r, ring, QColor::fromRgba(kRingColor));
                },
                body);
            over->setObjectName("avatarRing");
            over->show();
            m_ring = over;
        }
    }
    if (m_ring) m_ring->raise();
    QSize size = tile;
    std::shared_ptr<ZazUser> user;
    if (m_options.showStatus && ZazClient::single(m_ctx)) {
        user = m_options.userObject;
        const auto& contact = m_options.contactObject;
        // A contact has no presence of its own here, so its user is looked up by id in the main
        // persona's list. Suggestions and contacts with user id 0 are left out and get no dot.
        if (!user && contact && !(contact->flags() & ZazContact::kSuggestion) && contact->userId() != 0) {
            const auto main = ZazClient::single(m_ctx)->mainPersona();
            if (main && main->usersList()) user = main->usersList()->findUser(contact->userId());
        }
        // No dot is shown until the presence is known, rather than one with a guessed state.
        if (user && !(user->flags() & ZazUser::kPresenceKnown)) user.reset();
    }
    if (user) {
        m_statusUser = user;
        const QColor color = UserStatus::statusColor(m_ctx, *user);
        if (m_dot) {
            m_dot->setColor(color);
        } else {
            auto* dot = new StatusDot(color, kDot, nullptr, 1, body);
            dot->setObjectName("statusDot");
            dot->show();
            m_dot = dot;
        }
        // With a 40 px tile the dot starts at 40 + 4 - 12 = 32 and ends at 44, which is the
        // control's size set below. The tile itself stays at the top-left corner.
        m_dot->move(tile.width() + kDotOverhang - kDot, tile.height() + kDotOverhang - kDot);
        m_dot->raise();
        size = QSize(tile.width() + kDotOverhang, tile.height() + kDotOverhang);
    } else if (QWidget* old = m_dot.data()) {
        dropWidget(old);
        m_dot = nullptr;
    }
    body->setFixedSize(size);
    setFixedSize(size);
    body->show();
}

void Avatar::onUserChanged(tkd_zaz_user* user)
{
    // The list reports changes of other users too, so the handles are compared first. The object
    // is loaded before build, because build reads the picture address and the flags from it.
    if (!m_options.userObject || !user || user != m_options.userObject->handle()) return;
    m_options.userObject->load();
    build();
}

void Avatar::onContactChanged(tkd_zaz_cnt* contact)
{
    // The same filter and order as for users: reload the contact, then build from its new values.
    if (!m_options.contactObject || !contact || contact != m_options.contactObject->handle()) return;
    m_options.contactObject->loadShortInfo();
    build();
}

QWidget* Avatar::file(TKD::UiContext&, const QString& file, double height, double width, QWidget* parent)
{
    // The fallback paints nothing, so a file that cannot be decoded leaves an empty tile.
    auto* tile = localTile(
        file, height, width, kFileRadius, [](QPainter&, const QRectF&) {}, false);
    tile->setParent(parent);
    tile->setObjectName("avatarFile");
    return tile;
}

QWidget* Avatar::fill(TKD::UiContext& ctx, double height, AvatarType type, const QString& url, double width,
                      double borderRadius, const QString& userName, QWidget* parent)
{
    const QString icon = type == AvatarType::Group ? "assets/img/group.svg" : "assets/img/user.svg";
    const QString initials = userName.isEmpty() ? QString() : TallikUtils::TextUtils::extractInitials(userName);
    auto inner = [&ctx, icon, initials](QPainter& p, const QRectF& rect) {
        paintBackground(ctx, p, rect);
        if (!initials.isEmpty()) {
            paintInitials(p, rect, initials);
            return;
        }
        // 90 % of the box, fit to its width.
        AssetStore& store = AssetStore::of(ctx);
        QSizeF natural = store.naturalSize(icon);
        // A picture of unknown size counts as square, which also keeps the division below from
        // having a zero width.
        if (natural.isEmpty()) natural = QSizeF(1, 1);
        // In a box 40 px wide an icon twice as wide as high is drawn 36x18, centred.
        const double w = rect.width() * 0.9;
        const QSizeF drawn(w, w * natural.height() / natural.width());
        store.paint(p, QRectF(rect.center() - QPointF(drawn.width() / 2, drawn.height() / 2), drawn), icon,
                    QColor(Qt::white));
    };
    QWidget* w = nullptr;
    if (!url.isEmpty() && PictureSources::isNetworkAddress(url)) {
        auto* view = new AvatarPictureView(
            ctx, url, QSizeF(width, height),
            [borderRadius, inner](QPainter& p, const QRectF& rect) {
                paintBox(p, rect, borderRadius, [&](QPainter& q) { inner(q, rect); });
            },
            [borderRadius](QPainter& p, const QImage& image, bool needScale, const QRectF& rect, double opacity) {
                paintBox(p, rect, borderRadius,
                         [&](QPainter& q) { AvatarPaint::cover(q, image, rect, needScale, opacity); });
            });
        w = view;
    } else {
        w = new AvatarTileView(QSizeF(width, height), [borderRadius, inner](QPainter& p, const QRectF& rect) {
            paintBox(p, rect, borderRadius, [&](QPainter& q) { inner(q, rect); });
        });
    }
    w->setParent(parent);
    w->setObjectName("avatarFill");
    return w;
}

QWidget* Avatar::user(TKD::UiContext& ctx, double height, std::shared_ptr<ZazUser> user, double width, bool noBorder,
                      bool showStatus, QWidget* parent)
{
    // User id 0 stands for the assistant and gets a plain tile with the logo, without ring, dot or
    // listeners. A null user does not come in here; it goes on to an Avatar with the default
    // picture.
    if (user && user->userId() == 0) {
        auto* tile = new AvatarTileView(
            QSizeF(width, height),
            [&ctx](QPainter& p, const QRectF& rect) {
                AvatarPaint::fillRounded(p, rect, 4, QColor::fromRgba(kAssistantColor));
                const QSizeF logo(rect.width() / 1.5, rect.height() / 1.5);
                AssetStore::of(ctx).paint(p, QRectF(rect.center() - QPointF(logo.width() / 2, logo.height() / 2), logo),
                                          "assets/img/tallik_logo.svg", QColor(Qt::white));
            },
            parent);
        tile->setObjectName("avatarAssistant");
        return tile;
    }
    Options o;
    o.color = QColor(Qt::white);
    o.showStatus = showStatus;
    o.noBorder = noBorder;
    // The initials must be read before the next line moves the user away.
    o.initials = user ? TallikUtils::TextUtils::extractInitials(user->name()) : QString();
    o.userObject = std::move(user);
    return new Avatar(ctx, height, width, std::move(o), parent);
}

QWidget* Avatar::contact(TKD::UiContext& ctx, std::shared_ptr<ZazContact> contact, QWidget* parent)
{
    Options o;
    o.color = QColor(Qt::white);
    o.showStatus = true;
    o.noBorder = false;
    o.borderRadius = 4;
    if (contact) {
        // Copied into the options, so it then takes precedence over the contact in isTallik. Both
        // reads come before the contact is moved below.
        o.tallik = contact->isTallik();
        o.initials = TallikUtils::TextUtils::extractInitials(contact->displayName());
    }
    o.contactObject = std::move(contact);
    return new Avatar(ctx, 40, 40, std::move(o), parent);
}

} // namespace Tallik::Widgets
