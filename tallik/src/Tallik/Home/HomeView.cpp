/*
 * Draws the home page as one scrolling column, which is emptied and filled again on a change.
 * Listeners for the meetings, the users and the selected persona mark what must be made anew and
 * ask for a deferred rebuild, while a resize to another viewport size rebuilds at once. The
 * rebuild first takes the kept rows out of the column, then adds the sections from top to bottom,
 * reusing a row when its flag and the data it was built for allow it, and at the end drops the
 * rows it did not take. Tap handlers hold the context or a guarded pointer, not the bare view.
 */
#include "Tallik/Home/HomeView.h"

#include "Tallik/Meetings/CreateMeetingDialog.h"
#include "TKD/TkdUserSession.h"
#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazContactsFilter.h"
#include "TKD/Zaz/ZazContactsList.h"
#include "TKD/Zaz/ZazMeetingsManager.h"
#include "TKD/Zaz/ZazUsersList.h"
#include "TKD/Zaz/ZazPersona.h"
#include "TKD/Zaz/ZazState.h"
#include "TKD/Zaz/ZazUser.h"
#include "Tallik/Widgets/Layout/ClearLayout.h"
#include "Tallik/Contacts/ContactCreatePage.h"
#include "Tallik/Contacts/ContactInfoPage.h"
#include "Tallik/Contacts/ContactsRow.h"
#include "Tallik/Home/HomeCardSize.h"
#include "Tallik/Home/HomeViewController.h"
#include "Tallik/Groups/GroupViewPage.h"
#include "Tallik/Groups/GroupWidget.h"
#include "Tallik/Home/JoinMeeting.h"
#include "Tallik/Meetings/InviteToMeetingDialog.h"
#include "Tallik/Meetings/MeetingWidget.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Controls/Button.h"
#include "Tallik/Widgets/Lists/HorizontalScrollBox.h"
#include "Tallik/Widgets/Overlay/ContextMenu.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Controls/Link.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/Widgets/Persona/PersonaHeader.h"
#include "Tallik/Widgets/Progress/WaitIndicator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QVBoxLayout>

namespace Tallik::Home {

using namespace Widgets;
using TKD::Zaz::ZazState;

namespace {

// The object name is built from the shown text, so "Contacts" is found as "homeSection.Contacts"
// and a reworded title also gets another name.
QLabel* sectionTitle(const QString& text)
{
    auto* title = KitLabel::make(text, KitFont::semibold(16), QColor::fromRgba(KitColors::grey));
    title->setContentsMargins(40, 0, 40, 8);
    title->setObjectName("homeSection." + text);
    return title;
}

// The dashed add-contact card.
class AddCard : public QWidget {
public:
    AddCard(TKD::UiContext& ctx, QSizeF size)
    {
        // resizeIn finds the card by this name, so the two strings must stay the same.
        setObjectName("addContactCard");
        setCardSize(size);
        setCursor(Qt::PointingHandCursor);
        auto* column = new QVBoxLayout(this);
        column->addStretch(1);
        column->addWidget(new AssetIcon(ctx, "assets/img/add.svg", {28, 28}, QColor::fromRgba(KitColors::accent)), 0,
                          Qt::AlignHCenter);
        auto* text = KitLabel::make("Add contact", KitFont::semibold(14), QColor::fromRgba(KitColors::accent));
        column->addWidget(text, 0, Qt::AlignHCenter);
        column->addStretch(1);
    }

