/*
 * Shows the session's selected persona as a strip with avatar, name, number, an optional bell and
 * a badge for the other personas' alerts. User, notification and selection events end in
 * rebuild(), which takes a snapshot of the displayed state and stops if it equals the last one. A
 * changed snapshot either alters the strip's parts in place or, when the strip turns from empty to
 * filled or back, has the strip built anew. The status menu is opened by static functions that
 * need only the context, so its overlay id and the status dot live in a per-context Statics object
 * and not in the widget.
 */
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Persona/PersonaHeader.h"
#include "Tallik/Widgets/Layout/DropWidget.h"

#include "TKD/TkdNotificationCenter.h"
#include "TKD/TkdSubscription.h"
#include "TKD/TkdSubscriptionList.h"
#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazChatsList.h"
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazContact.h"
#include "TKD/Zaz/ZazPersona.h"
#include "TKD/Zaz/ZazState.h"
#include "TKD/Zaz/ZazUser.h"
#include "Tallik/Widgets/Avatars/Avatar2.h"
#include "Tallik/Widgets/Text/FadeText.h"
#include "Tallik/Widgets/Controls/Link.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/Widgets/Overlay/OverlayRoot.h"
#include "Tallik/Widgets/Persona/PersonaHooks.h"
#include "Tallik/Widgets/Persona/PersonaNumberPopup.h"
#include "Tallik/Widgets/Persona/PersonaStyle.h"
#include "Tallik/Widgets/Layout/RoundBox.h"
#include "Tallik/Widgets/Theme/Style.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"
#include "Tallik/Widgets/Badges/UnreadBadge.h"
#include "Tallik/Widgets/Avatars/UserAvatar.h"
#include "Tallik/Widgets/Avatars/UserStatus.h"
#include "Tallik/Widgets/Badges/VerifiedInfo.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace Tallik::Widgets {

using TKD::Zaz::ZazClient;
using TKD::Zaz::ZazContact;
using TKD::Zaz::ZazPersona;
using TKD::Zaz::ZazUser;

namespace {

// One line of the status menu: its text, the colour of its circle and the code that
// _buildStatusItem() hands unchanged to setOnlineStatus() on a tap.
struct StatusRow {
    const char* label;
    QRgb color;
    int32_t code;
};
// The array order is the order in the menu, and the codes don't follow it. Each code also ends up
// in the item's object name, as in "status_5" or "status_-1", so changing one renames the widget.
constexpr StatusRow kStatuses[] = {
    {"Active", KitColors::green, 1},        {"Do not disturb", KitColors::red, 5},        {"Away", KitColors::amber, 3},
    {"Appear offline", KitColors::grey, 0}, {"Disconnect", KitColors::lightGreyFill, -1},
};

// A filled circle with a 1 px white ring.
class StatusCircle : public QWidget {
public:
    explicit StatusCircle(QColor color) : m_color(color) { setFixedSize(16, 16); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::white, 1));
        p.setBrush(m_color);
        // The 1 px pen is centred on the outline, half a pixel to each side. An ellipse from 0.5
        // with a size of 15 therefore paints from 0 to 16 and fills the fixed 16 x 16 widget
        // without a clipped ring.
        p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
    }

private:
    QColor m_color;
};

// A round tile of one colour holding a centred child.
class RoundTile : public QWidget {
public:
    RoundTile(int size, QColor color, QWidget* child) : m_color(color)
    {
        setFixedSize(size, size);
        auto* h = new QHBoxLayout(this);
        h->setContentsMargins(0, 0, 0, 0);
        // The child keeps its own size in the middle: a 20 px icon in a 40 px tile leaves 10 px on
        // each side.
        h->addWidget(child, 0, Qt::AlignCenter);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_color);
        p.drawEllipse(QRectF(rect()));
    }

private:
    QColor m_color;
};

