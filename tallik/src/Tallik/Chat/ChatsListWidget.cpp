/*
 * Puts a search field above a list view in which the delegate paints chats and groups, while
 * suggestions are real widgets set on their rows. The field's text goes through the shared
 * controller to the model, whose resets and suggestion updates come back here to place or replace
 * those widgets. Mouse events of the viewport arrive in eventFilter, which turns them into hovers
 * and taps; a tap on any kind of row ends in m_onTap once a chat is known. m_rowShows remembers
 * what each suggestion widget was built to show, so that unchanged ones can stay.
 */
#include "Tallik/Chat/ChatsListWidget.h"

#include "Log/Redact.h"
#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazChat.h"
#include "TKD/Zaz/ZazChatsList.h"
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazContact.h"
#include "TKD/Zaz/ZazContactsFilter.h"
#include "TKD/Zaz/ZazNLCEntry.h"
#include "TKD/Zaz/ZazState.h"
#include "Tallik/Chat/ChatListItem.h"
#include "Tallik/Chat/ChatListItemDelegate.h"
#include "Tallik/Chat/ChatListItemWidget.h"
#include "Tallik/Contacts/CntList.h"
#include "Tallik/Utils/PhoneNumber.h"
#include "Tallik/Widgets/Text/TextController.h"
#include "Tallik/Widgets/Persona/ContactPhoneSelector.h"
#include "Tallik/Widgets/Overlay/ContextMenu.h"
#include "Tallik/Widgets/Text/KitLineEdit.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/Widgets/Text/SearchInput.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"
#include "Tallik/Widgets/Controls/Link.h"
#include "Tallik/Widgets/Overlay/TooltipOverlayItem.h"
#include "Tallik/Widgets/Badges/VerifiedInfo.h"

#include <QListView>
#include <QScrollBar>
#include <QMouseEvent>

#include <algorithm>
#include <utility>
#include <QVBoxLayout>

