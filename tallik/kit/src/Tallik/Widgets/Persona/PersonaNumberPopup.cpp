/*
 * Builds the popup of personas and numbers as one column of widgets and acts on the taps in it.
 * show() reads the session, the client and the alert counts once while building, so its lines and
 * counts are a snapshot; the tap handlers look the session up again when they run. A tap on an
 * avatar, name or number ends in selectPersona(), which closes the top overlay item, while the
 * arrow and the bottom link close the popup by its own id. That id is set only after the content
 * is built, so the handlers share it through a pointer.
 */
#include "Tallik/Widgets/Persona/PersonaNumberPopup.h"

#include "TKD/TkdNotificationCenter.h"
#include "TKD/TkdSubscription.h"
#include "TKD/TkdSubscriptionList.h"
#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazContact.h"
#include "TKD/Zaz/ZazPersona.h"
#include "TKD/Zaz/ZazState.h"
#include "TKD/Zaz/ZazUser.h"
#include "Tallik/Widgets/Text/FadeText.h"
#include "Tallik/Widgets/Layout/FitScrollArea.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Controls/Link.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/Widgets/Persona/PersonaHeader.h"
#include "Tallik/Widgets/Persona/PersonaHooks.h"
#include "Tallik/Widgets/Persona/PersonaSelectorItem.h"
#include "Tallik/Widgets/Persona/PersonaStyle.h"
#include "Tallik/Widgets/Layout/RoundBox.h"
#include "Tallik/Widgets/Theme/Style.h"
#include "Tallik/Widgets/Badges/UnreadBadge.h"
#include "Tallik/Widgets/Avatars/UserAvatar.h"
#include "Tallik/Widgets/Badges/VerifiedInfo.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace Tallik::Widgets {

using TKD::Zaz::ZazClient;
using TKD::Zaz::ZazContact;
using TKD::Zaz::ZazPersona;
using TKD::Zaz::ZazPhoneNumberInfo;
using TKD::Zaz::ZazUser;

namespace {

// Keeps a child at its host's top-right corner.
class TopRightPin : public QObject {
public:
    // Parented to the child, so the pin goes when the child does, and Qt then drops it from the
    // host's event filters. Placing once here covers a host that gets no further resize.
    TopRightPin(QWidget* host, QWidget* child) : QObject(child), m_host(host), m_child(child)
    {
        host->installEventFilter(this);
        place();
    }
    // Only the host's resizes move the child; returning false lets the host handle the event as
    // usual.
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Resize) place();
        return false;
    }

private:
    void place()
    {
        m_child->move(m_host->width() - m_child->width(), 0);
        m_child->raise();
    }
    QWidget* m_host;
    QWidget* m_child;
};

// The popup box with square top corners (it hangs from the header) and 8 px bottom corners.
class BottomRoundBox : public RoundBox {
public:
    explicit BottomRoundBox(QWidget* content) : RoundBox(content, QMargins(0, 0, 0, 0), Style::popupBoxDecoration1()) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Half a pixel inwards, so that the 1 px outline, centred on the path, stays inside the
        // widget: a width of 100 runs from 0.5 to 99.5.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const double k = radius();
        QPainterPath path;
        path.moveTo(r.topLeft());
        path.lineTo(r.topRight());
        path.lineTo(r.right(), r.bottom() - k);
        // The corner itself is the control point, so the curve starts and ends one radius away
        // from it along the two edges.
        path.quadTo(r.bottomRight(), QPointF(r.right() - k, r.bottom()));
        path.lineTo(r.left() + k, r.bottom());
        path.quadTo(r.bottomLeft(), QPointF(r.left(), r.bottom() - k));
        path.closeSubpath();
        p.fillPath(path, fill());
        p.strokePath(path, QPen(QColor::fromRgba(RoundBox::popupShadow().color), 1));
    }
};

QWidget* check(TKD::UiContext& ctx)
{
    QWidget* w = PersonaStyle::icon(ctx, "assets/img/chevron-check.svg", 12, QColor::fromRgba(KitColors::accent));
    w->setObjectName("numberChecked");
    return w;
}

// One line of the secondary style at its line height.
FadeText* secondaryLine(const QString& text)
{
    auto* t = new FadeText(text, PersonaStyle::secondary());
    t->setLineHeight(PersonaStyle::kSecondaryLineHeight);
    return t;
}

