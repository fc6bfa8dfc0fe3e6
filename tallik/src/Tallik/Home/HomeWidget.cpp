/*
 * Builds the Home tab and runs its contact search over a page stack that HomeViewController owns.
 * Typed text goes through onText to the filter; the filter reports back through
 * onContactsListUpdated, which decides whether results show, and rebuildPopup then draws them.
 * Filter, text, list offset and splitter live in Saved, one per context, so a new widget picks up
 * where the last one stopped. The widget listens to the filter, the persona state and the page
 * stack, and its destructor has to undo all three. A text generation counter ties the kept scroll
 * offset to the text it belongs to.
 */
#include "Tallik/Home/HomeWidget.h"

#include "TKD/TkdUserSession.h"
#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazContact.h"
#include "TKD/Zaz/ZazContactsFilter.h"
#include "TKD/Zaz/ZazContactsList.h"
#include "TKD/Zaz/ZazGroupInfo.h"
#include "TKD/Zaz/ZazPersona.h"
#include "Tallik/Widgets/Layout/ClearLayout.h"
#include "Tallik/Calls/CallBarWidget.h"
#include "Tallik/Groups/GroupViewPage.h"
#include "Tallik/Contacts/CntList.h"
#include "Tallik/Contacts/ContactRowShows.h"
#include "Tallik/Contacts/ContactInfoPage.h"
#include "Tallik/Home/HomeViewController.h"
#include "Tallik/Widgets/Layout/HorizontalSplitter.h"
#include "Tallik/Widgets/Lists/HeldRows.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitLineEdit.h"
#include "Tallik/Widgets/Persona/PersonaHeader.h"
#include "Tallik/Widgets/Controls/RoundLink.h"
#include "Tallik/Widgets/Text/SearchInput.h"
#include "Tallik/Widgets/Controls/TintedIcon.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QEvent>
#include <QScrollBar>
#include <QVBoxLayout>

#include <utility>

