/*
 * Runs the number purchase in two pages: the first searches for numbers on offer, the second
 * confirms one and sends the order. On the first page, typed digits only change m_digits; the
 * timer asks m_search whether a new query is due, and startRequest() then replaces m_request,
 * whose reply is drawn by refresh(). Later changes mostly swap single widgets held in QPointers
 * instead of building the page again. A tapped offer pushes the confirmation page, which listens
 * to the phone-number manager and, once the number is added, pops itself and then the page below.
 * Widget callbacks hold weak pointers, because widgets can outlive their page.
 */
#include "Tallik/Numbers/PNMBuyNumberPage.h"
#include "Tallik/Widgets/Badges/Tag.h"

#include "Tallik/Login/TermsOfServiceLink.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazNLCEntry.h"
#include "Tallik/Widgets/Controls/TapBox.h"
#include "Tallik/Utils/ViewController.h"
#include "Tallik/Widgets/Controls/ComboBox.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Text/TextController.h"
#include "Tallik/Login/TermsOfServiceLink.h"
#include "Tallik/Pnv/CountryFlag.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Controls/Link.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"
#include "Tallik/Widgets/Progress/WaitIndicator.h"
#include "TallikUtils/PhoneNumberUtils.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QVBoxLayout>

namespace Tallik::Numbers {

using namespace Widgets;
using TKD::Zaz::Api::ZazPNMAvailableNumber;

namespace {

// Type 1 is the start and 3 the end; any other value, including the default 2, falls through to
// "Contains", so an unknown type still gets a label.
const char* matchText(uint32_t type)
{
    return type == 1 ? "Begins with" : type == 3 ? "Ends on" : "Contains";
}

// Labels wrap by default, which suits the long sentences; callers that need a single line, such as
// the number or the voice line, turn wrapping off again afterwards.
QLabel* text(const QString& t, int px, QRgb c, bool semibold = false)
{
    auto* l = KitLabel::make(t, semibold ? KitFont::semibold(px) : KitFont::regular(px), QColor::fromRgba(c));
    l->setWordWrap(true);
    return l;
}

// Puts fresh where slot stands in its parent's layout; the old widget goes.
void swapIn(QPointer<QWidget>& slot, QWidget* fresh)
{
    // The slot takes the new widget even when the old one is missing or has no layout, so later
    // calls already see the new one; in that case nothing is placed or deleted here.
    QWidget* old = slot;
    slot = fresh;
    if (!old || !old->parentWidget() || !old->parentWidget()->layout()) return;
    // replaceWidget() hands back the layout item that held the old widget, and the caller owns it.
    // Deleting the item leaves the widget itself alive, hence the separate deleteLater(). The new
    // widget takes over the old one's position, alignment and stretch.
    delete old->parentWidget()->layout()->replaceWidget(old, fresh);
    old->hide();
    // Deferred deletion matters when the swap is started by the old widget's own event: its
    // handler can still return before the object goes.
    old->deleteLater();
    fresh->show();
}

} // namespace

PNMBuyNumberPage::PNMBuyNumberPage(TKD::UiContext& ctx, bool assignToSelf, OnAdded onAdded)
    : m_ctx(ctx),
      m_assignToSelf(assignToSelf),
      m_onAdded(std::move(onAdded)),
      m_digitsField(std::make_shared<TextController>())
{
    // The first search starts before any widget exists, so refresh() finds its pointers empty and
    // falls back to update(). When createWidget() runs while the search is still going, the list
    // shows the wait indicator.
    startRequest(m_search.query());
    m_timer = ctx.scheduler().every(PurchaseSearch::kTickMs, [this] { onTimer(); });
}

// The timer's callback holds a bare this, so it must be cancelled before the page is gone. After
// onPageDispose() the id is 0 and nothing is cancelled a second time; this covers a page destroyed
// without being disposed.
PNMBuyNumberPage::~PNMBuyNumberPage()
{
    m_alive.reset();
    if (m_timer) m_ctx.scheduler().cancel(m_timer);
}

PNMDialog* PNMBuyNumberPage::showDialog(TKD::UiContext& ctx, OnAdded onAdded)
{
    return PNMDialog::showWithHomePageBuilder(ctx, [&ctx, &onAdded] {
        return std::make_shared<PNMBuyNumberPage>(ctx, true, std::move(onAdded));
    });
}

// Stops everything that could call back into the page: the timer, the request and, through
// m_alive, replies already on their way. Zeroing m_timer tells the destructor that the timer is
// done with.
void PNMBuyNumberPage::onPageDispose()
{
    if (m_timer) m_ctx.scheduler().cancel(m_timer);
    m_timer = 0;
    if (m_request) m_request->destroy();
    m_request.reset();
    m_alive.reset();
    PNMDialogPage::onPageDispose();
}

// Records the query in m_search first, because restartRequest() reads the country and the query
// back from there rather than taking them as arguments.
void PNMBuyNumberPage::startRequest(const QString& query)
{
    m_search.started(query);
    restartRequest();
}

void PNMBuyNumberPage::restartRequest()
{
    if (m_request) m_request->destroy();
    m_request = TKD::Zaz::Api::ZazAPIChooseNumber::create(m_ctx);
    // The guard is m_alive and not shared_from_this(), because the first call comes from the
    // constructor, where no shared pointer owns the page yet and shared_from_this() would throw.
    std::weak_ptr<bool> alive = m_alive;
    auto request = m_request;
    m_request->start(
        m_search.country(), m_search.query(), m_matchType,
        [this, alive, request] {
            // Two kinds of late reply are dropped: one for a disposed page, tested first so that
            // no member is touched, and one for a request that a newer search has replaced.
            // Without the second test an old reply would end the new search and draw the wrong
            // state.
            if (!alive.lock() || request != m_request) return;
            // ended() may change the country or the list of countries, so both are copied
            // beforehand and compared after. The country head is made again only on a difference;
            // an ordinary reply leaves it alone.
            const QString country = m_search.country();
            const QStringList countries = m_search.countries();
            m_search.ended(request->countries());
            if (country != m_search.country() || countries != m_search.countries()) refreshCountry();
            refresh();
        },
        [this, alive, request](const TKD::Zaz::Api::ZazError& e) {
            if (!alive.lock() || request != m_request) return;
            // A failure ends the search without a country list. The refresh() that follows
            // replaces the wait indicator, and the country head stays as it was.
            m_search.ended(std::nullopt);
            TallikWarningDialog::showError(m_ctx, "Fail get available phone numbers", e);
            refresh();
        });
    // Called after start(), so the list changes to the wait indicator while the request is out;
    // the callbacks call refresh() again when it ends.
    refresh();
}

// tick() gets the digits as they stand now and returns a query only when a search is due. That
// search redraws the button itself, hence the early return; otherwise "View more" is redrawn only
// if its countdown or enabled state moved.
void PNMBuyNumberPage::onTimer()
{
    const bool before = m_search.viewMoreEnabled();
    const int countdown = m_search.countdown();
    if (auto due = m_search.tick(m_digits)) {
        startRequest(*due);
        return;
    }
    if (countdown != m_search.countdown() || before != m_search.viewMoreEnabled()) refreshViewMore();
}

// Picking the current country again does nothing, so it neither empties the digits nor spends a
// search. Otherwise the digits are cleared before update(), because createWidget() fills the field
// from m_digits.
void PNMBuyNumberPage::chooseCountry(const QString& iso)
{
    if (iso == m_search.country()) return;
    m_search.setCountry(iso);
    m_digits.clear();
    startRequest(QString());
    // The flag, the name and the emptied digits; a focused field keeps the keys.
    m_digitsField->keepFocus();
    update();
}

void PNMBuyNumberPage::availableCountriesList(QWidget* anchor)
{
    // An id of -1 means that no list is open; ids from 0 up name an overlay item. Removing the
    // earlier one keeps a second tap on the selector from stacking two lists.
    if (m_countryList >= 0) OverlayLayer::removeItem(m_ctx, m_countryList);
    auto* list = new QWidget;
    list->setObjectName("pnmCountryList");
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(12, 8, 12, 8);
    column->setSpacing(4);
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    TKD::UiContext& ctx = m_ctx;
    for (const QString& iso : m_search.countries()) {
        auto* entry = new QWidget;
        entry->setObjectName("pnmCountry." + iso);
        auto* row = new QHBoxLayout(entry);
        row->setContentsMargins(4, 4, 4, 4);
        row->setSpacing(10);
        row->addWidget(Pnv::CountryFlag::build(ctx, iso, 20, 15));
        auto* texts = new QVBoxLayout;
        texts->setSpacing(0);
        texts->addWidget(text(TallikUtils::PhoneNumberUtils::getCountryNameByIsoCode(iso), 14, KitColors::darkText,
                              true));
        texts->addWidget(text(iso == "US" ? " Voice and SMS" : " Voice only", 12, KitColors::grey));
        row->addLayout(texts, 1);
        if (iso == m_search.country())
            row->addWidget(new AssetIcon(ctx, "assets/img/check.svg", {16, 16}, QColor::fromRgba(KitColors::accent)));
        // The list is closed and its id reset before chooseCountry() runs, since that redraws the
        // page, including the selector the list hangs from.
        Link::attach(entry, {[this, weak, iso] {
                                 if (!weak.lock()) return;
                                 if (m_countryList >= 0) OverlayLayer::removeItem(m_ctx, m_countryList);
                                 m_countryList = -1;
                                 chooseCountry(iso);
                             },
                             nullptr, false, nullptr, nullptr});
        entry->setCursor(Qt::PointingHandCursor);
        column->addWidget(entry);
    }
    // The close callback compares ids, so it only forgets its own list. If list 7 is replaced by
    // list 8 and the callback for 7 arrives late, m_countryList is 8 and stays 8.
    const int64_t id = OverlayLayer::nextId(ctx);
    m_countryList = id;
    OverlayLayer::showUnderCenter(
        ctx, id, anchor,
        [this, weak, id] {
            if (weak.lock() && m_countryList == id) m_countryList = -1;
        },
        OverlayLayer::defaultBox(list));
}

// The type is stored before startRequest(), which passes m_matchType on to the new request. The
// query is the last one searched, so only the way of matching changes.
void PNMBuyNumberPage::setMatchType(uint32_t type)
{
    if (type == m_matchType) return;
    m_matchType = type;
    startRequest(m_search.query());
    refreshMatch();
}

QWidget* PNMBuyNumberPage::createWidget(Utils::ViewController&, QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName("pnmBuy");
    auto* l = new QVBoxLayout(box);
    l->setContentsMargins(24, 16, 24, 16);
    l->setSpacing(10);
    m_country = countrySelector();
    l->addWidget(m_country, 0, Qt::AlignHCenter);
    QLabel* enter = text("Enter anything", 13, KitColors::grey);
    enter->setWordWrap(false);
    l->addWidget(enter, 0, Qt::AlignHCenter);
    auto* field = new QLineEdit;
    field->setObjectName("pnmBuyDigits");
    field->setAlignment(Qt::AlignCenter);
    field->setMaxLength(4);
    field->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,4}"), field));
    QFont digits = KitFont::semibold(28);
    digits.setLetterSpacing(QFont::AbsoluteSpacing, kDigitsSpacing);
    field->setFont(digits);
    field->setFixedWidth(172);
    m_digitsField->setText(m_digits);
    m_digitsField->bind(field);
    // textEdited fires for the user's typing but not for setText(), so filling the field above
    // does not come back here. No search starts from this handler; the timer picks up the new
    // m_digits.
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    QObject::connect(field, &QLineEdit::textEdited, field, [this, weak](const QString& t) {
        if (!weak.lock()) return;
        // True only when the field turns from empty to filled or back: "" to "5" swaps the
        // "Featured numbers" label for the match selector, while "5" to "52" leaves the selector
        // alone.
        const bool flips = t.isEmpty() != m_digits.isEmpty();
        m_digits = t;
        if (flips) refreshMatch();
    });
    l->addWidget(field, 0, Qt::AlignHCenter);
    auto* results = new QWidget;
    results->setObjectName("pnmBuyResults");
    m_results = results;
    l->addWidget(results, 1, Qt::AlignHCenter);
    fillResults(results);
    return box;
}