namespace Tallik::Chat {

using TKD::Zaz::ZazChat;

ChatsListWidget::ChatsListWidget(TKD::UiContext& ctx, std::shared_ptr<TKD::Zaz::ZazPersona> persona, OnTap onTap,
                                 std::shared_ptr<Widgets::TextController> searchController,
                                 std::shared_ptr<ZazChat> selectedChat, bool withMenu, QWidget* parent)
    : QWidget(parent),
      m_ctx(ctx),
      m_onTap(std::move(onTap)),
      m_controller(searchController ? std::move(searchController) : std::make_shared<Widgets::TextController>()),
      m_withMenu(withMenu),
      m_ticker(ctx, [this] {
          // The ticker's callback uses the delegate and the view, which are created further down,
          // so it must not run before the constructor is done.
          m_delegate->setDots(m_ticker.dots());
          m_delegate->setTime(m_ticker.ms());
          m_view->viewport()->update();
      })
{
    setObjectName("chatsList");
    m_model = new ChatsListModel(ctx, std::move(persona), this);
    m_model->setSelectedChat(selectedChat);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* searchRow = new QWidget(this);
    auto* searchBox = new QVBoxLayout(searchRow);
    searchBox->setContentsMargins(kSideMargin, 0, kSideMargin, kSearchGap);
    m_search = new Widgets::SearchInput(ctx, {}, searchRow);
    searchBox->addWidget(m_search);
    column->addWidget(searchRow);

    m_view = new QListView(this);
    m_view->setObjectName("chatsListView");
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The view's own selection is off because the selected chat comes from the model's shared
    // state.
    m_view->setSelectionMode(QAbstractItemView::NoSelection);
    // A click in the list leaves the keyboard focus in the search field.
    m_view->setFocusPolicy(Qt::NoFocus);
    // Without tracking, moves arrive only while a button is held, and hoverAt would miss the mouse
    // passing over a mark.
    m_view->setMouseTracking(true);
    m_view->viewport()->setAttribute(Qt::WA_Hover);
    m_view->viewport()->setCursor(Qt::PointingHandCursor);
    // Row heights differ, as the first suggestion also carries the header.
    m_view->setUniformItemSizes(false);
    m_delegate = new ChatListItemDelegate(ctx, *m_model, m_view->viewport());
    m_view->setItemDelegate(m_delegate);
    m_view->setModel(m_model);
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    column->addWidget(m_view, 1);

    m_view->viewport()->installEventFilter(this);
    // The delegate reports painting something animated, and the ticker in turn repaints the
    // viewport with new dots and time.
    m_delegate->setOnAnimated([this] { m_ticker.painted(); });
    QObject::connect(m_view, &QListView::customContextMenuRequested, this, [this](const QPoint& at) {
        // For a scroll area Qt gives this position in viewport coordinates, so indexAt can take it
        // unchanged.
        const QModelIndex i = m_view->indexAt(at);
        if (i.isValid()) showMenu(i.row(), Widgets::OverlayLayer::toWindow(m_ctx, m_view->viewport(), QPointF(at)));
    });

    m_controller->bind(m_search->field());
    QObject::connect(m_search->field(), &QLineEdit::textChanged, this, [this](const QString& t) {
        m_controller->setText(t);
        m_model->setSearchText(t);
    });
    // A controller passed in may already hold text, and its binding came before the connection
    // above, so the model is given that text here.
    m_model->setSearchText(m_controller->text());
    // A reset drops the view's index widgets. The view connected to the model earlier, in
    // setModel, so it has already dropped them when this runs.
    QObject::connect(m_model, &QAbstractItemModel::modelReset, this, [this] { placeSuggestionRows(); });
    m_model->onSuggestionsChanged = [this] { refreshSuggestionRows(); };
    // Suggestion widgets are built only for rows in view, so scrolling has to add those that come
    // in.
    QObject::connect(m_view->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { placeSuggestionRows(); });
}

ChatsListWidget::~ChatsListWidget()
{
    // The tooltip lives in the overlay layer and would outlast the list. The view is deleted in
    // this body while m_rowShows still exists, since destroyed row widgets erase their entries
    // from it.
    if (m_tipId >= 1) Widgets::OverlayLayer::hideTooltip(m_ctx, m_tipId);
    // The view and its delegate end before the model they draw.
    delete m_view;
}

// A tap is a left press and release over the same row (a right click opens the menu only).
bool ChatsListWidget::eventFilter(QObject* watched, QEvent* event)
{
    // This is the release of a link that refreshSuggestionRows found pressed in an outdated row.
    // The filter is taken off again and the event passed on, so the link still gets its tap.
    if (event->type() == QEvent::MouseButtonRelease && m_heldRow && watched != m_view->viewport()) {
        watched->removeEventFilter(this);
        // Queued, so that the link has dealt with the release before its row is replaced.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // The row is looked up by its widget, as its number may have changed since the
                // press. If it shows the right content again by now, it stays.
                for (int r = m_model->foundCount(); m_heldRow && r < m_model->rowCount(); ++r) {
                    const QModelIndex at = m_model->index(r);
                    if (m_view->indexWidget(at) != m_heldRow || showsCurrent(r, m_heldRow)) continue;
                    m_view->setIndexWidget(at, nullptr);
                    placeSuggestionRows();
                }
                m_heldRow = nullptr;
            },
            Qt::QueuedConnection);
        return false;
    }
    if (watched != m_view->viewport()) return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::Resize) placeSuggestionRows();
    if (event->type() == QEvent::MouseMove) hoverAt(static_cast<QMouseEvent*>(event)->position().toPoint());
    if (event->type() == QEvent::Leave) hoverAt(std::nullopt);
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease) {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() != Qt::LeftButton) return false;
        const QModelIndex at = m_view->indexAt(e->position().toPoint());
        if (event->type() == QEvent::MouseButtonPress) {
            // A press beside the rows stores -1.
            m_pressedRow = at.isValid() ? at.row() : -1;
        } else {
            // The pressed row is forgotten on any left release: pressing row 4 and releasing over
            // row 5 taps nothing. The second press of a double click is a different event type, so
            // its release finds -1 and the row is tapped once.
            const int pressed = std::exchange(m_pressedRow, -1);
            // The validity test is needed because an invalid index also has row -1.
            if (at.isValid() && at.row() == pressed) tapRow(pressed);
        }
    }
    return false;
}

