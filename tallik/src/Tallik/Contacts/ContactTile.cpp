/*
 * Shows one contact as a picture tile with a sliding panel, splitting the work in two: build()
 * brings the child widgets up to the contact and the scale, and place() positions them from the
 * tile's size and the animation's value. Changes of contact or size go through
 * setContactAndSize(), which runs both in that order, while a resize or the animation's callback
 * runs place() alone. Pointer enter and leave set the animation's target. When a side is infinite,
 * the first avatar waits for place(), since the real size is known only once the parent has laid
 * the tile out.
 */
#include "Tallik/Contacts/ContactTile.h"

#include "TKD/TkdUserSession.h"
#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazChatsList.h"
#include "TKD/Zaz/ZazContact.h"
#include "TKD/Zaz/ZazContactsList.h"
#include "TKD/Zaz/ZazPersona.h"
#include "TKD/Zaz/ZazState.h"
#include "TKD/Zaz/ZazUser.h"
#include "TKD/Zaz/ZazUsersList.h"
#include "Tallik/Contacts/ContactInfoPage.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Avatars/ContactAvatar.h"
#include "Tallik/Widgets/Text/FadeText.h"
#include "Tallik/Widgets/Theme/KitAnimation.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Text/LinesLabel.h"
#include "Tallik/Widgets/Controls/RoundLink.h"
#include "Tallik/Widgets/Controls/TintedIcon.h"
#include "Tallik/Widgets/Avatars/UserStatus.h"
#include "Tallik/Widgets/Badges/VerifiedInfo.h"
#include "Tallik/Widgets/Layout/DropWidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace Tallik::Contacts {

using namespace Widgets;
using Contacts::ContactInfoPage;
using TKD::Zaz::ZazContact;

namespace {

// In pixels at scale 1; multiplied by the tile's scale wherever it is used.
constexpr double kNameMargin = 10;
// The star keeps this size at every scale, so build() never has to remake it for a new one.
constexpr int kStarSize = 18;
// Room for the bio's lines when the tile's width follows its parent.
constexpr int kUnboundedWidth = 4096;

// Draws the fixed gradient, the rising one and the service user's frame over the avatar.
class Overlay : public QWidget {
public:
    Overlay(ContactTile* tile, std::function<void(QPainter&)> paint) : QWidget(tile), m_paint(std::move(paint))
    {
        // The overlay covers the whole tile, so mouse events have to pass through it to reach what
        // lies below.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        m_paint(p);
    }

private:
    std::function<void(QPainter&)> m_paint;
};

} // namespace

double ContactTile::scaleFactor(double height, std::optional<double> baseHeight)
{
    // A missing, zero or negative base gives 1, which also keeps the division below from dividing
    // by zero.
    if (!baseHeight || *baseHeight <= 0 || height <= *baseHeight) return 1;
    // The scale grows by a third of the relative growth in height: 180 over a base of 120 is half
    // as tall again, so 1 + 0.5 / 3, about 1.17.
    return 1 + (height - *baseHeight) / *baseHeight / 3;
}

double ContactTile::buttonMargin(double width, double s)
{
    // At scale 1.2 a 150 px tile gets 18. In the narrower branch the scale plays no part: 110 px
    // gives (110 - 90) / 4 = 5.
    if (width > 120) return 15 * s;
    const double g = (width - 90) / 4;
    return g < 0 ? 1 : g;
}

QString ContactTile::shortBio(const QString& bio)
{
    const QStringList lines = bio.split('\n');
    // Three lines still come back whole; updatePanel() cuts the text to two displayed lines
    // afterwards. With four, "a", "b", "c", "d" gives "a" and "b", and a blank second line leaves
    // "a" alone.
    if (lines.size() < 4) return bio;
    if (lines[1].trimmed().isEmpty()) return lines[0];
    return lines[0] + '\n' + lines[1];
}