// Built from the search's current country each time, so refreshCountry() can swap in a whole new
// head. The column holds both the selector and the voice line, which depend on the same country
// and must change together.
QWidget* PNMBuyNumberPage::countrySelector()
{
    const QString country = m_search.country();
    auto* head = new QWidget;
    head->setObjectName("pnmBuyCountryHead");
    auto* column = new QVBoxLayout(head);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto* selector = new QWidget;
    selector->setObjectName("pnmBuyCountry");
    auto* selectorRow = new QHBoxLayout(selector);
    selectorRow->setContentsMargins(0, 0, 0, 0);
    selectorRow->setSpacing(8);
    selectorRow->addWidget(Pnv::CountryFlag::build(m_ctx, country, 20, 15));
    selectorRow->addWidget(text(TallikUtils::PhoneNumberUtils::getCountryNameByIsoCode(country), 16,
                                KitColors::darkText, true));
    // With one country or none there is nothing to choose, so the chevron, the tap and the hand
    // cursor are all left out.
    if (m_search.countries().size() >= 2) {
        selectorRow->addWidget(new AssetIcon(m_ctx, "assets/img/chevron-down.svg", {14, 14}));
        auto weakPage = std::weak_ptr<ViewPage>(shared_from_this());
        Link::attach(selector, {[this, weakPage, selector] {
                                    if (weakPage.lock()) availableCountriesList(selector);
                                },
                                nullptr, false, nullptr, nullptr});
        selector->setCursor(Qt::PointingHandCursor);
    }
    column->addWidget(selector, 0, Qt::AlignHCenter);
    QLabel* support = text(country == "US" ? "All numbers support Voice and SMS" : "All numbers support Voice only",
                           14, KitColors::grey);
    support->setObjectName("pnmBuySupport");
    support->setWordWrap(false);
    column->addWidget(support, 0, Qt::AlignHCenter);
    return head;
}