QWidget* ChatsListWidget::buildItem(TKD::UiContext& ctx, const std::shared_ptr<ZazChat>& chat, OnTap onTap,
                                    QWidget* parent)
{
    return new ChatListItemWidget(ctx, chat, std::move(onTap), parent);
}

void ChatsListWidget::setPersona(const std::shared_ptr<TKD::Zaz::ZazPersona>& persona)
{
    m_model->setPersona(persona);
}

void ChatsListWidget::setSelectedChat(const std::shared_ptr<ZazChat>& chat)
{
    m_model->setSelectedChat(chat);
}

// Only the verified mark of a chat row has a tooltip. Its rectangle is worked out from the same
// look and layout functions on the row's current place, so it follows scrolling; no position means
// the mouse has left.
void ChatsListWidget::hoverAt(std::optional<QPoint> pos)
{
    std::optional<QRect> mark;
    const QModelIndex i = pos ? m_view->indexAt(*pos) : QModelIndex();
    const ChatsListModel::Row r = i.isValid() ? m_model->rowAt(i.row()) : ChatsListModel::Row{};
    if (r.kind == ChatsListModel::RowKind::chat && r.chat) {
        const ChatListItem::Look look = ChatListItem::lookOf(m_ctx, *r.chat, m_model->listState());
        const QRect rect = ChatListItem::layoutOf(QRectF(m_view->visualRect(i)), look).verified.toAlignedRect();
        if (look.verified && rect.contains(*pos)) mark = rect;
    }
    auto* shown = static_cast<Widgets::TooltipOverlayItem*>(Widgets::OverlayLayer::tooltip(m_ctx));
    // The tooltip now shown may belong to another widget and must then be left alone.
    if (shown && shown->id() != m_tipId) shown = nullptr;
    if (!mark) {
        if (shown) shown->onOwnerExit();
        return;
    }
    // Moving within the same mark keeps the tooltip; another rectangle replaces it.
    if (!shown || *mark != m_tipRect) {
        if (shown) Widgets::OverlayLayer::hideTooltip(m_ctx, m_tipId);
        m_tipRect = *mark;
        // The overlay layer holds the tooltip's callbacks, which may run after this list is gone.
        QPointer<ChatsListWidget> self(this);
        auto item = Widgets::TooltipOverlayItem::create(m_ctx,
                                                        Widgets::OverlayAnchor(m_view->viewport(),
                                                                               [self]() -> std::optional<QRect> {
                                                                                   if (!self) return std::nullopt;
                                                                                   return self->m_tipRect;
                                                                               }),
                                                        Widgets::VerifiedInfo::_createInfo(),
                                                        Widgets::TooltipOverlayItem::Direction::vertical, Qt::white,
                                                        false, [self] {
                                                            if (self) self->m_tipId = -1;
                                                        });
        // The id and the plain pointer are taken before the item is moved away.
        m_tipId = item->id();
        shown = item.get();
        Widgets::OverlayLayer::showTooltip(m_ctx, std::move(item));
    }
    shown->onOwnerEnter();
}

void ChatsListWidget::tapRow(int row)
{
    const ChatsListModel::Row r = m_model->rowAt(row);
    switch (r.kind) {
    case ChatsListModel::RowKind::chat:
        if (r.chat && m_onTap) m_onTap(r.chat);
        return;
    case ChatsListModel::RowKind::group:
        // A found group is known only by its info, so its chat is fetched from the list by id;
        // without one the tap does nothing.
        if (m_model->chatsList() && m_onTap)
            if (std::shared_ptr<ZazChat> chat = m_model->chatsList()->chatWithId(r.group.chatId)) m_onTap(chat);
        return;
    case ChatsListModel::RowKind::suggestion: tapSuggestion(r.suggestion); return;
    }
}