namespace Tallik::Home {

using namespace Widgets;
using TKD::Zaz::ZazContactsFilter;
using TKD::Zaz::ZazState;

HomeWidget::Saved::Saved(TKD::UiContext& ctx) : splitter(ctx, SplitterState::Pages::home, 380) {}

HomeWidget::Saved& HomeWidget::saved(TKD::UiContext& ctx)
{
    return ctx.single<Saved>();
}

// The text is left in place here: makeFilter clears it when it finds no filter, so the next visit
// starts with an empty search even if a widget destroyed later writes its text back.
void HomeWidget::onHomePageDeactivated(TKD::UiContext& ctx)
{
    Saved& s = saved(ctx);
    if (s.filter) s.filter->destroy();
    s.filter.reset();
}

// Leaves a usable filter in Saved, or none when no persona is selected or it has no contacts list.
// A filter of another persona is dropped first. It adds no listener, so a caller that wants
// updates must add one itself.
void HomeWidget::makeFilter()
{
    Saved& s = saved(m_ctx);
    auto persona = ZazState::of(m_ctx).selectedPersona();
    if (s.filter && persona && s.filter->personaUID() != persona->uid()) {
        s.filter->delListener(this);
        s.filter->destroy();
        s.filter.reset();
    }
    if (!s.filter) {
        // A new filter starts without a search, so text kept from an earlier one must not reappear
        // in the field.
        s.text.clear();
        if (persona && persona->contactsList()) s.filter = persona->contactsList()->createFilter(0, 1, true);
    }
}

HomeWidget::HomeWidget(TKD::UiContext& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx)
{
    setObjectName("page.home");
    m_held = new HeldRows(ctx, [this] { rebuildPopup(); }, this);
    // Must run before the search field is filled below, as it may clear the saved text.
    makeFilter();
    Saved& s = saved(ctx);
    // The saved search is applied before this widget listens to the filter, so no update can reach
    // rebuildPopup while the popup and field are still missing. For that reason m_shown is worked
    // out here by hand.
    if (s.filter && !s.text.isEmpty()) {
        s.filter->setFilter(1, s.text);
        m_shown = s.filter->size() > 0;
    }

    auto* header = new QWidget;
    header->setObjectName("homeHeader");
    header->setFixedHeight(kHeaderHeight);
    auto* left = new QWidget;
    auto* leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(0, 4, 0, 0);
    leftColumn->addWidget(new PersonaHeader(ctx, &HomeViewController::instance(ctx),
                                            {.key = QString(), .overlayYOffset = 0}, left),
                          0, Qt::AlignTop);
    leftColumn->addStretch(1);
    auto* right = new QWidget;
    auto* rightColumn = new QVBoxLayout(right);
    rightColumn->setContentsMargins(30, 30, 30, 30);
    SearchInputOptions search;
    search.hintText = "Search or enter something";
    search.onChanged = [this](const QString& text) { onText(text); };
    m_search = new SearchInput(ctx, std::move(search), right);
    m_search->setObjectName("homeSearch");
    m_search->field()->setText(s.text);
    // Focus changes of the field are seen in eventFilter, which needs them while another page
    // covers home.
    m_search->field()->installEventFilter(this);
    rightColumn->addWidget(m_search);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    headerRow->addWidget(new HorizontalSplitter(left, right, s.splitter));

    m_pageArea = new QWidget;
    m_pageArea->setObjectName("homePageArea");
    auto* pageLayout = new QVBoxLayout(m_pageArea);
    pageLayout->setContentsMargins(0, 0, 0, 0);

    auto* content = new QWidget;
    content->setObjectName("homeContent");
    m_content = content;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(header);
    auto* line = new QWidget;
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette pal = line->palette();
    pal.setColor(QPalette::Window, QColor::fromRgba(KitColors::paleDivider));
    line->setPalette(pal);
    column->addWidget(line);
    column->addWidget(m_pageArea, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new Calls::CallBarWidget(m_ctx, content, true));

    // The app's popup box: white, radius 8, the popup shadows, 8 inside. It stands over the tab's
    // content, under the bars of active calls, and moves down with the content when one shows.
    m_popupContent = new QWidget;
    auto* popupLayout = new QVBoxLayout(m_popupContent);
    popupLayout->setContentsMargins(0, 0, 0, 0);
    m_popup = OverlayLayer::defaultBox(m_popupContent);
    // The popup is a child of the content but in none of its layouts, so it can lie over the page;
    // placePopup sets its geometry, again on each resize seen by the filter installed next.
    m_popup->setParent(content);
    content->installEventFilter(this);
    m_popup->setObjectName("homeResults");
    m_popup->hide();

    if (s.filter) {
        s.filter->addListener(this);
        listensToContacts = true;
    }
    ZazState::of(ctx).addListener(this);
    // The page stack can outlive this widget, so its callback holds a guarded pointer and does
    // nothing once the widget is gone.
    QPointer<HomeWidget> self(this);
    m_pagesListener = HomeViewController::instance(ctx).createListener([self] {
        if (self) self->rebuildPage();
    });
    rebuildPage();
    rebuildPopup();
}

// Keeps the typed text for the next widget and takes back the three listeners. The filter itself
// is not destroyed, since Saved still owns it. The singles are looked up with findSingle and
// checked for null, because either may be gone when the context is being torn down.
HomeWidget::~HomeWidget()
{
    Saved& s = saved(m_ctx);
    if (m_search) s.text = SearchInput::removeSpecialChars(m_search->field()->text());
    if (s.filter) s.filter->delListener(this);
    if (auto* state = m_ctx.findSingle<ZazState>()) state->delListener(this);
    if (auto* pages = m_ctx.findSingle<HomeViewController>()) pages->delListener(m_pagesListener);
}

void HomeWidget::onText(const QString& text)
{
    Saved& s = saved(m_ctx);
    // A new generation marks the kept scroll offset as belonging to an older text; rebuildPopup
    // then starts the list at the top.
    ++s.generation;
    s.text = text;
    // Clearing the text hides the results at once, whereas a non-empty text waits for the filter's
    // update before m_shown changes.
    if (text.isEmpty()) {
        m_shown = false;
        rebuildPopup();
    }
    if (s.filter) s.filter->setFilter(1, text);
}

void HomeWidget::onContactsListUpdated()
{
    Saved& s = saved(m_ctx);
    // The text is tested too, because a filter can hold entries with nothing typed and must not
    // open the popup then.
    m_shown = s.filter && s.filter->size() > 0 && !s.text.isEmpty();
    rebuildPopup();
}

void HomeWidget::rebuild()
{
    rebuildPopup();
}

// Drops the filter whatever persona it belongs to, then starts an empty search for the one now
// selected. The listener has to be added again because makeFilter returns a new filter without
// one.
void HomeWidget::onSelectedOtherPersona()
{
    Saved& s = saved(m_ctx);
    if (s.filter) {
        s.filter->delListener(this);
        s.filter->destroy();
        s.filter.reset();
    }
    makeFilter();
    if (s.filter) s.filter->addListener(this);
    s.text.clear();
    m_search->clear();
    m_shown = false;
    rebuildPopup();
}

// Shows the top page of the stack. Only the bottom page, at depth 1, goes without a title bar.
// Both paths end in rebuildPopup, since the popup's visibility depends on the depth.
void HomeWidget::rebuildPage()
{
    QLayout* layout = m_pageArea->layout();
    HomeViewController& pages = HomeViewController::instance(m_ctx);
    // The same page at the same depth may bring what it shows up to date itself.
    if (layout->count() > 0 && pages.refreshTop()) {
        rebuildPopup();
        return;
    }
    Widgets::clearLayout(layout);
    layout->addWidget(pages.pages().size() == 1
                          ? pages.createWidget(m_pageArea)
                          : pages.createWidgetWithTitle(m_pageArea, Utils::ViewPageTitleType::small));
    rebuildPopup();
}

void HomeWidget::makeResultsList()
{
    auto* scroll = new QScrollArea;
    scroll->setObjectName("homeResultsScroll");
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* rows = new QWidget;
    m_resultRows = new QVBoxLayout(rows);
    m_resultRows->setContentsMargins(0, 0, 0, 0);
    m_resultRows->setSpacing(0);
    // The stretch stays last and keeps a short list at the top; result rows are placed above it.
    m_resultRows->addStretch(1);
    scroll->setWidget(rows);
    m_popupContent->layout()->addWidget(scroll);
    m_resultsScroll = scroll;
    QObject::connect(scroll->verticalScrollBar(), &QScrollBar::valueChanged, scroll, [this](int value) {
        Saved& kept = saved(m_ctx);
        // The offset is recorded only when the list was drawn for the current text. Otherwise,
        // between typing and the redraw, movement of the old list would be kept as the position of
        // the new one.
        if (kept.popupGeneration == kept.generation) kept.popupOffset = value;
    });
}

// Both actions carry the row's index, not the contact, and look the entry up again when tapped.
// That holds because a row is kept only while its contact stays at the same place.
QWidget* HomeWidget::buildResult(const std::shared_ptr<TKD::Zaz::ZazContact>& contact, uint32_t i)
{
    auto* row = new QWidget;
    row->setObjectName("homeResult");
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 8, 0);
    Contacts::CntList::ItemOptions options;
    options.contact = contact;
    options.abcGroup = false;
    QWidget* item = Contacts::CntList::buildItem(m_ctx, saved(m_ctx).filter, i, [this, i] { openEntry(i); }, options);
    m_held->watch(item);
    line->addWidget(item, 1);
    auto* call = new RoundLink(36, QColor::fromRgba(KitColors::lightAccent),
                               TintedIcon::centred(m_ctx, "assets/img/phone.svg", QColor::fromRgba(KitColors::accent),
                                                   {18, 18}),
                               [this, i] { callEntry(i); });
    call->setObjectName("homeResultCall");
    m_held->watch(call);
    line->addWidget(call, 0, Qt::AlignBottom);
    return row;
}