// Before the first build there is no head to replace, and nothing is lost: createWidget() reads
// the country from m_search itself.
void PNMBuyNumberPage::refreshCountry()
{
    if (m_country) swapIn(m_country, countrySelector());
}

void PNMBuyNumberPage::refresh()
{
    // The in-place path needs all three widgets. If any is missing the page is not built, or no
    // longer shown, and update() takes over.
    if (!m_results || !m_offers || !m_viewMore) return update();
    // In place, below the digits field and the match type: the field keeps the focus and the keys
    // typed meanwhile, and a press on the match type outlasts the search's end.
    swapIn(m_offers, numbersList());
    refreshViewMore();
}

// The cast tells which of two widgets stands here: a plain label while the digits are empty, a
// ComboBox once there are some. Only a ComboBox that is still wanted is kept and given new text;
// every other case swaps in a fresh widget.
void PNMBuyNumberPage::refreshMatch()
{
    if (!m_match) return refresh();
    // A new match type shows in the selector that stays (its items read the type when opened).
    if (auto* combo = dynamic_cast<ComboBox*>(m_match.data()); combo && !m_digits.isEmpty())
        return combo->setText(matchText(m_matchType));
    swapIn(m_match, filterTypeSelector());
}

void PNMBuyNumberPage::refreshViewMore()
{
    // This cannot loop with refresh(): that method tests m_viewMore too and goes to update()
    // before it would call back here.
    if (!m_viewMore) return refresh();
    // The button stays through the countdown's ticks: its text and state follow in place.
    TapBox::setPrimary(m_viewMore, m_search.viewMoreLabel(), m_search.viewMoreEnabled(), viewMoreTap());
}

