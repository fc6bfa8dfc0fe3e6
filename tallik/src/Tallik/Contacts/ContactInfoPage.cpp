/*
 * Shows one contact as a card and keeps it current while the page is open. createWidget gives the
 * card its builders; content fills one slot per Section and stores a Shows snapshot, which
 * refreshWidget later compares to refill just the slots that differ. The contacts list, the block
 * list and the pulled cards call back into the page and lead to refresh. Buttons, menu items and
 * dialogs act through alive, and actions that yield another contact record end in replaceWith.
 * onPageRemoved undoes the registrations and sets m_removed, which silences late calls from the
 * list and the cards.
 */
#include "Tallik/Contacts/ContactInfoPage.h"

#include "TKD/TkdUserSession.h"
#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazChatsList.h"
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazContact.h"
#include "TKD/Zaz/ZazContactsList.h"
#include "TKD/Zaz/ZazNLCEntry.h"
#include "TKD/Zaz/ZazPersona.h"
#include "TKD/Zaz/ZazState.h"
#include "TKD/Zaz/ZazUser.h"
#include "TKD/Zaz/ZazUsersList.h"
#include "Tallik/Contacts/CntList.h"
#include "Tallik/Contacts/ContactCards.h"
#include "Tallik/Contacts/ContactEditPage.h"
#include "Tallik/Contacts/ContactPhoneNumbersItem.h"
#include "Tallik/Contacts/ContactSocialIds.h"
#include "Tallik/Contacts/GroupScreens.h"
#include "Tallik/Utils/PhoneNumber.h"
#include "Tallik/Utils/ViewController.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Avatars/Avatar2.h"
#include "Tallik/Widgets/Controls/Button.h"
#include "Tallik/Widgets/CardLayoutWidget.h"
#include "Tallik/Widgets/Avatars/ContactAvatar.h"
#include "Tallik/Widgets/Overlay/ContextMenu.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Controls/OvalLink.h"
#include "Tallik/Widgets/Layout/DropWidget.h"
#include "Tallik/Widgets/Dialogs/TallikConfirmDialog.h"
#include "Tallik/Widgets/Badges/VerifiedInfo.h"

#include <QHBoxLayout>
#include <QLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace Tallik::Contacts {

using namespace Widgets;
using TKD::Zaz::ZazContact;
using TKD::Zaz::ZazContactsList;
using TKD::Zaz::ZazState;

namespace {

// While a contact carries this flag, relationButton offers no relation, except that a blocked
// contact still shows as blocked.
constexpr uint32_t kRemoving = 0x10;
constexpr int kAvatarRadius = 16;
// Full height of the relation box while it holds a button; without one its target height is 0.
constexpr int kButtonBox = 52;
constexpr int kButtonBoxMs = 250;

// Connection status of ZazContact::connectionStatus.
enum Status : uint32_t { none = 0, notConnected = 1, sent = 2, received = 3, following = 4, followsYou = 5 };

// Wraps a page action for a button, menu item or dialog that may outlive the page: once the page
// is gone the tap does nothing. The locked pointer also keeps the page alive until fn returns,
// even when fn pops or replaces it. It needs a page already owned by a shared_ptr, so it is of no
// use in the constructor.
template <class Fn>
std::function<void()> alive(ContactInfoPage& page, Fn fn)
{
    std::weak_ptr<Utils::ViewPage> weak = page.weak_from_this();
    return [weak, fn] {
        if (auto p = weak.lock()) fn(static_cast<ContactInfoPage&>(*p));
    };
}

// Pads on the left and never cuts: binary(5, 4) gives "0101", while binary(37, 4) gives all of
// "100101".
QString binary(uint64_t v, int minDigits)
{
    return QString::number(v, 2).rightJustified(minDigits, '0');
}

} // namespace

// Picks the one relation button of the card. Being blocked wins over a pending removal, and that
// wins over the connection status. A received request gets no button here because requestRow
// answers it with its own pair.
ContactInfoPage::RelationButton ContactInfoPage::relationButton(const ZazContact& c, bool blocked)
{
    if (blocked) return {Relation::blocked, "BLOCKED"};
    if (c.flags() & kRemoving) return {};
    switch (c.connectionStatus()) {
    case notConnected: return {Relation::connect, c.isInAddressBook() ? "+ Request to connect" : "+ Connect"};
    case sent: return {Relation::requested, "Requested"};
    case following: return {Relation::following, "FOLLOWING"};
    case followsYou: return {Relation::followsYou, "FOLLOWS YOU"};
    default: return {};
    }
}