std::vector<QString> ContactTile::buttons(const ZazContact& c)
{
    using P = ContactInfoPage::Permission;
    // Each button needs its permission in acl1, and a meeting also needs a service user. The order
    // here doesn't set the order on screen: updatePanel() goes through its own fixed list and only
    // looks the kinds up.
    std::vector<QString> out;
    if (ContactInfoPage::allows(c.acl1(), P::call)) out.emplace_back("call");
    if (ContactInfoPage::allows(c.acl1(), P::message)) out.emplace_back("message");
    if (c.isTallik() && ContactInfoPage::allows(c.acl1(), P::meeting)) out.emplace_back("meeting");
    return out;
}

ContactTile::ContactTile(TKD::UiContext& ctx, std::shared_ptr<ZazContact> contact, double height, OnTap onTap,
                         bool showBio, bool showStatus, double width, Options options, QWidget* parent)
    : QWidget(parent),
      m_ctx(ctx),
      m_contact(std::move(contact)),
      m_onTap(std::move(onTap)),
      m_showBio(showBio),
      m_showStatus(showStatus),
      m_width(width),
      m_height(height),
      m_options(options),
      m_scale(scaleFactor(height, options.baseHeight))
{
    setObjectName("contactTile");
    // The fixed sides are set before build(), which reads m_followsParent to decide whether the
    // avatar can be made yet.
    applySize();
    if (m_onTap) setCursor(Qt::PointingHandCursor);
    // The callback captures this; the tile owns the animation, so the animation does not outlive
    // the tile's members by being held elsewhere.
    m_animation = std::make_unique<KitAnimation>(ctx.scheduler(), kAnimationMs, 1.0, [this] { place(); });

    // Made before build() so that the star, name line, panel and status dot, created later, stack
    // above it; makeAvatar() lowers the avatar beneath it. The first place() must come last,
    // because it uses the overlay, the name line and the panel without null checks.
    m_overlay = new Overlay(this, [this](QPainter& p) { paintGradients(p); });
    build();
    place();
}

ContactTile::~ContactTile() = default;

void ContactTile::setContact(std::shared_ptr<ZazContact> contact)
{
    setContactAndSize(std::move(contact), m_width, m_height);
}

void ContactTile::setSize(double width, double height)
{
    // Two infinite sides compare equal, so a tile that follows its parent also returns here when
    // nothing changed.
    if (width == m_width && height == m_height) return;
    setContactAndSize(m_contact, width, height);
}

void ContactTile::setContactAndSize(std::shared_ptr<ZazContact> contact, double width, double height)
{
    // The contact is taken by value, so setSize() can pass m_contact itself without the move
    // emptying it.
    m_contact = std::move(contact);
    if (width != m_width || height != m_height) {
        m_width = width;
        m_height = height;
        // The scale has to be renewed before build(), which compares it with the scales the name
        // line and status dot were made at.
        m_scale = scaleFactor(height, m_options.baseHeight);
        applySize();
    }
    // applySize() may already have resized a visible tile and run place() through resizeEvent(),
    // with the old parts still there. The place() after build() is needed for the parts that were
    // made or changed here.
    build();
    place();
}

void ContactTile::applySize()
{
    // An infinite side is the one the parent gives.
    m_followsParent = !std::isfinite(m_width) || !std::isfinite(m_height);
    // Lifts the limits of an earlier fixed size first; otherwise a side that goes from finite to
    // infinite would stay fixed.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // The cast drops fractions, so 120.7 becomes 120, and it is made for finite values only, since
    // infinity has no int value.
    if (std::isfinite(m_width)) setFixedWidth(static_cast<int>(m_width));
    if (std::isfinite(m_height)) setFixedHeight(static_cast<int>(m_height));
}