QWidget* PNMBuyNumberPage::numberRow(TKD::UiContext& ctx, const ZazPNMAvailableNumber& n, std::function<void()> onTap)
{
    auto* row = new QWidget;
    auto* rl = new QHBoxLayout(row);
    rl->setContentsMargins(12, 8, 12, 8);
    rl->setSpacing(10);
    rl->addWidget(Pnv::CountryFlag::build(ctx, n.countryCode, 20, 15));
    rl->addWidget(text(n.number, 15, KitColors::darkText, true), 1);
    // A fee stands in a pill, after a "Premium" pill for a premium number.
    if (n.price > 0) {
        if (n.isPremium()) {
            QWidget* premium = Widgets::Tag::build(QColor::fromRgba(KitColors::withAlpha(KitColors::orange, 0x26)),
                                                   QColor::fromRgba(KitColors::orange), "Premium");
            premium->setObjectName("pnmOfferPremium");
            rl->addWidget(premium);
        }
        QWidget* price =
            Widgets::Tag::build(QColor::fromRgba(KitColors::lightAccent), QColor::fromRgba(KitColors::accent),
                                TKD::Zaz::ZazNLCEntry::strPriceNew(n.price));
        price->setObjectName("pnmOfferPrice");
        rl->addWidget(price);
    }
    auto* tap = new Widgets::TapBox(row, std::move(onTap));
    tap->setObjectName("pnmOffer." + n.number);
    return tap;
}