// A null number makes the "No number" line. The number is read only while the line is built, so
// the caller may pass a pointer into a local list, but onTap must hold what it needs by value.
QWidget* numberLine(TKD::UiContext& ctx, const ZazPhoneNumberInfo* number, bool checked, std::function<void()> onTap)
{
    auto* line = new QWidget;
    line->setObjectName(number ? "number_" + number->e164 : QStringLiteral("noNumber"));
    auto* h = new QHBoxLayout(line);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);
    if (number) {
        // The flag, then the number padded 8 across and 2 above and below.
        h->addWidget(PersonaStyle::flag(ctx, number->country, 16));
        h->addWidget(PersonaStyle::padded(secondaryLine(number->display), 8, 2, 8, 2));
    } else {
        h->addWidget(secondaryLine("No number"));
    }
    if (checked) {
        // A number already has 8 px of padding on its right, so only the "No number" text needs a
        // gap before the check mark.
        if (!number) h->addSpacing(8);
        h->addWidget(check(ctx));
    }
    h->addStretch(1);
    Link::Options o;
    o.onTap = std::move(onTap);
    Link::attach(line, o);
    return line;
}

} // namespace

// An unknown id leaves the session and the selected chat as they are. With no number given the
// persona's first one is used, so a tap on the name of a persona with numbers A and B selects A.
void PersonaNumberPopup::selectPersona(TKD::UiContext& ctx, uint64_t userId, TKD::OwnNumber number)
{
    ZazClient* client = ZazClient::single(ctx);
    const std::shared_ptr<ZazPersona> persona = client ? client->findPersona(userId) : nullptr;
    if (!persona) {
        ctx.log.panic(QString("Try select unknown persona %1").arg(userId));
    } else {
        if (!number) {
            number = persona->numbers().first();
        }
        TKD::TkdUserSession* session = TKD::TkdUserSession::current(ctx);
        // The selected chat is cleared only when the persona changes; another number of the same
        // persona keeps it. The test comes before the session is switched, since it compares with
        // the persona selected until now.
        if (!session || session->persona()->uid() != userId) TKD::Zaz::ZazState::of(ctx).selectChat(nullptr);
        if (session) session->selectPersonaWithNumber(userId, number);
    }
    // Closes whatever item is on top rather than a given id, so callers rely on the popup being
    // the topmost one.
    OverlayLayer::removeTopItem(ctx);
}