    // 6 smaller than the regular card each way.
    void setCardSize(QSizeF size)
    {
        // The casts cut the fraction off: a 191.99 by 263 card gives a fixed size of 185 by 257.
        setFixedSize(static_cast<int>(size.width() - 6), static_cast<int>(size.height() - 6));
    }
    // The card of row, where it has one, takes the new size in place.
    static void resizeIn(QWidget* row, QSizeF size)
    {
        // The row may be the card itself or hold it at any depth. A null row, or one without a
        // card, is left alone; regulars relies on that when the empty row is already gone. AddCard
        // declares no Q_OBJECT, so the lookup goes by name and dynamic_cast confirms the type.
        if (auto* card = row ? dynamic_cast<AddCard*>(row->objectName() == "addContactCard"
                                                          ? row
                                                          : row->findChild<QWidget*>("addContactCard"))
                             : nullptr)
            card->setCardSize(size);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPen pen(QColor::fromRgba(KitColors::lineGrey), 1.5);
        // Qt counts dashes in pen widths, so 4 / 1.5 at a width of 1.5 draws dashes and gaps of 4
        // pixels.
        pen.setDashPattern({4.0 / 1.5, 4.0 / 1.5});
        p.setPen(pen);
        // The stroke reaches 0.75 to either side of its line, so moving the rectangle in by 1
        // keeps the border from being clipped at the widget's edge.
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
    }
};

} // namespace

HomeView::HomeView(TKD::UiContext& ctx, QWidget* parent) : QScrollArea(parent), m_ctx(ctx)
{
    setObjectName("homeView");
    setFrameShape(QFrame::NoFrame);
    // The column is stretched to fill the viewport, which gives the stretches between sections
    // their space. It stops shrinking at the minimum height that rebuild sets, and from there on
    // the view scrolls.
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A thin grey thumb over no track: the platform style drew the thumb in the track's light
    // colour and the rest of the track darker, so the page's top read as a handle at the bottom.
    verticalScrollBar()->setObjectName("homeViewScrollBar");
    verticalScrollBar()->setStyleSheet(
        "QScrollBar:vertical { background: transparent; width: 8px; margin: 0; border: none; }"
        "QScrollBar::handle:vertical { background: rgba(0, 0, 0, 90); border-radius: 4px; min-height: 18px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; border: none; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }");
    auto* box = new QWidget;
    box->setObjectName("homeViewColumn");
    m_column = new QVBoxLayout(box);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    setWidget(box);
    listenToPersonaContacts();
    ZazState::of(ctx).addListener(this);
    // Each tile follows its own meeting: the row is drawn again only when the list of meetings
    // changes (rebuild compares it), so a press or hover on a tile outlasts a meeting's update.
    auto changed = [alive = std::weak_ptr<bool>(m_alive), this](const std::shared_ptr<TKD::Zaz::ZazMeeting>&) {
        // The weak pointer expires together with the view's m_alive member, so a late call returns
        // before it touches this.
        if (alive.expired()) return;
        scheduleRebuild();
    };
    // One callback serves all three meeting events. It does not look at which meeting changed,
    // since rebuild compares the whole list with the one its row was built for.
    m_meetingsListener = TKD::Zaz::ZazMeetingsManager::addListener(ctx, changed, changed, changed);
    // The groups are read again when the persona's own user or a group's record changes; another
    // user's change (presence and the like) leaves the view as it is.
    m_usersListener = TKD::Zaz::ZazUsersList::createListener(
        ctx,
        [alive = std::weak_ptr<bool>(m_alive), this](tkd_zaz_user* changed) {
            if (alive.expired()) return;
            auto persona = ZazState::of(m_ctx).selectedPersona();
            auto user = persona ? persona->user() : nullptr;
            // Users are matched by their underlying handle. A null change, or no selected persona
            // with a user, counts as not concerning this view.
            if (!changed || !user || user->handle() != changed) return;
            _reloadGroups();
            scheduleRebuild();
        },
        [alive = std::weak_ptr<bool>(m_alive), this](uint64_t) {
            if (alive.expired()) return;
            _reloadGroups();
            scheduleRebuild();
        });
    // The groups are read before the first build, so that build already has their row. This build
    // runs directly, and the column must exist by then.
    _reloadGroups();
    rebuild();
}

HomeView::~HomeView()
{
    *m_alive = false;
    // The rows go while their scroll controllers (members) still live.
    delete takeWidget();
    // The view's shared pointer keeps the list alive up to here, even if the persona has let go of
    // it.
    if (m_list) m_list->delListener(this);
    // The state is looked up without assuming it exists, because at teardown it may be gone before
    // the view.
    if (auto* state = m_ctx.findSingle<ZazState>()) state->delListener(this);
    TKD::Zaz::ZazMeetingsManager::removeListener(m_ctx, m_meetingsListener);
    TKD::Zaz::ZazUsersList::removeListener(m_ctx, m_usersListener);
}

// Leaves the old list before it takes the new one, so a change of persona never leaves the view
// listening to two. With no persona or no contacts list, m_list stays null, and regulars then
// shows the syncing row unless the filter has contacts.
void HomeView::listenToPersonaContacts()
{
    if (m_list) m_list->delListener(this);
    m_list.reset();
    listensToContacts = false;
    if (auto persona = ZazState::of(m_ctx).selectedPersona(); persona && persona->contactsList()) {
        m_list = persona->contactsList();
        m_list->addListener(this);
        listensToContacts = true;
    }
}

void HomeView::onSelectedOtherPersona()
{
    // Forces a new meetings row even if the new persona's list should compare equal to the old
    // one.
    m_meetingsChanged = true;
    listenToPersonaContacts();
    _reloadGroups();
    scheduleRebuild();
}

void HomeView::scheduleRebuild()
{
    // Several changes before the scheduler runs end in one rebuild: the first one schedules it and
    // the others return here.
    if (m_rebuildPending) return;
    m_rebuildPending = true;
    m_ctx.scheduler().after(0, [this, alive = std::weak_ptr<bool>(m_alive)] {
        if (alive.expired()) return;
        // Lowered before the rebuild, so a change raised while it runs can schedule another one
        // instead of being lost.
        m_rebuildPending = false;
        rebuild();
    });
}

std::vector<std::shared_ptr<TKD::Zaz::ZazMeeting>> HomeView::meetings() const
{
    auto persona = ZazState::of(m_ctx).selectedPersona();
    // No persona or no meetings model reads as no meetings, and rebuild then leaves the section
    // out.
    if (!persona || !persona->meetings()) return {};
    return persona->meetings()->meetings();
}

void HomeView::_reloadGroups()
{
    std::vector<TKD::Zaz::ZazGroupInfo> groups;
    auto persona = ZazState::of(m_ctx).selectedPersona();
    auto user = persona ? persona->user() : nullptr;
    // Without a user handle or a users list the result is empty, which removes the Groups section
    // at the next build. Group ids of zero are skipped, and the others keep the order of the
    // user's own list.
    if (user && user->handle() && persona->usersList())
        for (uint32_t i = 0; i < user->groupsCount(); ++i)
            if (const uint64_t id = user->groupId(i)) groups.push_back(persona->usersList()->groupInfo(id));
    // The same groups keep their row, so a press or hover on a group outlasts a change of the
    // persona's user that leaves them as they were.
    if (groups != m_groups) m_groupsChanged = true;
    // The flag is raised here and lowered only by rebuild. A second reload that finds no
    // difference before that build therefore does not hide the change found by the first.
    m_groups = std::move(groups);
}

QString HomeView::emptyText()
{
    return QString::fromUtf8(
        "You currently have no contacts for this persona.\r\nClick on \u201cAdd contact\u201d to get "
        "started or simply search someone on Tallik and send them a friend request.");
}

QString HomeView::syncingText()
{
    return "We need some time to sync your contacts. While you wait you can add contacts manually.";
}

void HomeView::resizeEvent(QResizeEvent* e)
{
    QScrollArea::resizeEvent(e);
    // The viewport is compared, not the view, because the card sizes are worked out from the
    // viewport. An event that leaves it at the size last built for costs no rebuild.
    if (viewport()->size() != m_builtFor) rebuild();
}

// Starts an outgoing call marked as a meeting, under the persona's name and avatar. Nothing
// happens without a session or a persona, but a missing own number does not stop the call: the
// number fields are then empty strings.
void HomeView::hostMeetingNow()
{
    TKD::TkdUserSession* session = TKD::TkdUserSession::current(m_ctx);
    auto persona = ZazState::of(m_ctx).selectedPersona();
    if (!session || !persona) return;
    auto user = PersonaHeader::userOf(m_ctx, *persona);
    const TKD::OwnNumber& number = session->selectedNumber();
    TKD::TkdUserSession::OutCall more;
    more.name = user ? user->name() : QString();
    more.avatar = user ? user->avatarUrl() : QString();
    more.isMeet = true;
    session->startOutCall2(persona->uid(), number ? number->chatNumber() : QString(),
                           number ? number->display : QString(), more);
}

void HomeView::showScheduleMenu(QWidget* anchor)
{
    // The menu items capture the context and not the view, so they stay valid if the view goes
    // while the menu is open.
    TKD::UiContext& ctx = m_ctx;
    std::vector<CMItem> items;
    items.emplace_back(
        "Share personal meeting info",
        [&ctx] {
            // Session, number and persona are read at the tap and not when the menu opens, so a
            // change made in between is taken into account.
            TKD::TkdUserSession* session = TKD::TkdUserSession::current(ctx);
            if (!session) return;
            // This check also guards the later use of the number's e164. The persona has no such
            // check: without one the dialog gets 0 and an empty name.
            if (!session->selectedNumber() || session->selectedNumber()->e164.isEmpty()) {
                session->showErrorWithoutNumber();
                return;
            }
            auto persona = ZazState::of(ctx).selectedPersona();
            auto user = persona ? PersonaHeader::userOf(ctx, *persona) : nullptr;
            Meetings::InviteToMeetingDialog::show(ctx, persona ? persona->uid() : 0,
                                                  user ? user->name() : QString(), session->selectedNumber()->e164);
        },
        "assets/img/share2.svg");
    items.emplace_back(
        "Create new scheduled meeting ", [&ctx] { Meetings::CreateMeetingDialog::show(ctx, nullptr); },
        "assets/img/users.svg");
    ContextMenu::showUnder(ctx, std::move(items), OverlayAnchor(anchor));
}

QWidget* HomeView::topButtons()
{
    auto* row = new QWidget;
    row->setObjectName("homeTopButtons");
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 15, 0, 0);
    layout->setSpacing(20);
    layout->addStretch(1);
    auto button = [&](const QString& name, const QString& text, QRgb bg, QRgb fg, std::function<void()> tap) {
        ButtonTextOptions look;
        look.bgColor = QColor::fromRgba(bg);
        look.fgColor = QColor::fromRgba(fg);
        look.width = 210;
        look.styleText = KitFont::semibold(16);
        QWidget* b = Button::withText(std::move(tap), text, look);
        b->setObjectName(name);
        layout->addWidget(b);
        return b;
    };
    // The button row is kept across rebuilds, and its handlers reach the view through this
    // pointer, which turns null when the view is destroyed.
    QPointer<HomeView> self(this);
    button("homeHostMeeting", "Host meeting now", KitColors::green, KitColors::white, [self] {
        if (self) self->hostMeetingNow();
    });
    button("homeScheduleMeeting", QString::fromUtf8("Schedule meeting \u2304"), KitColors::lightAccent,
           KitColors::accent, [self] {
               if (!self) return;
               // The button does not exist yet when its own handler is made, so the handler looks
               // it up by name at the tap to anchor the menu.
               if (auto* b = self->findChild<QWidget*>("homeScheduleMeeting")) self->showScheduleMenu(b);
           });
    TKD::UiContext& ctx = m_ctx;
    button("homeJoinMeeting", "Join meeting", KitColors::greenFill, KitColors::green,
           [&ctx] { JoinMeeting::show(ctx); });
    layout->addStretch(1);
    return row;
}