// Decides visibility, then either drops the list or reconciles its rows with the filter. While a
// row is held it returns at once, so even hiding waits; HeldRows calls it again through the
// callback given in the constructor.
void HomeWidget::rebuildPopup()
{
    if (!m_held->mayRemake()) return;
    const std::shared_ptr<ZazContactsFilter>& filter = saved(m_ctx).filter;
    const bool onHome = HomeViewController::instance(m_ctx).pages().size() == 1;
    // On home the results stay without focus; over another page they show only while the search
    // field has it.
    const bool visible = m_shown && filter && (onHome || m_search->field()->hasFocus());
    m_popup->setVisible(visible);
    if (!visible) {
        // A hidden popup holds no results: shown again, it opens at the offset its text keeps.
        if (m_resultsScroll) {
            m_resultsScroll->hide();
            // Deletion is left to the event loop, so a row whose own handler led here is not
            // destroyed under it. The row pointers and kept rows must be forgotten with it, or the
            // next showing would reuse dead widgets.
            m_resultsScroll->deleteLater();
        }
        m_resultsScroll = nullptr;
        m_resultRows = nullptr;
        m_results.forget();
        return;
    }
    if (!m_resultsScroll) makeResultsList();
    // Each result is kept while it shows the same contact at the same place, so a press, the
    // pointer's hover or a drag of the list outlasts an update of the filter.
    std::vector<KeptRows<Contacts::ContactRowShows>::Wanted> wanted;
    const uint32_t size = filter->size();
    std::shared_ptr<TKD::Zaz::ZazContact> previous;
    for (uint32_t i = 0; i < size; ++i) {
        std::shared_ptr<TKD::Zaz::ZazContact> contact = filter->localObjAt(i);
        if (contact->handle()) contact->loadShortInfo(filter.get());
        // Gives the contact of the preceding row, null for row 0, and remembers this one for the
        // next turn. What a row shows is compared with its predecessor included.
        const std::shared_ptr<TKD::Zaz::ZazContact> before = std::exchange(previous, contact);
        wanted.push_back({Contacts::ContactRowShows::of(*contact, before.get(), i, false),
                          [this, contact, i] { return buildResult(contact, i); }});
    }
    m_results.placeOverStretch(m_resultRows, std::move(wanted));
    // Comes after the rows are placed, because the height is taken from their size hint.
    placePopup();
    m_popup->raise();
    // The same text's list stays where it was left; a new text's starts at the top.
    Saved& s = saved(m_ctx);
    QScrollBar* bar = m_resultsScroll->verticalScrollBar();
    if (s.popupGeneration != s.generation) {
        s.popupGeneration = s.generation;
        s.popupOffset = 0;
        bar->setValue(0);
        return;
    }
    // A scroll bar clamps values to its range, so the layout is brought up to date first; with a
    // stale, shorter range the kept offset would be cut.
    m_popupContent->layout()->activate();
    if (bar->value() != s.popupOffset) bar->setValue(s.popupOffset);
}