void ChatsListWidget::showMenu(int row, QPointF windowPos)
{
    if (!m_withMenu) return;
    const ChatsListModel::Row r = m_model->rowAt(row);
    // Groups and suggestions have no menu, even when the list was made with menus.
    if (r.kind != ChatsListModel::RowKind::chat || !r.chat) return;
    Widgets::ContextMenu::showAt(m_ctx, ChatListItem::menuItems(m_ctx, r.chat, r.chat->isChatMember()), windowPos);
}

// Walks from the topmost visible row to the bottom of the viewport and builds a widget for each
// suggestion row that has none yet. It may be called at any time: rows that already have a widget
// are passed over, so replacing one means removing it first.
void ChatsListWidget::placeSuggestionRows()
{
    const auto& filter = m_model->suggestions();
    if (!filter) return;
    const QRect area = m_view->viewport()->rect();
    const QModelIndex top = m_view->indexAt(area.topLeft());
    for (int r = top.isValid() ? top.row() : 0; r < m_model->rowCount(); ++r) {
        const QModelIndex index = m_model->index(r);
        if (m_view->visualRect(index).top() > area.bottom()) break;
        const ChatsListModel::Row row = m_model->rowAt(r);
        if (row.kind != ChatsListModel::RowKind::suggestion || m_view->indexWidget(index)) continue;
        const uint32_t s = row.suggestion;
        Contacts::CntList::ItemOptions options;
        options.abcGroup = false;
        options.suggestionsMark = false;
        options.showSmsPrice = true;
        QPointer<ChatsListWidget> self(this);
        QWidget* item = Contacts::CntList::buildItem(
            m_ctx, filter, s,
            [self, s] {
                if (self) self->tapSuggestion(s);
            },
            options);
        // The first suggestion gets an empty strip of the header's height above its item, inside
        // one common widget, because a row can hold just one index widget.
        if (row.header) {
            auto* column = new QWidget;
            column->setObjectName("chatsListSuggestion");
            auto* layout = new QVBoxLayout(column);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->setSpacing(0);
            auto* header = new QWidget(column);
            header->setFixedHeight(ChatListItemDelegate::headerHeight());
            header->setAttribute(Qt::WA_TransparentForMouseEvents);
            layout->addWidget(header);
            layout->addWidget(item, 1);
            item = column;
        }
        if (const auto shows = suggestionShows(r)) {
            m_rowShows[item] = *shows;
            // The map is keyed by address, so the entry must go with the widget; a later one at
            // the same address would otherwise inherit it.
            QObject::connect(item, &QObject::destroyed, this, [this, item] { m_rowShows.erase(item); });
        }
        // The view takes over the widget and deletes it when it is replaced.
        m_view->setIndexWidget(index, item);
    }
}

// What a row shows also depends on the contact before it, so both are loaded and passed on. With 5
// found rows, row 7 is suggestion 2 and is judged together with suggestion 1; suggestion 0 has no
// predecessor.
std::optional<Contacts::ContactRowShows> ChatsListWidget::suggestionShows(int row) const
{
    const auto& filter = m_model->suggestions();
    const ChatsListModel::Row r = m_model->rowAt(row);
    if (!filter || r.kind != ChatsListModel::RowKind::suggestion) return std::nullopt;
    const std::shared_ptr<TKD::Zaz::ZazContact> contact = filter->localObjAt(r.suggestion);
    if (contact->handle()) contact->loadShortInfo(filter.get());
    std::shared_ptr<TKD::Zaz::ZazContact> previous;
    if (r.suggestion > 0) {
        previous = filter->localObjAt(r.suggestion - 1);
        if (previous->handle()) previous->loadShortInfo();
    }
    Contacts::ContactRowShows shows = Contacts::ContactRowShows::of(*contact, previous.get(), r.suggestion, false);
    shows.header = r.header;
    return shows;
}