QWidget* HomeView::addContactCard(QSizeF card)
{
    auto* add = new AddCard(m_ctx, card);
    TKD::UiContext& ctx = m_ctx;
    Link::Options link;
    link.onTap = [&ctx] {
        HomeViewController& pages = HomeViewController::instance(ctx);
        // Tapping again while the create page is already on top does not stack a second one.
        if (dynamic_cast<Contacts::ContactCreatePage*>(pages.currentPage().get())) return;
        pages.pushPage(std::make_shared<Contacts::ContactCreatePage>(ctx));
    };
    Link::attach(add, std::move(link));
    return add;
}

QWidget* HomeView::emptyRegulars(bool ready, QSizeF card)
{
    auto* row = new QWidget;
    row->setObjectName("homeRegularsEmpty");
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(Contacts::ContactsRow::kSide, 0, Contacts::ContactsRow::kSide, 0);
    if (ready) {
        layout->addWidget(addContactCard(card));
        layout->addSpacing(20);
    } else {
        layout->addWidget(WaitIndicator::build(m_ctx, 16));
    }
    auto* text = KitLabel::make(ready ? emptyText() : syncingText(), KitFont::regular(15),
                                QColor::fromRgba(KitColors::grey));
    text->setObjectName("homeRegularsText");
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    layout->addWidget(text, 1);
    return row;
}

