/*
 * Draws the page of blocked contacts and keeps it in step with BlockList, which is the one source
 * of what it shows. The page listens from its constructor on; a change arrives in
 * onBlockedContactsChanged, which asks for an update, and refreshWidget then decides how much to
 * touch. Rows and count change in place, while a switch between empty and non-empty refills
 * m_middle through fillMiddle. Unblocking goes straight to BlockList and leaves the widgets alone,
 * so they follow only through that listener path.
 */
#include "Tallik/Privacy/AccessControlAlwaysBlock.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazPersona.h"
#include "TKD/Zaz/ZazState.h"
#include "TKD/Zaz/ZazUser.h"
#include "TKD/Zaz/ZazUsersList.h"
#include "TallikUtils/TextUtils.h"
#include "Tallik/CallFlow/FlowUi.h"
#include "Tallik/Privacy/AddBlockContactPage.h"
#include "Tallik/Utils/BlockList.h"
#include "Tallik/Utils/NotSelectedWidget.h"
#include "Tallik/Utils/ViewController.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Controls/Button.h"
#include "Tallik/Widgets/Avatars/Avatar2.h"
#include "Tallik/Widgets/Text/FadeText.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Controls/Link.h"
#include "Tallik/Widgets/Layout/PrivacyUi.h"
#include "Tallik/Widgets/Layout/ClearLayout.h"
#include "Tallik/Widgets/Text/TextLook.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace Tallik::Privacy {

namespace KitColors = Widgets::KitColors;
using TallikRest::Contacts::Contact;

namespace {

QWidget* contactRow(TKD::UiContext& ctx, const Contact& contact)
{
    // Zero and negative ids are not asked for, which also keeps the cast to unsigned from turning
    // -1 into a huge id.
    const int64_t uid = contact.userId();
    // The row shows what the list holds; the user is only asked for, so it is loaded for later.
    if (auto persona = TKD::Zaz::ZazState::of(ctx).selectedPersona(); persona && persona->usersList() && uid > 0)
        persona->usersList()->needUser(uint64_t(uid));
    auto* row = new QWidget;
    row->setObjectName("privacy.blocked." + contact.id);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(16, 0, 16, 0);
    h->setSpacing(16);
    TKD::TkdAvatarInfo avatar;
    // With a subscription only its avatar counts: if that has no URL, the URL stays empty and the
    // contact's own avatar is not tried. placeRows picks the URL for its key by the same rule.
    avatar.url = contact.subscription ? contact.subscription->avatar.url.value_or(QString())
                                      : contact.avatar.url.value_or(QString());
    // The initials come from the contact's own name, not the subscription's.
    avatar.initials = TallikUtils::TextUtils::extractInitials(contact.displayName.value_or(QString()));
    avatar.isTallik = true;
    avatar.defaultIndex = uid;
    avatar.plus = -1;
    Widgets::Avatar2::Style style;
    style.border = Widgets::AvatarBorderType::dual;
    h->addWidget(Widgets::Avatar2::buildWidget(ctx, avatar, 40, 40, style));
    // The cell: the name and the cross over a thin line.
    auto* cell = new QWidget;
    cell->setFixedHeight(80);
    auto* lined = new QVBoxLayout(cell);
    lined->setContentsMargins(0, 0, 0, 0);
    lined->setSpacing(0);
    auto* content = new QWidget;
    auto* c = new QHBoxLayout(content);
    c->setContentsMargins(0, 0, 0, 0);
    lined->addWidget(content, 1);
    QWidget* line = Widgets::PrivacyUi::divider();
    line->setObjectName("privacy.blocked.line");
    lined->addWidget(line);
    auto* name =
        new Widgets::FadeText(contact.getDisplayName(), Widgets::TextLook{16, QFont::DemiBold, KitColors::darkText});
    name->setObjectName("privacy.blocked.name");
    c->addWidget(name, 1);
    // The press comes long after this call, so the handler gets its own copy of the id and the
    // context's address instead of the contact reference.
    const QString id = contact.id;
    TKD::UiContext* context = &ctx;
    auto* close = new Widgets::AssetIcon(ctx, "assets/img/close.svg", {20, 20}, QColor::fromRgba(KitColors::red),
                                         [context, id] { Utils::BlockList::of(*context).unblockContact(id); });
    close->setObjectName("privacy.blocked.unblock");
    c->addWidget(close);
    h->addWidget(cell, 1);
    return row;
}

} // namespace