void ContactTile::build()
{
    // A new contact keeps the tile, its animation and the pointer's hover, and its parts: the avatar
    // takes the contact, the name line its text, the star and the status dot stay while they show;
    // the panel and its buttons stay too, whatever changed, so a button hovered or held meanwhile
    // still taps. Parts that go are deleted later: a button of the panel may be handling the tap
    // that led here.
    const std::vector<QString> shownButtons = buttons(*m_contact);
    TKD::UiContext& ctx = m_ctx;
    const double width = m_width;
    const double height = m_height;
    // With both sides finite the avatar is made at the requested size at once. A tile that follows
    // its parent only refreshes an avatar it already has, at the widget's current size; the first
    // one is left to place(). The QWidget:: prefix is needed because the locals hide width() and
    // height().
    if (!m_followsParent)
        makeAvatar(width, height);
    else if (m_avatar)
        makeAvatar(QWidget::width(), QWidget::height());
    if (!(m_contact->flags() & ZazContact::kFavorite)) {
        dropWidget(m_star);
    } else if (!m_star) {
        m_star = new AssetIcon(ctx, "assets/img/star.svg", {kStarSize, kStarSize}, std::nullopt, {}, this);
        m_star->setObjectName("tileStar");
    }

    const int s16 = static_cast<int>(16 * m_scale);
    // The name's font size is fixed when the text is made, so another scale means a new name line.
    // The text and the verified icon are children of m_name and go with it, so both pointers are
    // cleared; otherwise the code below would update widgets that are on their way out.
    if (m_name && m_nameScale != m_scale) {
        dropWidget(m_name);
        m_nameText = nullptr;
        m_verify = nullptr;
    }
    if (!m_name) {
        m_name = new QWidget(this);
        m_name->setObjectName("tileName");
        auto* nameRow = new QHBoxLayout(m_name);
        nameRow->setContentsMargins(0, 0, 0, 0);
        nameRow->setSpacing(4);
        m_nameText = new FadeText(m_contact->displayName(),
                                  TextLook{static_cast<int>(14 * m_scale), QFont::DemiBold, KitColors::white});
        m_nameText->setObjectName("tileNameText");
        // The stretch gives the text all spare width, which keeps the verified icon, added after
        // it, at the right end of the line.
        nameRow->addWidget(m_nameText, 1);
        m_nameScale = m_scale;
    } else if (m_nameText->text() != m_contact->displayName()) {
        m_nameText->setText(m_contact->displayName());
    }
    // Runs after the name line is settled, because a new icon goes into the layout of the current
    // m_name.
    if (!(m_contact->flags() & ZazContact::kVerified)) {
        dropWidget(m_verify);
    } else if (!m_verify) {
        m_verify = new AssetIcon(ctx, "assets/img/verify.svg", {s16, s16});
        m_verify->setObjectName("tileVerified");
        m_name->layout()->addWidget(m_verify);
    }

    updatePanel(shownButtons);

    // Stays null unless the tile shows status, the contact is a service user with an id, and the
    // selected persona's list has a valid user for it whose presence is known. A null user removes
    // the dot below.
    std::shared_ptr<TKD::Zaz::ZazUser> user;
    if (m_showStatus && m_contact->isTallik() && m_contact->userId() != 0)
        if (auto persona = TKD::Zaz::ZazState::of(ctx).selectedPersona(); persona && persona->usersList())
            if (auto found = persona->usersList()->findUser(m_contact->userId());
                found && found->isValid() && (found->flags() & TKD::Zaz::ZazUser::kPresenceKnown))
                user = std::move(found);
    // The dot is kept only for the same user, compared by handle, at the same scale. In every
    // other case it is dropped, and the next block makes a new one if there is a user; that works
    // only because m_status is null after the drop.
    const auto* shownStatus = static_cast<UserStatus*>(m_status);
    if (!user || !shownStatus || m_statusScale != m_scale || !shownStatus->user() ||
        shownStatus->user()->handle() != user->handle())
        dropWidget(m_status);
    if (user && !m_status) {
        m_status = new UserStatus(ctx, user, nullptr, 18 * m_scale, this);
        m_status->setObjectName("tileStatus");
        m_statusScale = m_scale;
    }
    // A child made while its parent is already visible stays hidden until it is shown. The name
    // line and the panel are left out, as place() sets their visibility.
    for (QWidget* w : {m_star, m_status})
        if (w) w->show();
}