// Gives the row under the Contacts title: the empty row when the filter is null or has no
// contacts, else the row of tiles. Both ways go through a keeper, so calling this on every rebuild
// does not by itself replace widgets.
QWidget* HomeView::regulars(QSizeF card)
{
    const std::shared_ptr<TKD::Zaz::ZazContactsFilter>& filter = ZazState::of(m_ctx).contactsFilter();
    TKD::UiContext& ctx = m_ctx;
    auto open = [&ctx](const std::shared_ptr<TKD::Zaz::ZazContact>& contact) {
        HomeViewController::instance(ctx).setSecondPage(std::make_shared<Contacts::ContactInfoPage>(ctx, contact));
    };
    if (!filter || filter->size() == 0) {
        // A null list counts as not ready, so the waiting row shows until a persona's list is
        // there and has loaded.
        const bool ready = m_list && std::static_pointer_cast<TKD::Zaz::ZazContactsList>(m_list)->isReady();
        // The same readiness keeps the row: another card size resizes its add-contact card in
        // place, so a press on it outlasts a new height of the tab.
        const bool same = m_emptyShows && m_emptyShows->first == ready;
        // This must come before m_emptyShows is overwritten, as it needs the size the row was last
        // given. The waiting row has no card to resize.
        if (same && m_emptyRow && ready && m_emptyShows->second != card) AddCard::resizeIn(m_emptyRow, card);
        m_emptyShows = std::pair<bool, QSizeF>(ready, ready ? card : QSizeF());
        // After contacts have come and gone m_emptyShows may still match, but the row itself was
        // dropped by then; keptOr sees the null pointer and makes a new one.
        return keptOr(m_emptyRow, same, [this, ready, card] { return emptyRegulars(ready, card); });
    }
    // Lets the bottom padding grow at a third of the card's rate above 185. A card 344 high gives
    // 1 + 159 / 185 / 3 = 1.29 and a padding of about 9; at 185 or less it stays 7.
    const double k = card.height() <= 185 ? 1 : 1 + (card.height() - 185) / 185 / 3;
    return keptRow(
        m_regularsRow, filter, card,
        [this, filter, card, open, k] {
            return new Contacts::ContactsRow(m_ctx, filter, card.height(), card.width(), open, true,
                                             {.baseHeight = 185,
                                              .showActions = true,
                                              .paddingBottom = 7 * k,
                                              .closingWidget = addContactCard(card),
                                              .restorationId = "regulars"});
        },
        [card, k](Contacts::ContactsRow& row) {
            // The closing add-contact card stays and takes the new size.
            AddCard::resizeIn(row.closingWidget(), card);
            // The closing card is handed back to the row it came from, so the same widget stays in
            // place.
            row.setTileSize(card.height(), card.width(), 7 * k, row.closingWidget());
        });
}