// Changes can arrive before createWidget has run; refreshWidget answers false as long as m_middle
// is null. The context is kept by reference and used again in the destructor, so it must outlive
// the page.
AccessControlAlwaysBlock::AccessControlAlwaysBlock(TKD::UiContext& ctx) : ViewPage(false), m_ctx(ctx)
{
    Utils::BlockList::of(ctx).addListener(this);
    m_listening = true;
}

// Covers a page that is destroyed without having been disposed.
AccessControlAlwaysBlock::~AccessControlAlwaysBlock()
{
    leave();
}

// The flag lets this run twice, from onPageDispose and then from the destructor, while the
// listener is removed once.
void AccessControlAlwaysBlock::leave()
{
    if (m_listening) Utils::BlockList::of(m_ctx).delListener(this);
    m_listening = false;
}

// Listening ends before the base class disposes, so a change of the block list can't ask a
// disposed page to update.
void AccessControlAlwaysBlock::onPageDispose()
{
    leave();
    ViewPage::onPageDispose();
}

void AccessControlAlwaysBlock::onBlockedContactsChanged()
{
    update();
}

void AccessControlAlwaysBlock::removeAll()
{
    // At once, as a row's cross does.
    Utils::BlockList::of(m_ctx).unblockAll();
}

// Without a controller the press does nothing.
void AccessControlAlwaysBlock::addContact()
{
    if (auto* c = controller()) c->pushPage(std::make_shared<AddBlockContactPage>(m_ctx));
}

// Pairs each contact with a key and a builder; a row whose key is unchanged is kept, and its
// builder isn't needed. Whatever contactRow shows must therefore be part of the key, or a change
// to it would leave the old row standing.
void AccessControlAlwaysBlock::placeRows()
{
    auto* rows = m_rowsBox ? static_cast<QVBoxLayout*>(m_rowsBox->layout()) : nullptr;
    if (!rows) return;
    std::vector<Widgets::KeptRows<RowKey>::Wanted> wanted;
    TKD::UiContext& ctx = m_ctx;
    for (const Contact& c : Utils::BlockList::of(m_ctx).contacts()) {
        const QString url = c.subscription ? c.subscription->avatar.url.value_or(QString()) : c.avatar.url.value_or(QString());
        RowKey key{c.id, c.getDisplayName(), url, c.displayName.value_or(QString()), c.userId()};
        // The contact is captured by value, so the builder doesn't depend on the block list's
        // storage. ctx names the UiContext itself, so capturing it by reference outlasts this
        // function.
        wanted.push_back({std::move(key), [&ctx, c] { return contactRow(ctx, c); }});
    }
    m_rows.place(rows, std::move(wanted));
}

// Returns true once the widgets match the list, and false when the widgets it would change are not
// there.
bool AccessControlAlwaysBlock::refreshWidget()
{
    if (!m_middle) return false;
    const auto& contacts = Utils::BlockList::of(m_ctx).contacts();
    // When the last contact is unblocked, empty() is true while m_shownEmpty is still false, so
    // the middle is cleared and refilled with the placeholder.
    if (contacts.empty() != m_shownEmpty) {
        // The header and list give way to the placeholder or the other way round; the rest stays.
        Widgets::clearLayout(m_middle->layout());
        fillMiddle();
        return true;
    }
    if (contacts.empty()) return true;
    if (!m_rowsBox || !m_count) return false;
    // Gives "3 contact(s)" for three contacts; fillMiddle builds the same text for a new header.
    m_count->setText(QString::number(contacts.size()) + " contact(s)");
    placeRows();
    return true;
}