// A box with 7 px padding and a 1 px line-grey top border.
class TopLineBox : public QWidget {
public:
    explicit TopLineBox(QWidget* child)
    {
        auto* h = new QHBoxLayout(this);
        // The top margin is 8 because it holds the 1 px border line as well as the 7 px of
        // padding.
        h->setContentsMargins(7, 8, 7, 7);
        h->addWidget(child);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(QRect(0, 0, width(), 1), QColor::fromRgba(KitColors::lineGrey));
    }
};

// Takes the id that showContextMenu() stored in the statics, so a menu item can close its menu
// without a pointer to the box or to a header.
void closeMenu(TKD::UiContext& ctx)
{
    OverlayLayer::removeItem(ctx, PersonaHeader::statics(ctx)._contextMenyItemId);
}

// Makes a horizontal layout without the style's default margins and spacing. Callers that need
// margins set them on the returned layout.
QHBoxLayout* row(QWidget* w, int spacing = 0)
{
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(spacing);
    return h;
}

} // namespace

PersonaHeader::Statics& PersonaHeader::statics(TKD::UiContext& ctx)
{
    return ctx.single<Statics>();
}

PersonaHeader::PersonaHeader(TKD::UiContext& ctx, Utils::RootViewController* root, Options options, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_root(root), m_options(std::move(options))
{
    // A caller's key serves as the object name, which lets several headers be told apart.
    setObjectName(m_options.key.isEmpty() ? QStringLiteral("personaHeader") : m_options.key);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    TKD::Zaz::ZazUsersList::addListener(m_ctx, this);
    m_session = TKD::TkdUserSession::current(m_ctx);
    if (m_session) {
        m_session->addListener(this);
        TKD::UiContext* c = &m_ctx;
        // The hook holds the context and not this header, so it doesn't depend on the widget's
        // life. The destructor leaves it installed.
        m_session->setErrorHook([c](const QString& text) { _showUserSessionError(*c, text); });
    }
    // The centre keeps the callback, so it goes through a QPointer, which turns null once the
    // widget is destroyed.
    QPointer<PersonaHeader> self(this);
    m_notifications = TKD::TkdNotificationCenter::of(m_ctx).createListener([self] {
        if (self) self->_onNotificationsChanged();
    });
    // Comes last because it needs the layout and fills the strip for the first time.
    rebuild();
}

PersonaHeader::~PersonaHeader()
{
    // The stored session is compared with the current one before it is used, so a session that has
    // since been replaced is not touched here.
    if (m_session && TKD::TkdUserSession::current(m_ctx) == m_session) m_session->delListener(this);
    TKD::Zaz::ZazUsersList::delListener(m_ctx, this);
    TKD::TkdNotificationCenter::of(m_ctx).delListener(m_notifications);
    m_notifications.reset();
}

std::shared_ptr<ZazUser> PersonaHeader::userOf(TKD::UiContext& ctx, const ZazPersona& persona)
{
    // Each call makes a new ZazUser around the persona's handle. Without a handle there is nothing
    // to load, and the user is returned unloaded with just its uid.
    auto user = std::make_shared<ZazUser>(ctx, persona.userImpl(), persona.uid());
    if (persona.userImpl()) user->load();
    return user;
}

// Adds up unread chats, alerted meetings and phone history alerts over the client's personas,
// leaving out the one with userId. With persona A at 2 chats and persona B at 3 chats and 1
// meeting, asking for A gives 4. Without a client the sum is 0.
int64_t PersonaHeader::otherNotifications(TKD::UiContext& ctx, uint64_t userId)
{
    ZazClient* client = ZazClient::single(ctx);
    if (!client) return 0;
    const TKD::TkdNotificationCenter& centre = TKD::TkdNotificationCenter::of(ctx);
    int64_t sum = 0;
    for (const auto& p : client->personas()) {
        if (p->uid() == userId) continue;
        sum += p->unreadChats() + centre.alertedMeetingsFor(p->uid()) + centre.phoneHistoryAlersFor(p->uid());
    }
    return sum;
}

void PersonaHeader::_showUserSessionError(TKD::UiContext& ctx, const QString& text)
{
    TallikWarningDialog::Options o;
    o.action = "OK";
    TallikWarningDialog::show(ctx, text, "ERROR", o);
}

void PersonaHeader::_onNotificationsChanged()
{
    // Without a session the uid is 0, so no persona with a real uid is left out of the sum.
    const uint64_t uid = m_session && TKD::TkdUserSession::current(m_ctx) ? m_session->persona()->uid() : 0;
    // Only the badge's sum is compared here, which spares a full snapshot for notifications that
    // don't change it.
    if (_otherNotifications(uid) != m_shown.others) rebuild();
}

void PersonaHeader::onUserChanged(tkd_zaz_user* user)
{
    // Compares handles, so changes of users other than the one in the strip are ignored.
    if (user && user == m_shownUser) rebuild();
}

void PersonaHeader::onOtherPersonaOrNumberSelected()
{
    rebuild();
}

// Collects what the strip displays into one comparable value. Anything new that the strip shows
// has to be added here too, or rebuild() won't notice when it changes.
PersonaHeader::Shown PersonaHeader::shownNow() const
{
    Shown s;
    TKD::TkdUserSession* session = TKD::TkdUserSession::current(m_ctx);
    const std::shared_ptr<ZazPersona> persona = session ? session->persona() : nullptr;
    // A missing persona and one with uid 0 are treated alike: the default snapshot goes back, and
    // rebuild() takes its zero uid for the empty strip.
    if (!persona || persona->uid() == 0) return s;
    const std::shared_ptr<ZazUser> user = userOf(m_ctx, *persona);
    const std::shared_ptr<ZazContact> contact = persona->contact();
    s.uid = persona->uid();
    s.name = user->name();
    s.verified = contact && (contact->flags() & ZazContact::kVerified);
    // Number and country are filled only when a number is selected, so hasNumber must be checked
    // before they are used.
    if (const TKD::OwnNumber& number = session->selectedNumber()) {
        s.hasNumber = true;
        s.number = number->display;
        s.country = number->country;
    }
    s.others = _otherNotifications(persona->uid());
    s.avatar = UserAvatar::avatarInfo(*user);
    ZazClient* client = ZazClient::single(m_ctx);
    const std::shared_ptr<ZazPersona> main = client ? client->mainPersona() : nullptr;
    // The status dot follows the main persona, so its uid is kept apart from the selected
    // persona's uid and a change of either replaces the avatar block.
    s.accountUid = main ? main->uid() : 0;
    const auto& chats = persona->chatsList();
    const auto assistant = chats ? chats->assistantChat() : nullptr;
    s.assistant = assistant ? assistant->handle() : nullptr;
    return s;
}

void PersonaHeader::rebuild()
{
    // Counts calls, including those that return early because nothing changed.
    ++m_builds;
    const Shown shown = shownNow();
    // The check of m_content makes the first call build a strip even when the snapshot is still
    // the default one.
    if (m_content && shown == m_shown) return;
    const Shown was = m_shown;
    // Must be set before the strip is built or updated, since both buildContent() and
    // updateContent() read the new values from m_shown.
    m_shown = shown;
    // Between two shown strips the parts change in place; the empty strip and a shown one differ
    // in all they hold.
    if (m_content && was.uid != 0 && shown.uid != 0) return updateContent(was);
    PersonaStyle::discard(m_content);
    m_content = buildContent();
    m_layout->addWidget(m_content);
    m_content->show(); // a layout shows a new child of a shown widget only on a later turn
}

QWidget* PersonaHeader::buildContent()
{
    auto* strip = new QWidget;
    strip->setObjectName("personaStrip");
    // These pointers refer to parts of the previous strip. They are cleared first so that the
    // empty strip, which returns early, leaves none of them set; placeOthersBadge() and
    // updateContent() test for null.
    m_stripRow = m_nameRow = m_numberRow = nullptr;
    m_avatarBlock = m_bell = nullptr;
    m_mark = nullptr;
    m_title = m_numberText = nullptr;
    m_chevron = m_othersBadge = nullptr;
    TKD::TkdUserSession* session = TKD::TkdUserSession::current(m_ctx);
    const std::shared_ptr<ZazPersona> persona = session ? session->persona() : nullptr;
    if (!persona || persona->uid() == 0) {
        strip->setFixedHeight(kEmptyHeight);
        return strip;
    }
    const std::shared_ptr<ZazUser> user = userOf(m_ctx, *persona);
    const TKD::OwnNumber& number = session->selectedNumber();
    // Remembers the handle that onUserChanged() compares against.
    m_shownUser = user->handle();

    QHBoxLayout* h = row(strip);
    m_stripRow = h;
    h->setContentsMargins(12, 0, 0, 0);
    m_avatarBlock = personaAvatar(m_ctx, user);
    h->addWidget(m_avatarBlock, 0, Qt::AlignVCenter);

    QPointer<PersonaHeader> self(this);
    TKD::UiContext* c = &m_ctx;
    // The name line and the number line share these options, so a tap on either opens the selector
    // and a context click on either opens the status menu.
    Link::Options lineLink;
    lineLink.onTap = [self] {
        if (self) self->_showSelector();
    };
    lineLink.onContextMenu = [c](QPointF global) { showContextMenu(*c, global); };

    // The name line.
    auto* name = new QWidget;
    name->setObjectName("personaName");
    QHBoxLayout* nh = row(name);
    m_nameRow = nh;
    nh->setContentsMargins(12, 0, 4, 0);
    m_title = new FadeText(m_shown.name, PersonaStyle::title());
    m_title->setObjectName("personaTitle");
    QWidget* titleLine = PersonaStyle::line(m_title, PersonaStyle::title(), PersonaStyle::kTitleLineHeight);
    titleLine->setObjectName("personaTitleLine");
    nh->addWidget(titleLine); // as wide as the name, shrinking (and fading) when the line is short
    if (m_shown.verified) {
        m_mark = buildVerifiedMark();
        nh->addWidget(m_mark, 0, Qt::AlignTop);
    }
    auto* chevron = new QWidget;
    chevron->setObjectName("personaChevron");
    chevron->setFixedSize(kChevronWidth, kChevronHeight);
    QWidget* arrow =
        PersonaStyle::icon(m_ctx, "assets/img/chevron-down.svg", 16, QColor::fromRgba(KitColors::darkText));
    arrow->setParent(chevron);
    arrow->move(4, 14);
    m_chevron = chevron;
    // Needs m_chevron, which is why it is assigned just before. The badge becomes a child of the
    // chevron block and lies over it.
    placeOthersBadge();
    nh->addWidget(chevron, 0, Qt::AlignTop);
    // Takes the spare width, which keeps the mark and the chevron right behind the name.
    nh->addStretch(1);
    Link::attach(name, lineLink);

    // The number line.
    auto* numberLine = new QWidget;
    numberLine->setObjectName("personaNumber");
    m_numberRow = row(numberLine, 10);
    m_numberRow->setContentsMargins(12, 0, 16, 0);
    // Relies on m_numberRow being set. The same function later refills the line from
    // updateContent().
    fillNumberLine(number);
    Link::attach(numberLine, lineLink);

    auto* middle = new QWidget;
    auto* v = new QVBoxLayout(middle);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    // This stretch and the one at the end centre the two lines vertically in the strip.
    v->addStretch(1);
    v->addWidget(name);
    v->addWidget(numberLine);
    v->addStretch(1);
    // The middle part takes all width left over, which pushes the bell to the right edge.
    h->addWidget(middle, 1);

    m_bell = buildBell(persona);
    if (m_bell) h->addWidget(m_bell, 0, Qt::AlignVCenter);
    return strip;
}

// Changes just the parts whose values differ between the previous snapshot and m_shown, which
// already holds the new one. Widgets whose values stayed the same are kept.
void PersonaHeader::updateContent(const Shown& was)
{
    TKD::TkdUserSession* session = TKD::TkdUserSession::current(m_ctx);
    const std::shared_ptr<ZazPersona> persona = session ? session->persona() : nullptr;
    if (!persona) return;
    const std::shared_ptr<ZazUser> user = userOf(m_ctx, *persona);
    m_shownUser = user->handle();
    // The avatar's tap opens the shown persona's subscription: a new persona gets a new block.
    if (m_avatarBlock && (was.avatar != m_shown.avatar || was.accountUid != m_shown.accountUid || was.uid != m_shown.uid))
        replaceInLayout(m_stripRow, m_avatarBlock, personaAvatar(m_ctx, user));
    if (m_title) m_title->setText(m_shown.name);
    if (m_shown.verified != was.verified) {
        // Verified has flipped, so an existing mark means the new persona has none and it is
        // removed; otherwise one is added.
        if (m_mark) {
            QWidget* mark = m_mark;
            m_nameRow->removeWidget(mark);
            dropWidget(mark);
            m_mark = nullptr;
        } else {
            m_mark = buildVerifiedMark();
            // Index 1 puts the mark between the title line at 0 and the chevron, the same order as
            // in buildContent().
            m_nameRow->insertWidget(1, m_mark, 0, Qt::AlignTop);
            m_mark->show();
        }
    }
    // A flag is made for one country, so a new country, or a number appearing or going away,
    // refills the line. A different number of the same country only gets its text replaced.
    if (was.hasNumber != m_shown.hasNumber || was.country != m_shown.country)
        fillNumberLine(session->selectedNumber());
    else if (m_numberText)
        m_numberText->setText(m_shown.hasNumber ? m_shown.number : QStringLiteral("No number"));
    if (was.assistant != m_shown.assistant) {
        // The new bell may be null, as may the old one. If both exist they are swapped in the
        // layout; otherwise the old one is removed, if any, and the new one appended, if any.
        QWidget* bell = buildBell(persona);
        if (m_bell && bell) {
            replaceInLayout(m_stripRow, m_bell, bell);
        } else {
            if (m_bell) {
                m_stripRow->removeWidget(m_bell);
                dropWidget(m_bell);
            }
            m_bell = bell;
            if (bell) {
                m_stripRow->addWidget(bell, 0, Qt::AlignVCenter);
                bell->show();
            }
        }
    }
    placeOthersBadge();
}

QWidget* PersonaHeader::buildVerifiedMark()
{
    return PersonaStyle::padded(VerifiedInfo::mark(m_ctx), 5, 5, 0, 0);
}

// The bell comes from a hook. With no hook set, or when the hook returns null, the strip has no
// bell and the caller gets null.
QWidget* PersonaHeader::buildBell(const std::shared_ptr<ZazPersona>& persona)
{
    PersonaHooks& hooks = PersonaHooks::of(m_ctx);
    if (!hooks.bell) return nullptr;
    const auto& chats = persona->chatsList();
    QWidget* bell = hooks.bell(chats ? chats->assistantChat() : nullptr, this, m_options.overlayYOffset, m_root);
    return bell ? PersonaStyle::padded(bell, 0, 0, 16, 0) : nullptr;
}

void PersonaHeader::fillNumberLine(const TKD::OwnNumber& number)
{
    // The line itself (and the press on it) stays; its flag and text are made for the number.
    while (QLayoutItem* item = m_numberRow->takeAt(0)) {
        // The widget is fetched before the item is deleted. takeAt() hands the item over to the
        // caller, and deleting a layout item leaves its widget alive, so both need their own
        // release.
        QWidget* w = item->widget();
        delete item;
        dropWidget(w);
    }
    const auto numberText = [this](const QString& text) {
        // Storing the text widget here lets updateContent() change the number later without
        // refilling the line.
        m_numberText = new FadeText(text, PersonaStyle::secondary());
        QWidget* l = PersonaStyle::line(m_numberText, PersonaStyle::secondary(), PersonaStyle::kSecondaryLineHeight);
        l->setObjectName("personaNumberLine");
        return l;
    };
    QWidget* shown = m_numberRow->parentWidget();
    const auto add = [&](QWidget* w, int stretch) {
        m_numberRow->addWidget(w, stretch);
        // Needed when a line already on screen is refilled. During buildContent() the line isn't
        // visible yet, and its children appear together with the strip.
        if (shown && shown->isVisible()) w->show();
    };
    if (!number) {
        add(numberText("No number"), 1);
    } else {
        add(PersonaStyle::flag(m_ctx, number->country, 16), 0);
        add(numberText(number->display), 1);
    }
}

void PersonaHeader::placeOthersBadge()
{
    if (!m_chevron) return;
    if (QWidget* old = m_othersBadge.data()) dropWidget(old);
    // Goes back to the base size first, so the width gained for an earlier, wider badge doesn't
    // remain.
    m_chevron->setFixedSize(kChevronWidth, kChevronHeight);
    if (m_shown.others <= 0) return;
    auto* badge = new UnreadBadge(static_cast<int>(m_shown.others), m_chevron);
    badge->setObjectName("otherAlerts");
    // A press on it is the name line's: it takes no pointer input of its own.
    badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    // At x 4 a badge 30 px wide reaches x 34, so the block must be at least 34 px wide to show all
    // of it.
    badge->move(4, 4);
    badge->show();
    m_othersBadge = badge;
    // The badge may stick out of the chevron block: the block grows to hold it.
    m_chevron->setFixedSize(std::max(kChevronWidth, 4 + badge->width()), kChevronHeight);
}

QWidget* PersonaHeader::personaAvatar(TKD::UiContext& ctx, const std::shared_ptr<ZazUser>& user)
{
    constexpr int kAvatar = 50, kPad = 4, kDot = 12;
    auto* block = new QWidget;
    block->setObjectName("personaAvatar");
    // 50 px of avatar plus 4 px on each side gives a 58 px square, and the link covers it whole,
    // padding included.
    block->setFixedSize(kAvatar + 2 * kPad, kAvatar + 2 * kPad);
    Avatar2::Style style;
    style.border = AvatarBorderType::dual;
    auto* link = new QWidget(block);
    link->setObjectName("personaAvatarLink");
    link->setGeometry(0, 0, block->width(), block->height());
    QWidget* avatar = Avatar2::buildWidget(ctx, UserAvatar::avatarInfo(*user), kAvatar, kAvatar, style, nullptr, link);
    avatar->move(kPad, kPad);
    TKD::UiContext* c = &ctx;
    const uint64_t uid = user->userId();
    Link::Options o;
    o.onTap = [c, uid] {
        // The session is looked up at the tap, while the uid is the one the block was built for.
        // That is why updateContent() replaces the block when the persona changes.
        TKD::TkdUserSession* session = TKD::TkdUserSession::current(*c);
        if (!session || !session->subscriptions()) return;
        const TKD::TkdSubscription sub = session->subscriptions()->find(uid);
        // The subscription opens only when it has an id and its details have loaded; otherwise the
        // tap does nothing.
        if (sub.subscriptionId != 0 && sub.detailsLoaded) PersonaHooks::of(*c).runOpenSubscription(sub);
    };
    o.onContextMenu = [c](QPointF global) {
        if (statics(*c)._statusKey) showContextMenu(*c, global);
    };
    Link::attach(link, o);

    // The account's status: the main persona's user, whatever persona is selected.
    ZazClient* client = ZazClient::single(ctx);
    const std::shared_ptr<ZazPersona> main = client ? client->mainPersona() : nullptr;
    std::shared_ptr<ZazUser> account = main ? userOf(ctx, *main) : ZazUser::dummy(ctx);
    // The tap handler needs the dot, which doesn't exist until its constructor returns. The shared
    // holder is captured empty and filled right after, and its QPointer turns null when the dot is
    // destroyed.
    auto dotRef = std::make_shared<QPointer<QWidget>>();
    auto* dot = new UserStatus(
        ctx, account,
        [c, dotRef] {
            QWidget* d = *dotRef;
            if (!d || !d->isVisible()) return;
            showContextMenu(*c, QPointF(d->mapToGlobal(QPoint(0, 0))));
        },
        kDot, block);
    *dotRef = dot;
    dot->setObjectName("personaStatus");
    // The block is 58 px and the dot 12 px, so the dot sits at 46, 46, flush with the lower right
    // corner.
    dot->move(block->width() - kDot, block->height() - kDot);
    // The avatar's context menu opens only while this is set.
    statics(ctx)._statusKey = dot;
    return block;
}

void PersonaHeader::showContextMenu(TKD::UiContext& ctx, QPointF globalPos)
{
    auto* column = new QWidget;
    column->setObjectName("statusMenu");
    auto* v = new QVBoxLayout(column);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    for (const StatusRow& s : kStatuses)
        v->addWidget(_buildStatusItem(ctx, s.label, QColor::fromRgba(s.color), s.code), 0, Qt::AlignLeft);
    v->addWidget(_buildCopyNumber(ctx));
    auto* box = new RoundBox(column, QMargins(8, 8, 8, 8), Style::popupBoxDecoration1());
    QWidget* root = OverlayRoot::root(ctx);
    // The click arrives in screen coordinates and is mapped into the overlay root. Without a root
    // the position is passed on as it is.
    const QPointF at = root ? QPointF(root->mapFromGlobal(globalPos.toPoint())) : globalPos;
    // The id must be stored, because closeMenu() finds the menu by it.
    statics(ctx)._contextMenyItemId = OverlayLayer::showAt(ctx, at, box);
}

QWidget* PersonaHeader::_buildStatusItem(TKD::UiContext& ctx, const QString& label, QColor color, int32_t status)
{
    auto* item = new QWidget;
    item->setObjectName("status_" + QString::number(status));
    QHBoxLayout* h = row(item, 8);
    h->setContentsMargins(7, 7, 7, 7);
    h->addWidget(new StatusCircle(color));
    auto* text = new FadeText(label, PersonaStyle::body());
    text->setObjectName("statusLabel");
    text->setLineHeight(PersonaStyle::kBodyLineHeight);
    h->addWidget(PersonaStyle::padded(text, 0, 0, 0, 2));
    // Holds the item at its layout's size hint, so its press area ends with the label and doesn't
    // span the menu's width.
    h->setSizeConstraint(QLayout::SetFixedSize);
    TKD::UiContext* c = &ctx;
    Link::Options o;
    o.onTap = [c, status] {
        // The menu closes after the tap even when there is no session to set the status on.
        if (TKD::TkdUserSession* session = TKD::TkdUserSession::current(*c)) session->setOnlineStatus(status);
        closeMenu(*c);
    };
    Link::attach(item, o);
    return item;
}

QWidget* PersonaHeader::_buildCopyNumber(TKD::UiContext& ctx)
{
    auto* link = new QWidget;
    link->setObjectName("copyNumber");
    QHBoxLayout* h = row(link, 8);
    h->addWidget(new RoundTile(40, QColor::fromRgba(KitColors::lightGreyFill),
                               PersonaStyle::icon(ctx, "assets/img/copy.svg", 20, std::nullopt)));
    auto* copy = new FadeText("Copy number", PersonaStyle::body());
    copy->setObjectName("copyNumberLabel");
    copy->setLineHeight(PersonaStyle::kBodyLineHeight);
    h->addWidget(copy);
    h->addSpacing(16);
    TKD::UiContext* c = &ctx;
    Link::Options o;
    o.onTap = [c] {
        TKD::TkdUserSession* session = TKD::TkdUserSession::current(*c);
        // Read at the tap and not when the menu is built, so the number copied is the one selected
        // at that moment.
        const QString text = session && session->selectedNumber() ? session->selectedNumber()->display : QString();
        QGuiApplication::clipboard()->setText(text);
        closeMenu(*c);
    };
    Link::attach(link, o);
    auto* box = new TopLineBox(link);
    return box;
}

void PersonaHeader::_showSelector()
{
    PersonaNumberPopup::show(m_ctx, this);
}

} // namespace Tallik::Widgets