// Filters are compared by pointer and not by what they hold: another filter object means a new
// row, even with the same contacts in it. The used mark tells rebuild that this build took the
// row, and without it the row would be dropped at the end.
Contacts::ContactsRow* HomeView::keptRow(KeptRow& kept, const std::shared_ptr<TKD::Zaz::ZazContactsFilter>& filter,
                                         QSizeF card, const std::function<Contacts::ContactsRow*()>& make,
                                         const std::function<void(Contacts::ContactsRow&)>& resize)
{
    kept.used = true;
    if (kept.row && kept.filter == filter) {
        // Another card size keeps the row and its tiles, so a hovered tile's panel stays open.
        if (kept.card != card) resize(*kept.row);
        kept.card = card;
        return kept.row;
    }
    if (kept.row) {
        // The old row is still a child of the column's widget, so it is hidden at once. Its
        // deletion waits for the event loop, so an event handler of the row that is still running
        // can finish.
        kept.row->hide();
        kept.row->deleteLater();
    }
    kept = {make(), filter, card, true};
    return kept.row;
}

QWidget* HomeView::scrollRow(Widgets::RowScrollController& scroll, const QString& key, double itemWidth,
                            double height, int count, std::function<QWidget*(int)> item)
{
    HorizontalScrollBox::Config c;
    c.itemWidth = itemWidth;
    c.height = height;
    c.padding = kRowPadding;
    c.itemCount = count;
    c.storageKey = key;
    c.itemBuilder = std::move(item);
    auto* box = new HorizontalScrollBox(m_ctx, scroll, std::move(c));
    box->setObjectName("home." + key);
    return box;
}