// Names the actions in the order they appear; actionRow maps each name to its icon and handler, so
// the strings must match there. Each action needs its permission bit in acl1 and a way to reach
// the contact. A service user with a user id but no call number, and not synthetic, can thus get
// "Message" and nothing else.
std::vector<QString> ContactInfoPage::actionNames(const ZazContact& c)
{
    std::vector<QString> out;
    const bool canCall = !c.callNumber().isEmpty() || c.isSynthetic();
    if (allows(c.acl1(), Permission::call) && canCall) out.emplace_back("Call");
    // A user id is enough for a chat, but a telephone contact needs a number from which message
    // can look up the user.
    if (allows(c.acl1(), Permission::message) && (!c.callNumber().isEmpty() || (c.isTallik() && c.userId() != 0)))
        out.emplace_back("Message");
    if (c.isTallik() && canCall) {
        if (allows(c.acl1(), Permission::video)) out.emplace_back("Video");
        if (allows(c.acl1(), Permission::meeting)) out.emplace_back("Meeting");
    }
    return out;
}

QString ContactInfoPage::logLine(const ZazContact& c)
{
    return "Show contact page (tallik: " + QString(c.isTallik() ? "true" : "false") +
           " id:" + QString::number(c.abId()) + " uid:" + QString::number(c.userId()) +
           " impl:" + QString::number(reinterpret_cast<quintptr>(c.handle())) + ", acl1: " + binary(c.acl1(), 4) +
           ", flags: " + binary(c.flags(), 1) + ")";
}

// The entry point for opening a contact that may stand for a group. It gives null for a missing or
// invalid contact, so callers must check the result.
std::shared_ptr<Utils::ViewPage> ContactInfoPage::pageFor(TKD::UiContext& ctx, const std::shared_ptr<ZazContact>& contact)
{
    if (!contact || !contact->isValidObj()) return nullptr;
    // The full info comes first because groupOf decides by the loaded group id.
    contact->loadFullInfo();
    if (std::optional<TKD::Zaz::ZazGroupInfo> group = groupOf(*contact)) return GroupScreens::groupPage(ctx, *group);
    return std::make_shared<ContactInfoPage>(ctx, contact);
}

// A group id of 0 means that the contact is no group.
std::optional<TKD::Zaz::ZazGroupInfo> ContactInfoPage::groupOf(const ZazContact& contact)
{
    if (contact.info().groupId == 0) return std::nullopt;
    TKD::Zaz::ZazGroupInfo group;
    group.groupId = contact.userInfo().groupId;
    group.info = contact.userInfo();
    return group;
}

// A null contact is replaced by an empty one, so m_contact can be read without a check everywhere
// in the page.
ContactInfoPage::ContactInfoPage(TKD::UiContext& ctx, std::shared_ptr<ZazContact> contact, bool ugcShow)
    : PageWithMenu(true), m_ctx(ctx), m_contact(contact ? std::move(contact) : ZazContact::empty(ctx))
{
    ctx.log.event(logLine(*m_contact));
    if (ugcShow && m_contact->isTallik()) {
        // The pull may end after the page is destroyed, so the callback tests this token before it
        // touches any member.
        std::weak_ptr<bool> alive = m_alive;
        m_cards = ContactCards::open(ctx, m_contact, [this, alive] {
            if (alive.expired() || m_removed) return;
            // Shows records just whether there are cards, not what is in them; this flag makes
            // refreshWidget rebuild the section even when that answer stays the same.
            m_cardsChanged = true;
            refresh();
        });
    }
    // Kept for the page's lifetime, so the listener is later removed from the very list it was
    // added to, whichever persona is selected by then.
    m_list = contactsList();
    if (m_list && ZazState::of(ctx).client()) {
        std::weak_ptr<ZazContactsList> weakList = m_list;
        auto onChanged = [this](tkd_zaz_cnt* c) {
            // The list reports changes of all its contacts; the handle tells whether this page's
            // contact is meant.
            if (m_removed || !c || c != m_contact->handle()) return;
            m_contact->loadFullInfo();
            refresh();
        };
        auto onRemoved = [this](tkd_zaz_cnt* c) {
            if (m_removed || !c || c != m_contact->handle()) return;
            // A telephone contact is gone once its entry is removed. A service user still exists
            // without one, so the page goes on with the record the list gives for the user id.
            if (!m_contact->isTallik()) {
                popPage();
                return;
            }
            // The page can be replaced only while it sits on a controller's stack.
            if (controller() && m_list) replaceWith(m_list->needForUser(m_contact->userId()));
        };
        m_listener = m_list->createListener(onChanged, onRemoved);
    }
    Utils::BlockList::of(ctx).addListener(this);
    lookUpBlocked();
}