// Keeps each of the three parts in its own pointer so that it can be swapped later without the
// others. The stretch goes to the offers, so a long list scrolls while "View more" stays below it.
void PNMBuyNumberPage::fillResults(QWidget* results)
{
    // The match type, the offers and "View more" are 450 wide under the centred digits.
    results->setFixedWidth(kResultsWidth);
    auto* l = new QVBoxLayout(results);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(10);
    m_match = filterTypeSelector();
    l->addWidget(m_match);
    m_offers = numbersList();
    l->addWidget(m_offers, 1);
    m_viewMore = reloadButton();
    l->addWidget(m_viewMore);
}

QWidget* PNMBuyNumberPage::filterTypeSelector()
{
    if (m_digits.isEmpty()) return text("Featured numbers", 14, KitColors::grey);
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    auto* match = new ComboBox(
        m_ctx, matchText(m_matchType),
        [this] {
            std::vector<ComboBoxItem> items;
            for (uint32_t t : {1u, 2u, 3u}) items.push_back({matchText(t), QString::number(t), t == m_matchType});
            return items;
        },
        [this, weak](const QString& key) {
            if (weak.lock()) setMatchType(key.toUInt());
        },
        TextLook{15, QFont::Normal, KitColors::darkText});
    match->setObjectName("pnmBuyMatch");
    // Its menu checks the current match type.
    match->setListLook({.checkMark = true});
    return match;
}