// A widget without an entry, or a row that is no longer a suggestion, counts as outdated.
bool ChatsListWidget::showsCurrent(int row, QWidget* widget) const
{
    const auto made = m_rowShows.find(widget);
    const auto now = suggestionShows(row);
    return made != m_rowShows.end() && now && made->second == *now;
}

// Takes away the widgets whose content no longer fits their row and lets placeSuggestionRows build
// new ones where they are in view. A widget with a pressed link is spared, as deleting it would
// lose the tap.
void ChatsListWidget::refreshSuggestionRows()
{
    for (int r = m_model->foundCount(); r < m_model->rowCount(); ++r) {
        const QModelIndex index = m_model->index(r);
        QWidget* row = m_view->indexWidget(index);
        if (!row || showsCurrent(r, row)) continue;
        // Links are plain QObjects (no meta object of their own): found by their C++ type.
        Widgets::Link* pressed = nullptr;
        for (QObject* o : row->findChildren<QObject*>())
            if (auto* link = dynamic_cast<Widgets::Link*>(o); link && link->isPressed() && link->target()) pressed = link;
        if (!pressed) {
            m_view->setIndexWidget(index, nullptr);
            continue;
        }
        // Its tap comes with the release; the row is brought up to date after it.
        m_heldRow = row;
        // Leads to the first branch of eventFilter. A second refresh during the same press does no
        // harm, since Qt does not install the same filter twice.
        pressed->target()->installEventFilter(this);
    }
    placeSuggestionRows();
}

// Ends in the same callback as a tap on a chat row; without a chats list or a chat nothing
// happens.
void ChatsListWidget::startChatWith(uint64_t uid)
{
    if (!m_model->chatsList()) return;
    std::shared_ptr<ZazChat> chat = m_model->chatsList()->startPrivateChat(uid);
    if (chat && m_onTap) m_onTap(chat);
}

void ChatsListWidget::tapSuggestion(uint32_t index)
{
    const auto& filter = m_model->suggestions();
    if (!filter) return;
    const std::shared_ptr<TKD::Zaz::ZazContact> contact = filter->at(index);
    if (!contact || !contact->handle()) return;
    // The user id and the numbers are read after this load, as the choice below depends on them.
    contact->loadFullInfo();
    if (contact->userId() != 0) {
        m_ctx.log.debug(QString("Start chat for suggested contact %1").arg(contact->userId()));
        // Cleared before the chat opens, so that a rebuild from then on filters again instead of
        // taking the text as already computed.
        m_model->resetFilterText();
        startChatWith(contact->userId());
        return;
    }
    // A contact without a user goes by its numbers: one is looked up directly, none gives a
    // warning, and two or more let the user choose.
    const size_t numbers = contact->totalNumbers();
    if (numbers == 1) {
        openNumber(contact->number(0)->chatNumber());
        return;
    }
    if (numbers == 0) {
        Widgets::TallikWarningDialog::show(m_ctx, "This contact not have a phone number", "Unable open chat");
        return;
    }
    QPointer<ChatsListWidget> self(this);
    Widgets::ContactPhoneSelector::show(m_ctx, contact, [self](std::optional<QString> number) {
        // No number means nothing was chosen, and no chat is opened.
        if (self && number) self->openNumber(*number);
    });
}

// The number's user once the lookup knows it (at once when known, else after the wait dialog).
void ChatsListWidget::openNumber(const QString& number)
{
    // The number is masked before it is written to the log.
    m_ctx.log.debug("Start chat for suggested number " +
                    QString::fromStdString(Log::maskedNumber(number.toStdString())));
    QPointer<ChatsListWidget> self(this);
    Utils::PhoneNumber::lookup(m_ctx, number, [self](const TKD::Zaz::ZazNLCEntry& entry) {
        // The list may be gone when the answer comes, and a user id of 0 means there is nobody to
        // open a chat with.
        if (self && entry.userId != 0) self->startChatWith(entry.userId);
    });
}

} // namespace Tallik::Chat