ContactInfoPage::~ContactInfoPage()
{
    // onPageRemoved has already unregistered a page that was taken off its stack; this covers one
    // destroyed without that. The block list is looked up, not created, as it may be gone before
    // the page.
    if (!m_removed) {
        if (auto* list = m_ctx.findSingle<Utils::BlockList>()) list->delListener(this);
        if (m_list && m_listener) m_list->removeListener(m_listener);
    }
}

std::shared_ptr<ZazContactsList> ContactInfoPage::contactsList() const
{
    auto persona = ZazState::of(m_ctx).selectedPersona();
    // Null when no persona is selected, so callers must allow for a missing list.
    return persona ? persona->contactsList() : nullptr;
}

void ContactInfoPage::lookUpBlocked()
{
    const Utils::BlockList::Contact* found =
        Utils::BlockList::of(m_ctx).findBlockedByUserId(CntList::blockKey(*m_contact));
    // The record is copied, so m_blocked does not depend on a pointer into the block list, which
    // may change later.
    m_blocked = found ? std::optional(*found) : std::nullopt;
}

void ContactInfoPage::onBlockedContactsChanged()
{
    lookUpBlocked();
    refresh();
}

void ContactInfoPage::refresh()
{
    update();
}

// Continues the page with the record an operation returned. A null or invalid record, or one with
// the handle already shown, means the page can stay: the contact is reloaded and the view
// refreshed. Any other handle needs a new page, because the listeners here match on the old
// handle.
void ContactInfoPage::replaceWith(const std::shared_ptr<ZazContact>& contact)
{
    if (!contact || !contact->isValidObj() || contact->handle() == m_contact->handle()) {
        m_contact->loadFullInfo();
        refresh();
        return;
    }
    contact->loadFullInfo();
    replaceThisPage(std::make_shared<ContactInfoPage>(m_ctx, contact));
}

void ContactInfoPage::onPageRemoved()
{
    if (!m_removed) {
        // Set before the teardown steps, so a list or card callback that one of them sets off
        // returns at once. The flag also makes a second call skip the block, while the base class
        // is told each time.
        m_removed = true;
        Utils::BlockList::of(m_ctx).delListener(this);
        if (m_list && m_listener) m_list->removeListener(m_listener);
        // Watching is undone just when createWidget started it, which keeps the two calls paired.
        if (m_watching)
            if (auto persona = ZazState::of(m_ctx).selectedPersona(); persona && persona->usersList())
                persona->usersList()->unWatchContact(m_contact->handle());
        m_watching = false;
        if (m_cards) ContactCards::dispose(m_cards);
    }
    PageWithMenu::onPageRemoved();
}

// A synthetic contact and the persona's own contact get no menu button, so menuItems need not
// handle them.
QWidget* ContactInfoPage::rightButton(QWidget* parent)
{
    if (m_contact->isSynthetic() || m_contact->isSelfPersonaContact()) return nullptr;
    return PageWithMenu::rightButton(parent);
}

QWidget* ContactInfoPage::createWidget(Utils::ViewController&, QWidget* parent)
{
    // The widget may be built several times for one page; m_watching makes sure that the contact
    // is watched once. A synthetic contact or one without a handle is not watched at all.
    if (!m_contact->isSynthetic() && !m_watching && m_contact->handle())
        if (auto persona = ZazState::of(m_ctx).selectedPersona(); persona && persona->usersList()) {
            persona->usersList()->watchContact(m_contact->handle());
            m_watching = true;
        }
    std::weak_ptr<ContactInfoPage> weak = std::static_pointer_cast<ContactInfoPage>(shared_from_this());
    CardLayoutWidget::Config config;
    // The card may ask for its parts again later, for instance through rebuildAvatar. The builders
    // therefore hold the page weakly and return a blank widget once it is gone.
    config.avatarBuilder = [weak](double width, double height) -> QWidget* {
        auto page = weak.lock();
        return page ? page->avatar(width, height) : new QWidget;
    };
    config.infoBuilder = [weak](double factor) -> QWidget* {
        auto page = weak.lock();
        return page ? page->content(factor) : new QWidget;
    };
    config.page = shared_from_this();
    // Has to come before config is moved into the card, after which it no longer holds the
    // builders.
    m_scroll.keep(config);
    auto* card = new CardLayoutWidget(std::move(config), parent);
    card->setObjectName("page.contactInfo");
    m_card = card;
    return card;
}