void ContactTile::updatePanel(const std::vector<QString>& shownButtons)
{
    TKD::UiContext& ctx = m_ctx;
    const double width = m_width;
    if (!m_panel) {
        m_panel = new QWidget(this);
        m_panel->setObjectName("tilePanel");
        m_panelColumn = new QVBoxLayout(m_panel);
        m_buttonRow = new QHBoxLayout;
        m_buttonRow->setSpacing(0); // the stretches alone spread the buttons
        m_panelColumn->addLayout(m_buttonRow);
    }
    // Margins, spacing and fonts are set on every call rather than when the panel is made, so a
    // kept panel follows a new scale.
    const int margin = static_cast<int>(kNameMargin * m_scale);
    // The bio keeps the name line's side margins; the button row has its own.
    m_panelColumn->setContentsMargins(0, 0, 0, margin);
    m_panelColumn->setSpacing(static_cast<int>(6 * m_scale));
    const QString bio = m_contact->bio();
    if (m_showBio && !bio.isEmpty()) {
        // At most two lines, the second ending in an ellipsis when more of the bio follows.
        const QFont font = KitFont::regular(static_cast<int>(12 * m_scale));
        // A 160 px tile at scale 1 leaves 160 - 2 * 10 = 140 px for a line. The lower bound of 1
        // covers tiles narrower than their margins.
        const int room = std::max(1, (std::isfinite(width) ? static_cast<int>(width) : kUnboundedWidth) - 2 * margin);
        const QString text = LinesLabel::elidedLines(shortBio(bio), font, room, 2).join('\n');
        if (!m_bio) {
            m_bio = KitLabel::make(text, font, Qt::white);
            m_bio->setObjectName("tileBio");
            // The button row is already in the column, so the bio has to be inserted at index 0 to
            // stand above it.
            m_panelColumn->insertWidget(0, m_bio);
        } else {
            m_bio->setText(text);
            m_bio->setFont(font);
        }
        m_bio->setContentsMargins(margin, 0, margin, 0);
    } else {
        QWidget* bioLabel = m_bio;
        dropWidget(bioLabel);
        m_bio = nullptr;
    }

    // An infinite width counts as 4096 here, which always takes the wide branch and gives 15 times
    // the scale.
    const int g = static_cast<int>(buttonMargin(std::isfinite(width) ? width : kUnboundedWidth, m_scale));
    m_buttonRow->setContentsMargins(g, 0, g, 0);
    // The buttons shown stay the same widgets, at the new size; only the row's order is laid again.
    while (QLayoutItem* item = m_buttonRow->takeAt(0)) delete item;
    const int d = static_cast<int>(30 * m_scale);
    const QSizeF icon(16 * m_scale, 16 * m_scale);
    for (const char* kind : {"call", "message", "meeting"}) {
        const QString b = QString::fromLatin1(kind);
        const QString asset = b == "call"      ? "assets/img/phone.svg"
                              : b == "message" ? "assets/img/chat.svg"
                                               : "assets/img/users.svg";
        // A reference into the map: a kind not seen before gets a null entry, and assigning link
        // below stores the new button there.
        QWidget*& link = m_buttons[b];
        if (std::find(shownButtons.begin(), shownButtons.end(), b) == shownButtons.end()) {
            dropWidget(link);
            continue;
        }
        if (!link) {
            // The taps capture the tile, not the contact. startCall() and startChat() read
            // m_contact when the button is pressed, so a button kept over setContact() acts on the
            // new contact.
            std::function<void()> tap = b == "call"      ? std::function<void()>([this] { startCall(false); })
                                        : b == "message" ? std::function<void()>([this] { startChat(); })
                                                         : std::function<void()>([this] { startCall(true); });
            link = new RoundLink(d, QColor::fromRgba(KitColors::accent), TintedIcon::centred(ctx, asset, Qt::white, icon),
                                 tap, false, m_panel);
            link->setObjectName("tile." + b);
        } else if (link->width() != d) {
            // Another scale: the same button at the new size.
            link->setFixedSize(d, d);
            static_cast<RoundLink*>(link)->setIcon(TintedIcon::centred(ctx, asset, Qt::white, icon));
        }
        // One stretch before each button and one after the last share the free width equally. At
        // 160 px, scale 1 and three buttons: 160 - 2 * 15 - 3 * 30 = 40, so four gaps of 10.
        m_buttonRow->addStretch(1);
        m_buttonRow->addWidget(link);
    }
    m_buttonRow->addStretch(1);
    // The row lays its buttons out at once, not on the next turn: the open panel shows them placed.
    m_panelColumn->activate();
}

