/*
 * Lets the user pick a country in a modal panel and reports the outcome once through a callback.
 * show puts the screen on a ModalRoute over the overlay root and records both in the context's
 * ShownScreen, which current reads. Typing goes through onSearch to getEntries, whose filtered and
 * sorted result fills the PNVCountriesList. A row tap, the close button, the handler given to
 * setRoute and a second show all end in finish, which takes the route down and then passes on an
 * id, or nothing for a dismissal.
 */
#include "Tallik/Pnv/PNVCountriesScreen.h"

#include "Tallik/Pnv/PNVCountriesList.h"
#include "Tallik/Widgets/Controls/Button.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Dialogs/ModalRoute.h"
#include "Tallik/Widgets/Overlay/OverlayRoot.h"
#include "Tallik/Widgets/Layout/RoundBox.h"
#include "Tallik/Widgets/Text/SearchInput.h"
#include "TKD/UiContext.h"
#include "TallikUtils/CallingCodes.h"
#include "TallikUtils/PhoneNumberUtils.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace Tallik::Pnv {

namespace {

constexpr int kTitleHeight = 76;
constexpr int kTitlePad = 20;
constexpr int kListInset = 80;
constexpr int kSearchPadV = 20;

// The screen on show in one window.
struct ShownScreen {
    explicit ShownScreen(TKD::UiContext&) {}
    // A QPointer turns null when its widget is deleted by other means, so current and finish do
    // not meet a dangling pointer.
    QPointer<PNVCountriesScreen> screen;
    QPointer<QWidget> route;
};

} // namespace

PNVCountriesScreen::PNVCountriesScreen(TKD::UiContext& ctx, std::optional<int64_t> currentId, OnSelected onSelected,
                                       QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_currentId(currentId), m_onSelected(std::move(onSelected))
{
    setObjectName("countriesScreen");
    auto* column = new QWidget;
    auto* v = new QVBoxLayout(column);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);

    v->addWidget(buildTitle());
    v->addWidget(buildSearch());
    v->addWidget(buildCountriesList(), 1);

    m_panel = new Widgets::RoundBox(column, QMargins(), 16, Qt::white, std::nullopt);
    m_panel->setObjectName("countriesPanel");
    m_panel->setMaximumSize(kPanelSize, kPanelSize);
    m_panel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    outer->addWidget(m_panel);
    m_list->setEntries(getEntries(QString()));
}

QWidget* PNVCountriesScreen::buildTitle()
{
    auto* title = new QWidget;
    title->setFixedHeight(kTitleHeight);
    auto* h = new QHBoxLayout(title);
    h->setContentsMargins(kTitlePad, kTitlePad, kTitlePad, kTitlePad);
    // The counterpart of the close button at the other end, so that the two stretches keep the
    // title centred.
    h->addWidget(Widgets::Button::roundPlaceholder());
    h->addStretch(1);
    h->addWidget(Widgets::KitLabel::make("Your country", Widgets::KitFont::bold(20),
                                         QColor::fromRgba(Widgets::KitColors::darkText)));
    h->addStretch(1);
    m_close = Widgets::Button::roundClose(m_ctx, [this] { finish(std::nullopt); });
    h->addWidget(m_close);
    return title;
}

QWidget* PNVCountriesScreen::buildSearch()
{
    Widgets::SearchInputOptions search;
    search.autofocus = false;
    search.onChanged = [this](const QString& text) { onSearch(text); };
    m_search = new Widgets::SearchInput(m_ctx, search);
    auto* searchBox = new QWidget;
    auto* sv = new QVBoxLayout(searchBox);
    sv->setContentsMargins(kListInset, kSearchPadV, kListInset, kSearchPadV);
    sv->addWidget(m_search);
    return searchBox;
}

QWidget* PNVCountriesScreen::buildCountriesList()
{
    m_list = new PNVCountriesList(m_ctx, [this](const TallikUtils::CallingCodesEntry& e) { finish(e.id()); });
    auto* scroll = new QScrollArea;
    scroll->setObjectName("countriesScroll");
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(m_list);
    // The panel's white shows through (the scroll area fills its widget by default).
    m_list->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    auto* listBox = new QWidget;
    auto* lv = new QVBoxLayout(listBox);
    lv->setContentsMargins(kListInset, 0, kListInset, 0);
    lv->addWidget(scroll);
    return listBox;
}