QWidget* ContactInfoPage::avatar(double width, double height)
{
    Avatar2::Style style;
    style.borderRadius = kAvatarRadius;
    QWidget* picture = Avatar2::buildWidget(m_ctx, ContactAvatar::avatarInfo(*m_contact), height, width, style);
    if (!(m_contact->flags() & ZazContact::kFavorite)) return picture;
    auto* star = new AssetIcon(m_ctx, "assets/img/star.svg", {24, 24});
    star->setObjectName("cardFavoriteStar");
    star->setParent(picture);
    // Keeps the 24 px star 16 px from the top and right edges: at a width of 200 it sits at x =
    // 160.
    star->move(static_cast<int>(width) - 16 - 24, 16);
    return picture;
}

// Builds the name, price and relation button in one of two forms. From a factor of 0.5 up they are
// stacked, with the button in a box of its own; below that, name and button share one line. The
// button and price widgets are made first and then placed by whichever form applies.
QWidget* ContactInfoPage::titleBlock(double factor)
{
    const RelationButton rel = relationButton(*m_contact, m_blocked.has_value());
    QWidget* button = nullptr;
    // button stays null for Relation::none, and both forms below take that as nothing to place.
    if (rel.relation != Relation::none) {
        auto* inner = new QWidget;
        auto* row = new QHBoxLayout(inner);
        row->setContentsMargins(12, 0, 12, 0);
        row->setSpacing(4);
        if (rel.relation == Relation::requested) row->addWidget(new AssetIcon(m_ctx, "assets/img/clock.svg", {16, 16}));
        auto* text =
            KitLabel::make(rel.text, KitFont::semibold(14),
                           QColor::fromRgba(rel.relation == Relation::blocked ? KitColors::red : KitColors::darkText));
        text->setObjectName("relationText");
        row->addWidget(text);
        std::function<void()> action;
        switch (rel.relation) {
        case Relation::blocked: action = alive(*this, [](ContactInfoPage& p) { p.unblock(); }); break;
        case Relation::connect: action = alive(*this, [](ContactInfoPage& p) { p.requestToConnect(); }); break;
        case Relation::requested: action = alive(*this, [](ContactInfoPage& p) { p.withdraw(); }); break;
        case Relation::following: action = alive(*this, [](ContactInfoPage& p) { p.unfollow(); }); break;
        case Relation::followsYou: action = alive(*this, [](ContactInfoPage& p) { p.followBack(); }); break;
        case Relation::none: break;
        }
        button = new OvalLink(std::nullopt, 36, QColor::fromRgba(KitColors::lightGreyFill), inner, action);
        button->setObjectName("relationButton");
    }
    QWidget* price = nullptr;
    // The price is the upper half of acl1, and 0 means that no line is shown. An upper half of
    // 3000, in units of 1/100000 dollar, is 0.03 dollar a minute.
    if (const int64_t p = CntList::aclPrice(*m_contact); p != 0) {
        price = new QWidget;
        price->setObjectName("priceLine");
        auto* row = new QHBoxLayout(price);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        // Together with the stretch at the end this centres the price; the compact form leaves it
        // out and so aligns the price left.
        if (!(factor < 0.5)) row->addStretch(1);
        row->addWidget(new AssetIcon(m_ctx, "assets/img/phone.svg", {16, 16}, QColor::fromRgba(KitColors::grey)));
        auto* text = KitLabel::make("Call " + TKD::Zaz::ZazNLCEntry::strPriceNew(p) + "/min", KitFont::semibold(14),
                                    QColor::fromRgba(KitColors::darkText));
        text->setObjectName("priceText");
        row->addWidget(text);
        row->addStretch(1);
    }
    const bool verified = m_contact->flags() & ZazContact::kVerified;
    auto* block = new QWidget;
    block->setObjectName("titleBlock");
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (!(factor < 0.5)) {
        column->addWidget(CardLayoutWidget::buildTextTitle(m_ctx, CntList::nameOf(*m_contact), verified, 1));
        if (price) {
            column->addSpacing(8);
            column->addWidget(price);
        }
        auto* box = new QWidget;
        box->setObjectName("relationBox");
        // The box grows or shrinks from the height the last build gave it.
        const int target = button ? kButtonBox : 0;
        // A negative stored height means that no stacked form was built yet, so the first one
        // appears at its final size. Later, a button that appears animates the box from 0 to 52,
        // and one that vanishes from 52 to 0.
        const int from = m_relationBoxHeight < 0 ? target : m_relationBoxHeight;
        // The target is stored, not the height reached, so a rebuild in the middle of an animation
        // starts from the earlier target.
        m_relationBoxHeight = target;
        box->setFixedHeight(from);
        if (from != target) {
            auto* grow = new QVariantAnimation(box);
            grow->setObjectName("relationBoxAnimation");
            grow->setDuration(kButtonBoxMs);
            grow->setStartValue(from);
            grow->setEndValue(target);
            // The box is the connection's context as well as the parent, so refilling the header
            // in mid-animation ends both with the box.
            QObject::connect(grow, &QVariantAnimation::valueChanged, box,
                             [box](const QVariant& v) { box->setFixedHeight(v.toInt()); });
            grow->start(); // the box owns it
        }
        auto* boxRow = new QHBoxLayout(box);
        boxRow->setContentsMargins(0, 8, 0, 0);
        if (button) boxRow->addWidget(button, 0, Qt::AlignCenter);
        column->addWidget(box);
        return block;
    }
    auto* line = new QHBoxLayout;
    line->setSpacing(0);
    // The second argument grows with what shares the line: 20 for the verified mark and 162 for
    // the button, 182 with both.
    line->addWidget(CardLayoutWidget::titleText(CntList::nameOf(*m_contact), (verified ? 20 : 0) + (button ? 162 : 0)));
    if (verified) {
        line->addSpacing(2);
        line->addWidget(VerifiedInfo::mark(m_ctx, {}, 16));
    }
    line->addStretch(1);
    if (button) line->addWidget(button);
    column->addLayout(line);
    if (price) column->addWidget(price);
    return block;
}