QWidget* HomeView::meetingsRow(const std::vector<std::shared_ptr<TKD::Zaz::ZazMeeting>>& meetings)
{
    TKD::UiContext& ctx = m_ctx;
    // The builder holds its own copy of the list, because the box keeps it after the rebuild that
    // passed the list in has returned.
    return scrollRow(m_meetingsScroll, "meetings", 390, 98, static_cast<int>(meetings.size()),
                     [&ctx, meetings](int i) -> QWidget* {
                         const auto& meeting = meetings.at(static_cast<size_t>(i));
                         return new Meetings::MeetingWidget(ctx, Meetings::MeetingWidget::valuesOf(meeting), meeting);
                     });
}

QWidget* HomeView::groupsRow()
{
    TKD::UiContext& ctx = m_ctx;
    auto open = [&ctx](const std::optional<TKD::Zaz::ZazGroupInfo>& group, const std::optional<Groups::GroupWidget::Invite>&) {
        // Without a group the tap does nothing; an invite passed along is ignored here.
        if (group) HomeViewController::instance(ctx).pushPage(std::make_shared<Groups::GroupViewPage>(ctx, group));
    };
    // The builder captures a copy of the groups. A later _reloadGroups replaces m_groups, and the
    // indexes of a row still on screen must go on matching the list it was counted from.
    return scrollRow(m_groupsScroll, "groups", 345, 162, static_cast<int>(m_groups.size()),
                     [&ctx, open, groups = m_groups](int i) -> QWidget* {
                         Groups::GroupWidget::Options o;
                         o.width = 345;
                         o.withShadow = true;
                         return new Groups::GroupWidget(ctx, groups.at(static_cast<size_t>(i)), open, o);
                     });
}

// The caller decides whether the content still fits; this adds the check that the widget still
// exists, as the pointer reads null once it was destroyed. The replaced widget is hidden first so
// it does not show beside the new one.
QWidget* HomeView::keptOr(QPointer<QWidget>& kept, bool reuse, const std::function<QWidget*()>& make)
{
    if (kept && reuse) return kept;
    if (kept) {
        kept->hide();
        kept->deleteLater();
    }
    kept = make();
    return kept;
}