int64_t PersonaNumberPopup::show(TKD::UiContext& ctx, QWidget* header)
{
    // Shared with handlers that are made before the id is known: it holds -1 until the end of this
    // function, and they read it only at tap time.
    auto id = std::make_shared<int64_t>(-1);
    TKD::TkdUserSession* session = TKD::TkdUserSession::current(ctx);
    const uint64_t selectedId = session ? session->persona()->uid() : 0;
    const QString selectedE164 = session && session->selectedNumber() ? session->selectedNumber()->e164 : QString();
    ZazClient* client = ZazClient::single(ctx);
    const TKD::TkdNotificationCenter& centre = TKD::TkdNotificationCenter::of(ctx);
    TKD::UiContext* c = &ctx;

    auto* column = new QWidget;
    column->setObjectName("personaPopup");
    auto* v = new QVBoxLayout(column);
    v->setContentsMargins(16, 16, 16, 16);
    v->setSpacing(0);
    bool first = true;
    for (const std::shared_ptr<ZazPersona>& persona :
         client ? client->personas() : std::vector<std::shared_ptr<ZazPersona>>{}) {
        if (!first) v->addSpacing(16);
        first = false;
        const uint64_t uid = persona->uid();
        const std::shared_ptr<ZazUser> user = PersonaHeader::userOf(ctx, *persona);
        const std::shared_ptr<ZazContact> contact = persona->contact();
        const std::vector<ZazPhoneNumberInfo> numbers = persona->numbers().numbers;
        // One sum for the badge: 2 unread chats, 1 meeting and 3 calls show as 6, and a sum of 0
        // leaves the badge out.
        const int64_t alerts =
            persona->unreadChats() + centre.alertedMeetingsFor(uid) + centre.phoneHistoryAlersFor(uid);
        const bool selected = uid == selectedId;
        // Holds the context's address and the uid by value because it runs after this loop step
        // has ended; nullopt leaves the choice of number to selectPersona().
        auto choose = [c, uid] { selectPersona(*c, uid, std::nullopt); };

        auto* row = new QWidget;
        row->setObjectName("persona_" + QString::number(uid));
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(0);
        ModelAvatarOptions ao;
        ao.borderRadius = 4;
        ao.borderType = AvatarBorderType::dual;
        ao.showStatus = true;
        auto* avatarLink = new QWidget;
        avatarLink->setObjectName("personaAvatar_" + QString::number(uid));
        auto* al = new QHBoxLayout(avatarLink);
        al->setContentsMargins(0, 0, 0, 0);
        al->addWidget(UserAvatar::build(ctx, user, 48, 48, ao));
        Link::attach(avatarLink, Link::Options{choose});
        h->addWidget(avatarLink, 0, Qt::AlignTop);
        h->addSpacing(16);

        auto* middle = new QWidget;
        auto* mv = new QVBoxLayout(middle);
        mv->setContentsMargins(0, 0, 0, 0);
        mv->setSpacing(0);
        auto* name = new QWidget;
        name->setObjectName("personaName_" + QString::number(uid));
        auto* nh = new QHBoxLayout(name);
        // The badge is not part of this layout, so without the 16 px kept free here it could cover
        // the name or the mark.
        nh->setContentsMargins(0, 0, alerts > 0 ? 16 : 0, 0);
        nh->setSpacing(0);
        // As wide as the name (shrinking and fading when the line is short), the mark right after it.
        auto* nameText = new FadeText(user->name(), PersonaStyle::title());
        nameText->setLineHeight(PersonaStyle::kTitleLineHeight);
        nh->addWidget(nameText);
        if (contact && (contact->flags() & ZazContact::kVerified))
            nh->addWidget(PersonaStyle::padded(VerifiedInfo::mark(ctx), 5, 0, 5, 0));
        nh->addStretch(1);
        if (alerts > 0) {
            auto* badge = new UnreadBadge(static_cast<int>(alerts), name);
            badge->setObjectName("personaAlerts_" + QString::number(uid));
            // At the name's top-right corner, over its right padding.
            new TopRightPin(name, badge);
        }
        Link::attach(name, Link::Options{choose});
        mv->addWidget(name);
        if (numbers.empty()) {
            mv->addWidget(numberLine(ctx, nullptr, selected, [c, uid] { selectPersona(*c, uid, std::nullopt); }));
        } else {
            for (const ZazPhoneNumberInfo& n : numbers) {
                // The number alone would not do: were the same one listed under two personas, both
                // lines would be checked.
                const bool checked = selected && n.e164 == selectedE164;
                // The number is copied into the handler, since the list it comes from is gone when
                // the tap arrives.
                mv->addWidget(numberLine(ctx, &n, checked, [c, uid, n] { selectPersona(*c, uid, n); }));
            }
        }
        h->addWidget(middle, 1);

        QWidget* arrow = PersonaStyle::icon(ctx, "assets/img/arrow-right.svg", 16, QColor::fromRgba(KitColors::grey));
        arrow->setObjectName("personaArrow_" + QString::number(uid));
        // The subscription is looked up at tap time, so one whose details arrived after the popup
        // opened still counts. It needs a non-zero id and loaded details; otherwise an error is
        // logged and the popup stays open.
        Link::attach(arrow, Link::Options{[c, uid, id] {
                         TKD::TkdUserSession* s = TKD::TkdUserSession::current(*c);
                         const TKD::TkdSubscription sub =
                             s && s->subscriptions() ? s->subscriptions()->find(uid) : TKD::TkdSubscription::dummy();
                         if (sub.subscriptionId != 0 && sub.detailsLoaded) {
                             PersonaHooks::of(*c).runOpenSubscription(sub);
                             OverlayLayer::removeItem(*c, *id);
                             return;
                         }
                         c->log.error(QString("Subscription for persona %1 not found").arg(uid));
                     }});
        h->addWidget(arrow, 0, Qt::AlignTop);
        v->addWidget(row);
    }
    v->addSpacing(8);
    auto* manage = KitLabel::make("Number management", KitFont::regular(14), QColor::fromRgba(KitColors::accent));
    manage->setObjectName("numberManagement");
    manage->setAlignment(Qt::AlignHCenter);
    Link::attach(manage, Link::Options{[c, id] {
                     PersonaHooks::of(*c).runShowPhoneNumberManager();
                     OverlayLayer::removeItem(*c, *id);
                 }});
    v->addWidget(manage);

    auto* scroll = new FitScrollArea(column);
    scroll->setObjectName("personaPopupScroll");
    auto* box = new BottomRoundBox(scroll);
    box->setObjectName("personaPopupBox");
    *id = OverlayLayer::nextId(ctx);
    // The item takes its id on construction, so the id is drawn just before; from then on the
    // handlers see the real value.
    OverlayLayer::pushItem(ctx, std::make_unique<PersonaSelectorItem>(*id, OverlayAnchor(header), nullptr, box));
    return *id;
}

} // namespace Tallik::Widgets