// Lays out the action buttons with a stretch before the first and after each one, which spreads
// any number of them evenly. With no actions the row remains as an empty strip.
QWidget* ContactInfoPage::actionRow()
{
    auto* row = new QWidget;
    row->setObjectName("contactActions");
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 16, 0, 16);
    layout->addStretch(1);
    for (const QString& name : actionNames(*m_contact)) {
        QString icon;
        std::function<void()> action;
        if (name == "Call") {
            icon = "assets/img/phone.svg";
            action = alive(*this, [](ContactInfoPage& p) { p.call(false, false); });
        } else if (name == "Message") {
            icon = "assets/img/chat.svg";
            action = alive(*this, [](ContactInfoPage& p) { p.message(); });
        } else if (name == "Video") {
            icon = "assets/img/video-on.svg";
            action = alive(*this, [](ContactInfoPage& p) { p.call(true, false); });
        } else {
            icon = "assets/img/users.svg";
            action = alive(*this, [](ContactInfoPage& p) { p.call(false, true); });
        }
        QWidget* button = Button::contactAction(m_ctx, icon, action, name);
        button->setObjectName("action." + name);
        layout->addWidget(button);
        layout->addStretch(1);
    }
    return row;
}

// Lists the numbers in the contact's own order. The first one gets the highlighted actions and the
// last one drops its bottom padding: of three numbers, the first two are padded.
QWidget* ContactInfoPage::phoneSection()
{
    const auto& numbers = m_contact->info().phoneNumbers;
    auto* box = new QWidget;
    box->setObjectName("phoneSection");
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 16);
    column->setSpacing(8);
    column->addWidget(KitLabel::make("Phone numbers", KitFont::semibold(16), QColor::fromRgba(KitColors::darkText)));
    for (size_t i = 0; i < numbers.size(); ++i) {
        ContactPhoneNumbersItem::Options o;
        o.flavor = ContactPhoneNumbersItem::Flavor::contactCardExternalNumber;
        o.highlightedActions = i == 0;
        o.withHorizontalPadding = false;
        o.withBottomPadding = i + 1 < numbers.size();
        column->addWidget(new ContactPhoneNumbersItem(m_ctx, m_contact, numbers[i], o));
    }
    return box;
}

QWidget* ContactInfoPage::requestRow()
{
    auto* box = new QWidget;
    box->setObjectName("requestRow");
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* caption = KitLabel::make("Requested to connect", KitFont::regular(14), QColor::fromRgba(KitColors::grey));
    caption->setAlignment(Qt::AlignCenter);
    column->addWidget(caption);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // The object name is built from the label, so changing a text also changes the name by which
    // the button can be found.
    auto oval = [](const QString& text, QRgb color, std::function<void()> tap) {
        auto* label = KitLabel::make(text, KitFont::semibold(14), QColor::fromRgba(color));
        label->setContentsMargins(16, 0, 16, 0);
        auto* b = new OvalLink(std::nullopt, 36, QColor::fromRgba(KitColors::lightGreyFill), label, std::move(tap));
        b->setObjectName("request." + text);
        return b;
    };
    // The false for fromMenu makes applyRequest reload the card itself and, after "Accept", go on
    // to the follow-back question.
    buttons->addWidget(
        oval("Decline", KitColors::darkText, alive(*this, [](ContactInfoPage& p) { p.applyRequest(false, false); })));
    buttons->addSpacing(12);
    buttons->addWidget(
        oval("Accept", KitColors::green, alive(*this, [](ContactInfoPage& p) { p.applyRequest(true, false); })));
    buttons->addStretch(1);
    column->addLayout(buttons);
    return box;
}