// Expects m_middle to be set, with an empty vertical layout: createWidget passes a new one,
// refreshWidget clears it first.
void AccessControlAlwaysBlock::fillMiddle()
{
    auto* column = static_cast<QVBoxLayout*>(m_middle->layout());
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    const auto& contacts = Utils::BlockList::of(m_ctx).contacts();
    m_shownEmpty = contacts.empty();
    // Reset by hand, so that in the empty case nothing finds the former list's widgets, whether or
    // not they are already deleted.
    m_rowsBox = nullptr;
    m_count = nullptr;
    if (!contacts.empty()) {
        auto* header = new QWidget;
        auto* h = new QHBoxLayout(header);
        h->setContentsMargins(16, 16, 16, 16);
        auto* count = Widgets::KitLabel::make(QString::number(contacts.size()) + " contact(s)",
                                              Widgets::KitFont::semibold(14), QColor::fromRgba(KitColors::grey));
        count->setObjectName("privacy.blocked.count");
        m_count = count;
        h->addWidget(count, 1);
        QWidget* all = Widgets::Link::span(
            [weak] {
                if (auto s = std::static_pointer_cast<AccessControlAlwaysBlock>(weak.lock())) s->removeAll();
            },
            Widgets::KitFont::regular(14), QColor::fromRgba(KitColors::accent), "Remove all");
        all->setObjectName("privacy.blocked.removeAll");
        h->addWidget(all);
        column->addWidget(header);
        auto* list = new QScrollArea;
        list->setObjectName("privacy.blocked.list");
        list->setFrameShape(QFrame::NoFrame);
        list->setWidgetResizable(true);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto* rows = new QWidget;
        auto* r = new QVBoxLayout(rows);
        r->setContentsMargins(0, 0, 0, 0);
        r->setSpacing(0);
        // Takes the spare height, so a few rows stand at the top instead of spreading over the
        // area.
        r->addStretch(1);
        // placeRows finds its layout through m_rowsBox, so this comes before the call. m_rows must
        // also forget the rows of an earlier box, or it would take them for rows of this new,
        // empty one.
        m_rowsBox = rows;
        m_rows.forget();
        placeRows();
        list->setWidget(rows);
        // The list's offset is the page's: a change of the block list redraws the page where it stood.
        adoptScrollArea(list);
        column->addWidget(list, 1);
    } else {
        QWidget* empty = Utils::NotSelectedWidget::build(
            "No one seems to be here", "You can choose contacts from your address book or add them manually.");
        empty->setObjectName("privacy.blocked.empty");
        column->addWidget(empty, 1);
    }
    // Widgets added to a parent that is already on screen don't appear at once by themselves. On
    // the first build the middle isn't visible yet, and its children show together with the page.
    if (m_middle->isVisible())
        for (int i = 0; i < column->count(); ++i)
            if (QWidget* w = column->itemAt(i)->widget()) w->show();
}

QWidget* AccessControlAlwaysBlock::createWidget(Utils::ViewController&, QWidget* parent)
{
    // The handlers hold the page weakly, so a widget never keeps it alive and a late press finds
    // nothing to call. shared_from_this also requires that a shared_ptr already owns the page.
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    // The column takes the page's height: the list area gets what the header and the footer leave,
    // and scrolls on its own, so "Add contact" stays at the bottom.
    auto* body = new QWidget;
    body->setObjectName("privacy.alwaysBlock");
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 16, 0, 16);
    column->setSpacing(0);
    auto* middle = new QWidget;
    auto* m = new QVBoxLayout(middle);
    m->setContentsMargins(0, 0, 0, 0);
    m->setSpacing(0);
    // fillMiddle works through m_middle and its layout, so both must be in place before the call.
    m_middle = middle;
    fillMiddle();
    column->addWidget(middle, 1);
    auto* footer = new QWidget;
    auto* f = new QHBoxLayout(footer);
    f->setContentsMargins(16, 16, 16, 16);
    // The kit's text button.
    QWidget* add = Widgets::Button::text(
        [weak] {
            if (auto s = std::static_pointer_cast<AccessControlAlwaysBlock>(weak.lock())) s->addContact();
        },
        "Add contact");
    add->setObjectName("privacy.blocked.add");
    f->addWidget(add, 0, Qt::AlignHCenter);
    column->addWidget(footer);
    auto* page = new QWidget(parent);
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(CallFlow::FlowUi::centred(body, kContentWidth));
    return page;
}

} // namespace Tallik::Privacy