// Shows one of three states, tested in this order: a running search, the numbers of the current
// request, or the "nothing found" note. Running comes first because a new request exists before it
// has numbers and would otherwise show that note.
QWidget* PNMBuyNumberPage::numbersList()
{
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    auto* list = new QWidget;
    auto* ll = new QVBoxLayout(list);
    ll->setContentsMargins(0, 0, 0, 0);
    if (m_search.running()) {
        QWidget* wait = WaitIndicator::build(m_ctx, 75);
        wait->setObjectName("pnmBuyWait");
        ll->addWidget(wait, 0, Qt::AlignHCenter);
    } else if (m_request && !m_request->numbers().empty()) {
        // Each tap keeps its own copy of the number, since the request that owns this list can be
        // replaced while the confirmation page still needs the value.
        for (const ZazPNMAvailableNumber& n : m_request->numbers())
            ll->addWidget(numberRow(m_ctx, n, [this, weak, n] {
                if (!weak.lock() || !controller()) return;
                controller()->pushPage(std::make_shared<PNMByNumberConfirmPage>(m_ctx, n, m_onAdded, m_assignToSelf));
            }));
    } else {
        // One line across the list: a wrapped label in the scrolled column lost its second line.
        ll->addSpacing(24);
        ll->addWidget(new AssetIcon(m_ctx, "assets/img/search.svg", {48, 48}, QColor::fromRgba(KitColors::grey)), 0,
                      Qt::AlignHCenter);
        QLabel* none = text(QString::fromUtf8("We couldn\u2019t find anything."), 14, KitColors::grey);
        none->setObjectName("pnmBuyNone");
        none->setWordWrap(false);
        none->setAlignment(Qt::AlignHCenter);
        ll->addWidget(none);
    }
    ll->addStretch();
    auto* scroll = new QScrollArea;
    scroll->setObjectName("pnmBuyOffers");
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(list);
    return scroll;
}

QWidget* PNMBuyNumberPage::reloadButton()
{
    auto* more = Widgets::TapBox::primary(m_search.viewMoreLabel(), m_search.viewMoreEnabled(), viewMoreTap());
    more->setObjectName("pnmViewMore");
    return more;
}

// Repeats the last searched query, not the digits in the field: with "5" searched and "52" just
// typed, a tap asks for "5" again and leaves "52" to the timer.
std::function<void()> PNMBuyNumberPage::viewMoreTap()
{
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    return [this, weak] {
        if (weak.lock()) startRequest(m_search.query()); // the same search again
    };
}

PNMByNumberConfirmPage::PNMByNumberConfirmPage(TKD::UiContext& ctx, ZazPNMAvailableNumber number,
                                               PNMBuyNumberPage::OnAdded onAdded, bool assignToSelf)
    : m_ctx(ctx), m_number(std::move(number)), m_onAdded(std::move(onAdded)), m_assignToSelf(assignToSelf)
{}

// The listener's callbacks point into this page, so it is taken off the manager here. The manager
// may be missing, and no listener exists until a first order was sent.
PNMByNumberConfirmPage::~PNMByNumberConfirmPage()
{
    if (auto* m = TKD::Zaz::ZazPhoneNumberManager::instance(m_ctx); m && m_listener) m->removeListener(m_listener);
}

void PNMByNumberConfirmPage::startAddNumberRequest()
{
    auto* m = TKD::Zaz::ZazPhoneNumberManager::instance(m_ctx);
    // The pending state belongs to the manager, so a request started elsewhere blocks this one
    // too. A second tap before the button is disabled also ends here and does not order the number
    // twice.
    if (!m || m->isHavePendingRequest()) return;
    m->addNumber(m_number.number, m_assignToSelf);
    // A retry after a failed order drops the earlier listener first, so one result is not handled
    // twice.
    if (m_listener) m->removeListener(m_listener);
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    m_listener = m->createListener(
        nullptr,
        [this, weak](uint32_t kind) {
            if (kind != TKD::Zaz::ZazPhoneNumberManager::kAdd || !weak.lock()) return;
            // popPage() may release the last owner of this page, so the callback, the number and
            // the controller are copied to locals first and no member is read after it.
            auto onAdded = m_onAdded;
            const QString number = m_number.number;
            auto* stack = controller();
            popPage();
            // With the confirmation gone, the current page is the one that opened it. It is popped
            // too, or its dialog closed, and onAdded runs last, when both pages are out of the
            // way.
            if (stack)
                if (auto* top = dynamic_cast<PNMDialogPage*>(stack->currentPage().get())) top->popPageOrCloseDialog();
            if (onAdded) onAdded(number);
        },
        [this, weak](const TKD::Zaz::Api::ZazError& e) {
            if (weak.lock()) TallikWarningDialog::showError(m_ctx, "Fail add number", e);
            update();
        });
    // Shows the request just sent: the button is disabled and the veil laid over the page.
    update();
}