bool HomeWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_content && event->type() == QEvent::Resize) placePopup();
    // At depth 1 focus does not affect the popup, so redraws are limited to deeper stacks. Events
    // are only observed here and pass on to the base class.
    if (m_search && watched == m_search->field() &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) &&
        HomeViewController::instance(m_ctx).pages().size() > 1)
        rebuildPopup();
    return QWidget::eventFilter(watched, event);
}

// With content 1000 wide the popup is 1000 - 410 - 30 = 560 wide; at 400 the result would be -40
// and becomes 0. Rows of height 200 give 216, the 16 being the box's padding above and below,
// while rows of 500 are capped at 380 and scroll.
void HomeWidget::placePopup()
{
    const int w = std::max(0, m_content->width() - kPopupLeft - kPopupRight);
    int h = kPopupMaxHeight;
    if (m_resultsScroll && m_resultsScroll->widget())
        h = std::min(kPopupMaxHeight, m_resultsScroll->widget()->sizeHint().height() + 16);
    m_popup->setGeometry(kPopupLeft, kPopupTop, w, h);
}

// Opens the entry now at this index: a group page for a group, a contact card otherwise. Without a
// filter or a valid contact the page stays as it is. Full info is requested before the group's
// data is read from the contact.
void HomeWidget::openEntry(uint32_t index)
{
    const std::shared_ptr<ZazContactsFilter>& filter = saved(m_ctx).filter;
    if (!filter) return;
    auto contact = filter->at(index);
    if (!contact || !contact->isValidObj()) return;
    contact->loadFullInfo();
    HomeViewController& pages = HomeViewController::instance(m_ctx);
    if (contact->isGroup()) {
        TKD::Zaz::ZazGroupInfo group;
        group.groupId = contact->userInfo().groupId;
        group.info = contact->userInfo();
        pages.setSecondPage(std::make_shared<Groups::GroupViewPage>(m_ctx, group), true);
        return;
    }
    pages.setSecondPage(std::make_shared<Contacts::ContactInfoPage>(m_ctx, contact), true);
}

// Calls the entry directly and leaves the page stack alone. A missing filter, contact or session
// ends it silently.
void HomeWidget::callEntry(uint32_t index)
{
    const std::shared_ptr<ZazContactsFilter>& filter = saved(m_ctx).filter;
    if (!filter) return;
    auto contact = filter->at(index);
    if (!contact || !contact->isValidObj()) return;
    contact->loadFullInfo();
    TKD::TkdUserSession* session = TKD::TkdUserSession::current(m_ctx);
    if (!session) return;
    session->startOutCall2(contact->userId(), contact->callNumber(), contact->defaultNumber(), {});
}

} // namespace Tallik::Home