// Takes a snapshot of what the sections would show now. Whatever buildSection reads for a section
// must be reflected here, or a change in it would not reach the screen until the page is built
// anew.
ContactInfoPage::Shows ContactInfoPage::showsNow() const
{
    const ZazContact& c = *m_contact;
    Shows s;
    s.avatar = ContactAvatar::avatarInfo(c);
    s.favorite = (c.flags() & ZazContact::kFavorite) != 0;
    const RelationButton rel = relationButton(c, m_blocked.has_value());
    // The text is kept beside the relation because one relation can have two labels: "+ Connect"
    // turns into "+ Request to connect" once the contact is in the address book.
    s.header = {QString::number(static_cast<int>(rel.relation)),
                rel.text,
                QString::number(CntList::aclPrice(c)),
                CntList::nameOf(c),
                (c.flags() & ZazContact::kVerified) ? "1" : "0",
                c.bio()};
    s.request = c.connectionStatus() == received;
    s.actions = actionNames(c);
    // Filled for telephone contacts alone, matching the test in buildSection, so new numbers of a
    // service user cause no rebuild.
    if (!c.isTallik()) s.phones = c.info().phoneNumbers;
    s.socials = c.info().socialIds;
    s.cards = m_cards && ContactCards::hasContents(m_cards);
    return s;
}

// Makes the widget of one section, or null when the contact has nothing for it; fillSlot then
// hides the slot. It relies on m_factor, which content sets, so that a later refill uses the size
// of the last full build.
QWidget* ContactInfoPage::buildSection(Section section)
{
    switch (section) {
    case header: return CardLayoutWidget::buildContactHeader2(titleBlock(m_factor), m_contact->bio(), m_factor);
    case request: return m_contact->connectionStatus() == received ? requestRow() : nullptr;
    case actions: return actionRow();
    case phones:
        return !m_contact->isTallik() && !m_contact->info().phoneNumbers.empty() ? phoneSection() : nullptr;
    case socials:
        return m_contact->info().socialIds.empty() ? nullptr
                                                   : ContactSocialIds::build(m_ctx, m_contact->info().socialIds);
    case cardsSection:
        // The key is a member of the page, so the cards' states carry over from one refill to the
        // next.
        return m_cards && ContactCards::hasContents(m_cards)
                   ? ContactCards::layout(m_ctx, m_cards, weak_from_this(), m_cardsLayoutKey)
                   : nullptr;
    case sectionCount: break;
    }
    return nullptr;
}

// Swaps the content of one section in place. The slots themselves stay in the column, so a section
// that comes back later appears at its proper position without the others being touched.
void ContactInfoPage::fillSlot(Section section)
{
    QWidget* slot = m_slots[section];
    // There is no slot to fill before the first build of the content.
    if (!slot) return;
    QLayout* layout = slot->layout();
    while (QLayoutItem* item = layout->takeAt(0)) {
        QWidget* old = item->widget();
        // Deleting a layout item leaves its widget alive, so the widget is fetched first and
        // dropped separately.
        delete item;
        dropWidget(old);
    }
    QWidget* shown = buildSection(section);
    if (shown) {
        layout->addWidget(shown);
        shown->show();
    }
    // A hidden widget takes no room in a box layout, so an empty section leaves no gap.
    slot->setVisible(shown != nullptr);
}

QWidget* ContactInfoPage::content(double factor)
{
    m_factor = factor;
    auto* column = new QWidget;
    column->setObjectName("contactInfoContent");
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The order of the Section enumerators is the order from top to bottom on the card.
    for (int i = 0; i < sectionCount; ++i) {
        auto* slot = new QWidget(column);
        auto* box = new QVBoxLayout(slot);
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(0);
        layout->addWidget(slot);
        m_slots[i] = slot;
        fillSlot(static_cast<Section>(i));
    }
    layout->addStretch(1);
    m_content = column;
    // Taken after the slots are filled, as the state that refreshWidget will compare with. The
    // build has also used the newest cards, so the pending flag is cleared.
    m_shows = showsNow();
    m_cardsChanged = false;
    return column;
}