void HomeView::rebuild()
{
    // The kept rows leave the layout without being hidden (hiding one under the pointer would
    // close its tile's panel or drop a press); those that this build does not take again go after it.
    for (KeptRow* kept : {&m_regularsRow, &m_suggestedRow}) {
        if (kept->row) m_column->removeWidget(kept->row);
        kept->used = false;
    }
    for (QWidget* kept : {m_topButtons.data(), m_meetingsRow.data(), m_groupsRow.data(), m_emptyRow.data()})
        if (kept) m_column->removeWidget(kept);
    // With the kept rows out, the column holds just section titles and spacing, which are made
    // again on each build.
    Widgets::clearLayout(m_column);
    m_builtFor = viewport()->size();
    const auto scheduled = meetings();
    // With meetings the page needs more room, so both the least height and the start of the card
    // scale move up. In a viewport 600 high the column is 680 without meetings and 800 with them,
    // and it scrolls; the cards are then at their least height.
    const double reference = scheduled.empty() ? kReference : kReferenceWithMeetings;
    const double available = std::max<double>(viewport()->height(), reference);
    widget()->setMinimumHeight(static_cast<int>(reference));
    const double width = viewport()->width();
    const auto& suggested = ZazState::of(m_ctx).suggestedFilter();
    const bool withSuggested = suggested && suggested->size() > 0;
    m_column->addWidget(keptOr(m_topButtons, true, [this] { return topButtons(); }));
    if (!scheduled.empty()) {
        m_column->addSpacing(40);
        m_column->addWidget(sectionTitle("Scheduled meetings"));
        // The lists are equal when they hold the same meeting objects in the same order, so a
        // change inside a meeting does not replace the row.
        m_column->addWidget(keptOr(m_meetingsRow, !m_meetingsChanged && scheduled == m_meetingsBuiltFor,
                                   [this, &scheduled] { return meetingsRow(scheduled); }));
    }
    // Stored for an empty list too, so the next build compares with what was really shown last.
    // The flag is lowered only after the row above has read it.
    m_meetingsBuiltFor = scheduled;
    m_meetingsChanged = false;
    // With suggested contacts the spare height is shared out between the sections by stretches.
    // Without them the gaps are fixed and the spare height gathers at the bottom.
    if (withSuggested)
        m_column->addStretch(1);
    else
        m_column->addSpacing(40);
    m_column->addWidget(sectionTitle("Contacts"));
    m_column->addWidget(regulars(HomeCardSize::regular(width, available, reference)));
    if (withSuggested) {
        m_column->addStretch(1);
        m_column->addWidget(sectionTitle("Suggested"));
        // At a width of 1400, a reference of 680 and 880 available this gives 107 + 86 * 200 / 400
        // = 150 high and 139.5 wide, within the limit of 1400 / 7 = 200.
        const QSizeF card = HomeCardSize::suggested(width, available, reference);
        TKD::UiContext& ctx = m_ctx;
        m_column->addWidget(keptRow(m_suggestedRow, suggested, card, [&ctx, suggested, card] {
            return new Contacts::ContactsRow(
                ctx, suggested, card.height(), card.width(),
                [&ctx](const std::shared_ptr<TKD::Zaz::ZazContact>& contact) {
                    HomeViewController::instance(ctx).setSecondPage(
                        std::make_shared<Contacts::ContactInfoPage>(ctx, contact));
                },
                false, {.baseHeight = std::nullopt, .showActions = true, .restorationId = "suggested"});
        }, [card](Contacts::ContactsRow& row) {
            // This row was made without a closing card and with the default bottom padding, so a
            // resize passes the same again.
            row.setTileSize(card.height(), card.width(), Contacts::ContactsRow::Options{}.paddingBottom, nullptr);
        }));
        m_column->addStretch(1);
    } else {
        m_column->addSpacing(30);
    }
    if (!m_groups.empty()) {
        m_column->addWidget(sectionTitle("Groups"));
        m_column->addWidget(keptOr(m_groupsRow, !m_groupsChanged, [this] { return groupsRow(); }));
    }
    // Lowered even when there are no groups: the row is dropped below in that case, and the next
    // one is made anew whatever the flag says.
    m_groupsChanged = false;
    m_column->addStretch(1);
    // A contacts row goes when its section was not drawn in this build, for example once the
    // suggested filter has run empty. Resetting the record also releases its filter.
    for (KeptRow* kept : {&m_regularsRow, &m_suggestedRow})
        if (kept->row && !kept->used) {
            kept->row->hide();
            kept->row->deleteLater();
            *kept = {};
        }
    // These rows have no used mark; being absent from the column shows that this build did not
    // take them. The top buttons are not checked because every build adds them.
    for (QPointer<QWidget>* kept : {&m_meetingsRow, &m_groupsRow, &m_emptyRow})
        if (*kept && m_column->indexOf(kept->data()) < 0) {
            (*kept)->hide();
            (*kept)->deleteLater();
            *kept = nullptr;
        }
    // Shown now rather than on the deferred show of a visible parent, so a grab right after sees them.
    for (int i = 0; i < m_column->count(); ++i)
        if (QWidget* w = m_column->itemAt(i)->widget()) w->show();
}

} // namespace Tallik::Home