void ContactTile::makeAvatar(double width, double height)
{
    // Bound to the selected persona's contacts list, so the picture follows the contact's changes.
    auto persona = TKD::Zaz::ZazState::of(m_ctx).selectedPersona();
    // Without a selected persona the avatar is given a null list.
    auto list = persona ? persona->contactsList() : nullptr;
    // The size compared is the one the avatar was asked for, not the widget's geometry, which
    // place() sets to the tile's whole pixels.
    if (m_avatar && m_avatarSize == QSizeF(width, height)) {
        static_cast<ContactAvatar*>(m_avatar)->setConfig(std::move(list), m_contact);
        return;
    }
    // On the first call this deletes null, which does nothing. Later the old avatar goes at once
    // rather than deferred: it takes no mouse events, so no tap is being handled inside it.
    delete m_avatar;
    m_avatarSize = QSizeF(width, height);
    m_avatar = new ContactAvatar(m_ctx, std::move(list), m_contact, width, height,
                                 {.borderRadius = kRadius, .borderType = AvatarBorderType::none, .showStatus = false},
                                 this);
    m_avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
    // A new child starts on top of its siblings, so an avatar made later would cover the overlay,
    // the name and the panel without this.
    m_avatar->lower();
    m_avatar->show();
}

double ContactTile::panel() const
{
    return m_animation->value();
}

// Called from the overlay's paint event but measured by the tile's rect; the two agree because
// place() gives the overlay the tile's full rectangle.
void ContactTile::paintGradients(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), kRadius, kRadius);
    p.setClipPath(clip);
    // On a tile 200 px high the darkening runs from 110 down to 200; above its start the gradient
    // stays fully transparent.
    QLinearGradient fixed(0, height() * 0.55, 0, height());
    fixed.setColorAt(0, QColor(0, 0, 0, 0));
    fixed.setColorAt(1, QColor(0, 0, 0, 150));
    p.fillRect(rect(), fixed);
    const double v = panel();
    if (v > 0 && m_options.showGradient) {
        // The top edge climbs with the panel: at height 200 and v = 0.5 it is at 100, and at v = 1
        // the gradient covers the whole tile.
        const double top = height() - height() * v;
        QLinearGradient rising(0, top, 0, height());
        rising.setColorAt(0, QColor(0, 0, 0, 0));
        rising.setColorAt(0.4, QColor(0, 0, 0, 140));
        rising.setColorAt(1, QColor(0, 0, 0, 200));
        p.fillRect(QRectF(0, top, width(), height() - top), rising);
    }
    if (m_contact->isTallik()) {
        // The pen is centred on the outline that serves as the clip, so with clipping on, the
        // outer half of the line would be cut away at the rounded corners.
        p.setClipping(false);
        p.setPen(QPen(QColor::fromRgba(KitColors::accent), 2));
        p.drawPath(clip.translated(0, 0));
    }
}