QWidget* PNMByNumberConfirmPage::createWidget(Utils::ViewController&, QWidget* parent)
{
    // The price decides the whole page: 0 gives the free text, no fee and "Add number"; a price
    // above 0 gives the activation text, the fee in large type and "Buy number".
    const bool free = m_number.price == 0;
    auto* box = new QWidget;
    box->setObjectName("pnmConfirm");
    auto* l = new QVBoxLayout(box);
    l->setContentsMargins(24, 24, 24, 24);
    l->setSpacing(12);
    auto* head = new QHBoxLayout;
    head->setSpacing(10);
    head->addStretch();
    QWidget* flag = Pnv::CountryFlag::build(m_ctx, m_number.countryCode, 20, 15);
    flag->setObjectName("pnmConfirmFlag");
    head->addWidget(flag);
    QLabel* number = text(m_number.number, 26, KitColors::darkText, true);
    number->setWordWrap(false);
    head->addWidget(number);
    head->addStretch();
    l->addLayout(head);
    l->addWidget(text(free ? "Your subscription allows you add this number for free. \nThis number is yours as long as "
                             "you keep Tallik subscription."
                           : "Your subscription allows you to buy this number for a one time activation fee. \nThis "
                             "number is yours as long as you keep Tallik subscription.",
                      15, KitColors::darkText));
    if (!free) {
        l->addWidget(text("One time activation fee:", 14, KitColors::grey), 0, Qt::AlignHCenter);
        auto* fee = KitLabel::make(TKD::Zaz::ZazNLCEntry::strPriceNew(m_number.price), KitFont::bold(kFeePx),
                                   QColor::fromRgba(KitColors::darkText));
        fee->setObjectName("pnmConfirmFee");
        l->addWidget(fee, 0, Qt::AlignHCenter);
    }
    auto* button = Widgets::TapBox::primary(buttonText(), !pending(), buyTap());
    button->setFixedWidth(PNMBuyNumberPage::kResultsWidth);
    l->addWidget(button, 0, Qt::AlignHCenter);
    l->addWidget(Login::TermsOfServiceLink::build(m_ctx), 0, Qt::AlignHCenter);
    l->addStretch();
    m_box = box;
    m_button = button;
    // While a request runs the whole page waits under the veil, which takes the taps.
    return WaitIndicator::veilHolder(m_ctx, box, m_veil, pending(), kConfirmWaitSize, parent);
}

bool PNMByNumberConfirmPage::refreshWidget()
{
    // Returns false when the column or the button no longer exists, as nothing is left to change
    // in place. Otherwise both the button and the veil are set from pending(), so they cannot
    // disagree about the wait.
    if (!m_box || !m_button) return false;
    Widgets::TapBox::setPrimary(m_button, buttonText(), !pending(), buyTap());
    WaitIndicator::veilInPlace(m_ctx, m_box, m_veil, pending(), kConfirmWaitSize);
    return true;
}

// Without a manager nothing counts as pending, so the button looks enabled, but
// startAddNumberRequest() then returns without doing anything.
bool PNMByNumberConfirmPage::pending() const
{
    auto* m = TKD::Zaz::ZazPhoneNumberManager::instance(m_ctx);
    return m && m->isHavePendingRequest();
}

QString PNMByNumberConfirmPage::buttonText() const
{
    return m_number.price == 0 ? "Add number" : "Buy number";
}

std::function<void()> PNMByNumberConfirmPage::buyTap()
{
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    return [this, weak] {
        if (weak.lock()) startAddNumberRequest();
    };
}

} // namespace Tallik::Numbers