// Brings the built card up to date piece by piece and returns true. False means that there is no
// live card, content or snapshot to patch, or that the page was removed, and that nothing was
// changed.
bool ContactInfoPage::refreshWidget()
{
    if (!m_card || !m_content || !m_shows || m_removed) return false;
    const Shows now = showsNow();
    const Shows& was = *m_shows;
    // Another picture or the favourite's star: the avatar alone is made anew in its place.
    if (!avatarShows(now, was)) m_card->rebuildAvatar();
    if (now.header != was.header) fillSlot(header);
    if (now.request != was.request) fillSlot(request);
    if (now.actions != was.actions) fillSlot(actions);
    if (now.phones != was.phones) fillSlot(phones);
    if (now.socials != was.socials) fillSlot(socials);
    if (now.cards != was.cards || m_cardsChanged) fillSlot(cardsSection);
    // was refers to the stored snapshot, so this has to come after the comparisons; assigned
    // earlier, the old and new states would always look equal.
    m_shows = now;
    m_cardsChanged = false;
    return true;
}

// Builds the menu from the state at the moment it opens: first the address-book and connection
// items, then the answers to a received request, the editor and the block item. For a contact
// outside the address book with a request already sent, no connect item is added.
std::vector<CMItem> ContactInfoPage::menuItems()
{
    const ZazContact& c = *m_contact;
    const uint32_t s = c.connectionStatus();
    const bool user = c.isTallik();
    std::vector<CMItem> items;
    // Each item goes through alive, since the menu can still be open when the page goes away.
    auto act = [this](auto fn) { return alive(*this, fn); };
    if (c.isInAddressBook()) {
        items.emplace_back("Favorite", act([](ContactInfoPage& p) { p.toggleFavorite(); }), QString(), MIState::enabled,
                           MIStyle::normal, std::vector<MIDecoration>{}, (c.flags() & ZazContact::kFavorite) != 0);
        if (s == notConnected)
            items.emplace_back(user ? "Request to connect" : "Add to address book",
                               act([](ContactInfoPage& p) { p.requestToConnect(); }));
        if (s == sent)
            items.emplace_back("Withdraw request", act([](ContactInfoPage& p) { p.withdraw(); }));
        else
            items.emplace_back("Remove from contacts", act([](ContactInfoPage& p) {
                                   // Removal waits for a confirmation, and the answer may come
                                   // long after the tap, so the dialog's action tests the page
                                   // again on its own.
                                   TallikConfirmDialog::push(p.m_ctx,
                                                             {"Remove contact",
                                                              "Are you sure, you want to remove " +
                                                                  CntList::nameOf(*p.m_contact) +
                                                                  " from address book ?",
                                                              "Cancel", "Continue",
                                                              alive(p, [](ContactInfoPage& q) { q.disconnect(); })});
                               }));
    } else if (s != sent) {
        QString text = "Add to address book";
        if (user)
            text = s == notConnected                    ? "Request to connect"
                   : (s == received || s == followsYou) ? "Follow back"
                                                        : "Connect";
        items.emplace_back(text, act([](ContactInfoPage& p) { p.requestToConnect(); }));
    }
    if (s == received) {
        items.emplace_back("Decline connect request", act([](ContactInfoPage& p) { p.applyRequest(false, true); }));
        items.emplace_back("Accept connect request", act([](ContactInfoPage& p) { p.applyRequest(true, true); }));
    }
    if (c.isInAddressBook())
        items.emplace_back(user ? "Edit local notes" : "Edit contact", act([](ContactInfoPage& p) {
                               // Without a controller there is no stack to push the editor on, and
                               // the tap does nothing.
                               if (Utils::ViewController* vc = p.controller())
                                   vc->pushPage(std::make_shared<ContactEditPage>(p.m_ctx, p.m_contact));
                           }));
    if (!m_blocked)
        items.emplace_back(user ? "Block user" : "Block number",
                           act([](ContactInfoPage& p) { Utils::BlockList::of(p.m_ctx).askForBlock(*p.m_contact); }));
    else
        items.emplace_back(m_blocked->isTallik() ? "Unblock user" : "Unblock number",
                           act([](ContactInfoPage& p) { p.unblock(); }));
    return items;
}

QWidget* ContactInfoPage::buildMenu()
{
    auto* menu = new ContextMenu(m_ctx, menuItems());
    menu->setObjectName("contactMenu");
    return menu;
}