std::vector<TallikUtils::CallingCodesEntry> PNVCountriesScreen::getEntries(const QString& search)
{
    const QString prefix = search.toLower();
    std::vector<std::pair<QString, TallikUtils::CallingCodesEntry>> named;
    for (const auto& e : TallikUtils::CallingCodes::instance().entries()) {
        if (e.generatedId()) continue;
        const QString name = TallikUtils::PhoneNumberUtils::getCountryNameByIsoCode(e.countryIsoCode());
        // Matches the start of the name only and ignores case: "GER" finds Germany, "many" does
        // not.
        if (!prefix.isEmpty() && !name.toLower().startsWith(prefix)) continue;
        named.emplace_back(name, e);
    }
    // By name, character by character by code value.
    std::stable_sort(named.begin(), named.end(), [](const auto& a, const auto& b) {
        // Case counts here, unlike in the search; entries of equal name keep the order of the
        // calling codes table.
        return QString::compare(a.first, b.first, Qt::CaseSensitive) < 0;
    });
    std::vector<TallikUtils::CallingCodesEntry> out;
    out.reserve(named.size());
    for (auto& [name, e] : named) out.push_back(e);
    return out;
}

void PNVCountriesScreen::onSearch(const QString& text)
{
    if (text == m_searchText) return;
    m_searchText = text;
    m_list->setEntries(getEntries(text));
}

PNVCountriesScreen* PNVCountriesScreen::show(TKD::UiContext& ctx, OnSelected onSelected, std::optional<int64_t> startId)
{
    QWidget* root = Widgets::OverlayRoot::root(ctx);
    if (!root) {
        // Without an overlay root the caller still gets its answer, as a dismissal, before show
        // returns null.
        if (onSelected) onSelected(std::nullopt);
        return nullptr;
    }
    auto& shown = ctx.single<ShownScreen>();
    // Ends the earlier screen before the new one is recorded; finish clears both pointers of
    // ShownScreen and would otherwise wipe the new ones.
    if (shown.screen) shown.screen->finish(std::nullopt);
    auto* screen = new PNVCountriesScreen(ctx, startId, std::move(onSelected));
    auto* route = new Widgets::ModalRoute(root, QColor::fromRgba(kBarrier), screen);
    route->setObjectName("countriesRoute");
    shown.screen = screen;
    shown.route = route;
    route->show();
    route->setFocus(Qt::PopupFocusReason);
    // The handler holds a guarded pointer, so a call after the screen's deletion does nothing.
    QPointer<PNVCountriesScreen> guard(screen);
    ctx.single<Widgets::OverlayRoot>().setRoute(route, [guard] {
        if (guard) guard->finish(std::nullopt);
    });
    return screen;
}

PNVCountriesScreen* PNVCountriesScreen::current(TKD::UiContext& ctx)
{
    return ctx.single<ShownScreen>().screen;
}

void PNVCountriesScreen::finish(std::optional<int64_t> id)
{
    if (m_finished) return;
    // Set before the route is touched, so that a nested call, such as one from the handler given
    // to setRoute, returns at once.
    m_finished = true;
    // Taken out of the member, so the call at the end needs nothing of the screen.
    OnSelected onSelected = std::move(m_onSelected);
    auto& shown = m_ctx.single<ShownScreen>();
    if (QWidget* route = shown.route) {
        // Another route may have taken the overlay since; that one stays registered.
        if (m_ctx.single<Widgets::OverlayRoot>().route() == route)
            m_ctx.single<Widgets::OverlayRoot>().setRoute(nullptr);
        route->hide();
        // Deferred, because finish can run inside a click handler of the close button or the list.
        route->deleteLater();
    }
    // Cleared before the callback, which may itself call show and record a new screen.
    shown.screen = nullptr;
    shown.route = nullptr;
    if (onSelected) onSelected(id);
}

} // namespace Tallik::Pnv