// Can run at any time after construction and as often as the animation calls it: it makes no
// widget except the avatar of a tile that follows its parent.
void ContactTile::place()
{
    const double v = panel();
    const int margin = static_cast<int>(kNameMargin * m_scale);
    // An empty size means the parent has not laid the tile out yet, so the avatar waits. The
    // setGeometry() that follows makes both sizes equal, so later calls at the same size don't
    // make it again.
    if (m_followsParent && !size().isEmpty() && (!m_avatar || m_avatar->size() != size()))
        makeAvatar(width(), height());
    if (m_avatar) m_avatar->setGeometry(rect());
    if (m_star) m_star->move(width() - 8 - kStarSize, 8);
    m_overlay->setGeometry(rect());
    const int nameHeight = m_name->sizeHint().height();
    // The resting place of the name, at the bottom edge; it holds only while the panel is fully
    // closed and is overridden below otherwise.
    m_name->setGeometry(margin, height() - margin - nameHeight, width() - 2 * margin, nameHeight);
    m_panel->setVisible(v > 0);
    m_name->setVisible(v <= 0);
    if (v > 0) {
        // The name rides on top of the panel, so both heights count. With a tile of 200, a name of
        // 20 and a panel of 80, restTop is 100. At v = 0.5 top is 150, with the panel from 170
        // running past the tile's bottom edge, where it is cut off; at v = 1 top is 100 and the
        // panel ends exactly at 200.
        const int panelHeight = m_panel->sizeHint().height() + nameHeight;
        const int restTop = height() - panelHeight;
        const int top = static_cast<int>(restTop + (height() - restTop) * (1 - v));
        m_panel->setGeometry(0, top + nameHeight, width(), panelHeight - nameHeight);
        m_name->setGeometry(margin, top, width() - 2 * margin, nameHeight);
        m_name->setVisible(true);
    }
    if (m_status) {
        const int size = m_status->sizeHint().width();
        m_status->move(width() - size - 4, height() - size - 4);
        // The open panel spans the full width and reaches this corner, so the dot is brought back
        // on top.
        m_status->raise();
    }
    // The overlay's geometry is often unchanged here, which alone causes no repaint, yet its
    // gradient depends on the panel's position and its frame on the contact.
    m_overlay->update();
}

void ContactTile::resizeEvent(QResizeEvent*)
{
    // For a side the parent gives, this is where the real size arrives and the avatar can be made
    // or replaced.
    place();
}

void ContactTile::enterEvent(QEnterEvent*)
{
    // Moving on to a child such as a round button sends the tile no leave event, so the panel
    // stays open while its buttons are used.
    if (m_options.showActions) m_animation->animateTo(1);
}

void ContactTile::leaveEvent(QEvent*)
{
    if (m_options.showActions) m_animation->animateTo(0);
}

void ContactTile::mouseReleaseEvent(QMouseEvent* e)
{
    // The tap counts on release, with the left button and the pointer still inside, so dragging
    // off the tile before letting go cancels it. An empty handler is skipped.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && m_onTap) m_onTap(m_contact);
}

// Serves both the Call and the Meeting button; they differ only in isMeet. Without a current
// session the tap does nothing.
void ContactTile::startCall(bool meeting)
{
    TKD::TkdUserSession* session = TKD::TkdUserSession::current(m_ctx);
    if (!session) return;
    TKD::TkdUserSession::OutCall more;
    more.avatar = m_contact->avatarUrl();
    more.name = m_contact->displayName();
    more.isMeet = meeting;
    session->startOutCall2(m_contact->userId(), m_contact->callNumber(), m_contact->defaultNumber(), more);
}

void ContactTile::startChat()
{
    auto persona = TKD::Zaz::ZazState::of(m_ctx).selectedPersona();
    // Without a persona or its chats list nothing happens, and if no chat comes back the current
    // selection stays as it is.
    if (!persona || !persona->chatsList()) return;
    if (auto chat = persona->chatsList()->startPrivateChat(m_contact->userId()))
        TKD::Zaz::ZazState::of(m_ctx).selectChat(chat);
}

} // namespace Tallik::Contacts