void ContactInfoPage::call(bool video, bool meeting)
{
    TKD::TkdUserSession* session = TKD::TkdUserSession::current(m_ctx);
    // The call needs a number and a signed-in session; if either is missing, nothing happens.
    if (m_contact->callNumber().isEmpty() || !session) return;
    TKD::TkdUserSession::OutCall more;
    more.avatar = m_contact->avatarUrl();
    more.name = CntList::nameOf(*m_contact);
    more.withVideo = video;
    more.isMeet = meeting;
    session->startOutCall2(m_contact->userId(), m_contact->callNumber(), m_contact->defaultNumber(), more);
}

void ContactInfoPage::message()
{
    TKD::UiContext& ctx = m_ctx;
    // Captures the context and not the page, because the number lookup below may answer after the
    // page is closed; the chat is then still opened.
    auto startChat = [&ctx](uint64_t uid) {
        auto persona = ZazState::of(ctx).selectedPersona();
        if (!persona || !persona->chatsList()) return;
        if (auto chat = persona->chatsList()->startPrivateChat(uid)) ZazState::of(ctx).selectChat(chat);
    };
    if (m_contact->isTallik() && m_contact->userId() != 0) {
        startChat(m_contact->userId());
        return;
    }
    if (m_contact->callNumber().isEmpty()) return;
    Utils::PhoneNumber::lookup(ctx, m_contact->callNumberE164(), [startChat](const TKD::Zaz::ZazNLCEntry& entry) {
        // A user id of 0 means that the number belongs to no known user, so there is no one to
        // chat with.
        if (entry.userId != 0) startChat(entry.userId);
    });
}

// For a service user this sends a request; for a telephone contact it creates an address-book
// entry from the info shown. Either way the result goes to replaceWith, which just reloads this
// page if no valid record came back.
void ContactInfoPage::requestToConnect()
{
    if (!m_list || !ZazState::of(m_ctx).client()) return;
    std::shared_ptr<ZazContact> result = m_contact->isTallik() ? m_list->requestToConnect(m_contact->handle())
                                                               : m_list->createContact(m_contact->info());
    replaceWith(result);
}

// Following back is the ordinary connect request, put behind a question; the header button and an
// accepted request both lead here.
void ContactInfoPage::followBack()
{
    TallikConfirmDialog::push(m_ctx,
                              {"Follow back", "Do you want to follow " + CntList::nameOf(*m_contact) + "?", "Cancel",
                               "Follow", alive(*this, [](ContactInfoPage& p) { p.requestToConnect(); })});
}

void ContactInfoPage::unfollow()
{
    TallikConfirmDialog::push(m_ctx, {"Stop following", "Do you want to unfollow " + CntList::nameOf(*m_contact) + "?",
                                      "Cancel", "Unfollow", alive(*this, [](ContactInfoPage& p) { p.disconnect(); })});
}

void ContactInfoPage::withdraw()
{
    TallikConfirmDialog::push(m_ctx, {"Withdraw request", "Do you want to withdraw your request?", "Cancel", "Withdraw",
                                      alive(*this, [](ContactInfoPage& p) { p.disconnect(); })});
}

// Shared end of unfollowing, withdrawing and removing, each of which asks first. Taking the entry
// out of the address book ends all three cases; then a telephone contact's page closes, while a
// service user's goes on with the record for the user id.
void ContactInfoPage::disconnect()
{
    if (!m_list || !ZazState::of(m_ctx).client()) return;
    m_list->removeFromAdressBook(m_contact->abId());
    if (!m_contact->isTallik()) {
        popPage();
        return;
    }
    replaceWith(m_list->needForUser(m_contact->userId()));
}

void ContactInfoPage::applyRequest(bool accept, bool fromMenu)
{
    if (!m_list || !ZazState::of(m_ctx).client()) return;
    m_list->applyConnectRequest(m_contact->handle(), accept);
    // From the menu the answer is sent and nothing more. From the request row the card is reloaded
    // at once, and accepting leads on to the follow-back dialog.
    if (fromMenu) return;
    m_contact->loadFullInfo();
    refresh();
    if (accept) followBack();
}

void ContactInfoPage::unblock()
{
    // Needs the record found by lookUpBlocked; the card changes later, when the block list reports
    // through onBlockedContactsChanged.
    if (m_blocked) Utils::BlockList::of(m_ctx).askForUnblock(*m_blocked);
}

void ContactInfoPage::toggleFavorite()
{
    if (!m_list || !ZazState::of(m_ctx).client()) return;
    // Sends the opposite of the present flag and redraws nothing: the star follows when the list
    // reports the contact as changed and the listener reloads it.
    m_list->setFavorite(m_contact->abId(), !(m_contact->flags() & ZazContact::kFavorite));
}

} // namespace Tallik::Contacts
