/*
 * Turns typed text into a confirmed street with a time zone and map zoom. Text goes through
 * _handleSearchChange to a place search that fills m_suggestions; a picked row goes through
 * applySuggestion to a geocode request, then a time zone request, and the street is accepted only
 * after both succeed. Edits gather in m_copy, from which canNext decides whether onNext may store
 * the map picture and call m_result. After a change, redraw compares the new state with what is on
 * screen and rebuilds only what differs. Request handlers hold the page weakly and act only if
 * their request is still the stored one.
 */
#include "Tallik/CallFlow/FlowMenuChooseAddress.h"

#include "TKD/UiContext.h"
#include "TKL/Ivr/GeoCode.h"
#include "TKL/Ivr/TSRGoogleGeoCode.h"
#include "TKL/Ivr/TSRGooglePlaceSearch.h"
#include "TKL/Ivr/TSRGoogleTimezone.h"
#include "Tallik/CallFlow/FlowMenuUtils.h"
#include "Tallik/CallFlow/FlowUi.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Controls/Button.h"
#include "Tallik/Widgets/Layout/DropWidget.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLineEdit.h"
#include "Tallik/Widgets/Controls/Link.h"
#include "Tallik/Widgets/Controls/RoundLink.h"
#include "Tallik/Widgets/Dialogs/TallikProgressDialog.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace Tallik::CallFlow {

namespace KitColors = Widgets::KitColors;
using TKL::Ivr::IvrDirectionsExtension;

namespace {
struct SearchToken {
    QString value;
};
// One token for the whole process, built on the first call. It is returned by reference so that
// sessionToken can fill it in place, and pages opened later find the same value.
SearchToken& searchToken()
{
    static SearchToken token;
    return token;
}
} // namespace

// The edits go into a clone, so m_extension keeps the stored directions that canNext compares
// against. The members initialise in declaration order: m_copy reads m_extension and m_address
// reads m_copy, so that order in the class must stay. An existing option starts out confirmed; a
// new one becomes so only through a picked suggestion.
FlowMenuChooseAddress::FlowMenuChooseAddress(TKD::UiContext& ctx, Result result,
                                             std::optional<TKL::Ivr::IvrExtension> extension)
    : ViewPage(false),
      m_ctx(ctx),
      m_result(std::move(result)),
      m_extension(std::move(extension)),
      m_copy(m_extension ? m_extension->directionsAndShedule.clone() : IvrDirectionsExtension::empty()),
      m_address(m_copy.street1),
      m_confirmed(m_extension.has_value())
{}

QString FlowMenuChooseAddress::sessionToken(TKD::UiContext& ctx)
{
    if (searchToken().value.isEmpty()) searchToken().value = ctx.tkd.genUUID();
    return searchToken().value;
}

// Street and time zone are set together at the end of applySuggestion, and an edit of the field
// clears both. An existing option must also differ from its stored directions, so opening the page
// and changing nothing leaves Next off.
bool FlowMenuChooseAddress::canNext() const
{
    return !m_copy.street1.isEmpty() && !m_copy.timezone.isEmpty() && m_confirmed &&
           (!m_extension || !m_copy.equals(m_extension->directionsAndShedule));
}

// Takes an empty pointer too and leaves it empty, so a second call does nothing. Clearing the
// member also makes a late answer fail the identity test in its handler.
void FlowMenuChooseAddress::dispose(std::shared_ptr<TKL::TallikServerRequest>& request)
{
    if (request) request->dispose();
    request.reset();
}

void FlowMenuChooseAddress::onPageDispose()
{
    dispose(m_search);
    dispose(m_geocode);
    dispose(m_timezone);
    ViewPage::onPageDispose();
}

// An edit takes back the confirmation at once, even if the user types the stored address again:
// only a picked suggestion brings street and time zone back together. With the street cleared, the
// area falls back to the world map.
void FlowMenuChooseAddress::_handleSearchChange(const QString& text)
{
    m_address = text;
    m_confirmed = false;
    m_copy.street1.clear();
    m_copy.timezone.clear();
    const QString token = sessionToken(m_ctx);
    // The list shows the last search's suggestions: a new search has none until it answers.
    dispose(m_search);
    m_suggestions.clear();
    redraw();
    // An emptied field stops here, after the old search and its suggestions are gone, so no
    // request is sent for empty text.
    if (text.isEmpty()) return;
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    auto request = std::make_shared<TKL::Ivr::TSRGooglePlaceSearch>(m_ctx, text, token);
    // Stored before start, because both handlers recognise their own request by comparing its
    // address with m_search.
    m_search = request;
    request->start(
        [weak](TKL::TallikServerRequest& r) {
            auto s = std::static_pointer_cast<FlowMenuChooseAddress>(weak.lock());
            if (s && s->m_search.get() == &r) {
                // The pointer form of any_cast gives null for a result of another type; the list
                // then stays empty and nothing is thrown.
                if (const auto* found = std::any_cast<std::vector<Suggestion>>(&r.result())) s->m_suggestions = *found;
                s->m_search.reset();
                s->redraw();
            }
            r.dispose();
        },
        [weak](TKL::TallikServerRequest& r, const TKL::TSRError& error) {
            auto s = std::static_pointer_cast<FlowMenuChooseAddress>(weak.lock());
            // Worked out before the request is disposed. A search replaced by a later keystroke
            // fails this test, so its error shows no dialog over the newer search.
            const bool current = s && s->m_search.get() == &r;
            r.dispose();
            if (!current) return;
            s->m_search.reset();
            Widgets::TallikWarningDialog::showError(s->m_ctx, "Failed to verify this address.", error);
        });
}

// Shared end of the failures in applySuggestion: a failed request, an answer without a position
// and an empty time zone. The field is emptied and m_confirmed is left alone; the edit that
// produced the suggestions had already set it to false, so Next stays off.
void FlowMenuChooseAddress::resolveFailed()
{
    Widgets::TallikProgressDialog::hide(m_ctx);
    m_suggestions.clear();
    showAddress(QString());
    redraw();
}

void FlowMenuChooseAddress::showAddress(const QString& text)
{
    m_address = text;
    // setText is no edit: it runs no search.
    if (m_field) m_field->setText(text);
}

// Before createWidget has made the holder there is no area to swap, so the base class's update
// runs instead. The header is refreshed only when canNext differs from the state rightButton last
// recorded, so ordinary keystrokes leave the button alone.
void FlowMenuChooseAddress::redraw()
{
    if (!m_mapHolder) return update();
    placeMap();
    if (canNext() != m_nextShown) updateTitle();
}

// Builds a text key of all that the area displays and returns early if the area already shows it.
// Zooming from 14 to 15 turns the key's zoom lines from "14" and an empty line into "15" and "14",
// so the picture is made again. Anything new that mapArea draws from page state must join this
// key, or the area will not follow it.
void FlowMenuChooseAddress::placeMap()
{
    QString shows = m_copy.street1 + '\n' + QString::number(m_copy.mapZoom) + '\n' +
                    (m_previousZoom ? QString::number(*m_previousZoom) : QString());
    // Both parts of a suggestion count, so two lists with the same descriptions but different ids
    // still differ.
    for (const Suggestion& s : m_suggestions) shows += '\n' + s.first() + '\t' + s.second();
    if (shows == m_mapShows && m_map) return;
    // A zoom step over the same street: only the picture is made anew; the zoom control over it
    // stays, with the pointer and a press on it.
    if (m_map && m_mapPicture && m_suggestions.empty() && !m_copy.street1.isEmpty() &&
        m_copy.street1 == m_pictureStreet) {
        m_mapShows = shows;
        // A plain pointer stands in for the QPointer member during the exchange, and what
        // replaceInLayout leaves in it is stored back afterwards. The full rebuild below does the
        // same with m_map.
        QWidget* picture = m_mapPicture;
        Widgets::replaceInLayout(m_map->layout(), picture, mapPicture(m_map->width(), m_map->height()));
        // Under the zoom control, which shares its cell.
        picture->lower();
        m_mapPicture = picture;
        return;
    }
    m_mapShows = shows;
    QWidget* map = m_map;
    if (map) {
        Widgets::replaceInLayout(m_mapHolder->layout(), map, mapArea(FlowUi::kColumnWidth));
    } else {
        map = mapArea(FlowUi::kColumnWidth);
        m_mapHolder->layout()->addWidget(map);
    }
    m_map = map;
}

// Resolves a suggestion in two chained requests and writes street and time zone only at the very
// end, so m_copy never holds a street from here without its zone. The argument is read again after
// m_suggestions is cleared, so it must not be a reference to an element of that list.
void FlowMenuChooseAddress::applySuggestion(const Suggestion& suggestion)
{
    Widgets::TallikProgressDialog::show(m_ctx);
    m_suggestions.clear();
    showAddress(suggestion.second());
    // Both steps of an earlier pick are dropped, because it may have been waiting on either one.
    dispose(m_geocode);
    dispose(m_timezone);
    redraw();
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    // Each handler locks the page afresh, so a request in flight does not keep a closed page
    // alive.
    auto self = [weak] { return std::static_pointer_cast<FlowMenuChooseAddress>(weak.lock()); };
    const QString description = suggestion.second();
    auto geocode = std::make_shared<TKL::Ivr::TSRGoogleGeoCode>(m_ctx, suggestion.first());
    m_geocode = geocode;
    geocode->start(
        [self, description](TKL::TallikServerRequest& r) {
            auto s = self();
            const auto* at = std::any_cast<TKL::Ivr::GeoCode>(&r.result());
            const bool current = s && s->m_geocode.get() == &r;
            // Copied out first, because the pointer leads into the request's own result and the
            // request is disposed on the next line.
            const std::optional<TKL::Ivr::GeoCode> position = at ? std::optional(*at) : std::nullopt;
            r.dispose();
            if (!current) return;
            s->m_geocode.reset();
            if (!position) return s->resolveFailed();
            // The time zone is looked up by position, which is why this request can start only
            // inside the geocode answer. The progress dialog stays up between the two.
            auto zone = std::make_shared<TKL::Ivr::TSRGoogleTimezone>(s->m_ctx, *position);
            s->m_timezone = zone;
            zone->start(
                [self, description](TKL::TallikServerRequest& t) {
                    auto s2 = self();
                    const auto* id = std::any_cast<QString>(&t.result());
                    const bool now = s2 && s2->m_timezone.get() == &t;
                    const QString zoneId = id ? *id : QString();
                    t.dispose();
                    if (!now) return;
                    s2->m_timezone.reset();
                    if (zoneId.isEmpty()) return s2->resolveFailed();
                    Widgets::TallikProgressDialog::hide(s2->m_ctx);
                    // The street is the description that was picked, carried through both
                    // handlers, and not whatever the field holds by now.
                    s2->m_copy.street1 = description;
                    s2->m_copy.timezone = zoneId;
                    s2->m_confirmed = true;
                    s2->redraw();
                },
                [self](TKL::TallikServerRequest& t, const TKL::TSRError&) {
                    auto s2 = self();
                    const bool now = s2 && s2->m_timezone.get() == &t;
                    t.dispose();
                    if (!now) return;
                    s2->m_timezone.reset();
                    s2->resolveFailed();
                });
        },
        [self](TKL::TallikServerRequest& r, const TKL::TSRError&) {
            auto s = self();
            const bool current = s && s->m_geocode.get() == &r;
            r.dispose();
            if (!current) return;
            s->m_geocode.reset();
            s->resolveFailed();
        });
}

// The zoom being left is kept for mapPicture, which passes both values on. From 14, a step of 1
// records 14 as previous and asks validZoom for 15; validZoom has the last word on the result.
void FlowMenuChooseAddress::zoomBy(int step)
{
    m_previousZoom = m_copy.mapZoom;
    m_copy.mapZoom = FlowMenuUtils::validZoom(m_copy.mapZoom + step);
    redraw();
}

// Checks canNext again, so a direct call cannot get past a disabled button. The result is handed
// over only once the picture's address has come back; without one the page stays open and m_result
// is not called.
void FlowMenuChooseAddress::onNext()
{
    if (!canNext()) return;
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    FlowMenuUtils::storedMapImageUrl(m_ctx, m_copy.street1, m_copy.mapZoom, [weak](const std::optional<QString>& url) {
        auto s = std::static_pointer_cast<FlowMenuChooseAddress>(weak.lock());
        if (!s || !url) return;
        s->m_copy.mapUrl = *url;
        // Local copies, so the callback does not work on members of the page that its caller pops.
        const IvrDirectionsExtension copy = s->m_copy;
        const Result result = s->m_result;
        result(copy);
    });
}

QWidget* FlowMenuChooseAddress::rightButton(QWidget* parent)
{
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    // Recorded here, where the button is made, so that redraw compares with what the header really
    // shows.
    m_nextShown = canNext();
    auto* button =
        Widgets::Button::roundNext(m_ctx, canNext() ? std::function<void()>([weak] {
                                       if (auto s = std::static_pointer_cast<FlowMenuChooseAddress>(weak.lock()))
                                           s->onNext();
                                   })
                                                    : std::function<void()>());
    button->setParent(parent);
    button->setObjectName("flow.next");
    return button;
}

QWidget* FlowMenuChooseAddress::mapPicture(int width, int height)
{
    return FlowMenuUtils::googleMapWidget(m_ctx, m_copy.street1, height, width, m_copy.mapZoom, m_previousZoom);
}

// Builds the whole area in a single grid cell, with the layers stacked: the picture or world map
// at the bottom, then the zoom control or the suggestion card. The height is 0.6 of the width, so
// 400 wide gives 240 high.
QWidget* FlowMenuChooseAddress::mapArea(int width)
{
    const int height = int(width * 0.6);
    auto* area = new QWidget;
    area->setFixedSize(width, height);
    auto* grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    if (!m_copy.street1.isEmpty()) {
        QWidget* picture = mapPicture(width, height);
        m_mapPicture = picture;
        // Remembered so that placeMap can tell a zoom step over the same street, where swapping
        // the picture is enough, from a new street.
        m_pictureStreet = m_copy.street1;
        grid->addWidget(picture, 0, 0);
        auto* zoom = new QWidget;
        zoom->setObjectName("flow.address.zoom");
        zoom->setFixedSize(40, 80);
        auto* column = new QVBoxLayout(zoom);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        column->addWidget(new Widgets::AssetIcon(m_ctx, "assets/img/zoom.png", {40, 80}));
        // One 40 x 80 image shows both signs; two 40 x 40 tap areas lie over its upper and lower
        // halves. They are placed by hand outside the layout and raised so that the image does not
        // take their clicks.
        auto* in = new QWidget(zoom);
        in->setObjectName("flow.address.zoomIn");
        in->setGeometry(0, 0, 40, 40);
        auto* out = new QWidget(zoom);
        out->setObjectName("flow.address.zoomOut");
        out->setGeometry(0, 40, 40, 40);
        Widgets::Link::Options zoomIn, zoomOut;
        zoomIn.onTap = [weak] {
            if (auto s = std::static_pointer_cast<FlowMenuChooseAddress>(weak.lock())) s->_zoomIn();
        };
        zoomOut.onTap = [weak] {
            if (auto s = std::static_pointer_cast<FlowMenuChooseAddress>(weak.lock())) s->_zoomOut();
        };
        Widgets::Link::attach(in, std::move(zoomIn));
        Widgets::Link::attach(out, std::move(zoomOut));
        in->raise();
        out->raise();
        auto* corner = new QWidget;
        auto* inset = new QHBoxLayout(corner);
        inset->setContentsMargins(0, 0, 10, 10);
        inset->addWidget(zoom);
        grid->addWidget(corner, 0, 0, Qt::AlignRight | Qt::AlignBottom);
    } else {
        m_mapPicture = nullptr;
        m_pictureStreet.clear();
        grid->addWidget(FlowMenuUtils::worldMapWidget(m_ctx, height, width), 0, 0);
    }
    if (!m_suggestions.empty()) {
        auto* list = FlowUi::vbox(0);
        for (size_t i = 0; i < m_suggestions.size(); ++i) {
            auto* row = new QWidget;
            row->setObjectName("flow.address.suggestion." + QString::number(i));
            row->setFixedHeight(kSuggestionRow);
            auto* h = new QHBoxLayout(row);
            h->setContentsMargins(12, 0, 12, 0);
            h->setSpacing(10);
            h->addWidget(new Widgets::AssetIcon(m_ctx, "assets/img/ivr-directions.svg", {20, 20}));
            auto* text = FlowUi::text(m_suggestions[i].second(), KitColors::darkText, 14);
            // An explicit minimum replaces the label's own, which would be the full text width, so
            // a long address cannot push the row wider than the card.
            text->setMinimumWidth(1);
            h->addWidget(text, 1);
            // Copied into the handler, since applySuggestion clears the list that this element
            // lives in.
            const Suggestion pick = m_suggestions[i];
            Widgets::Link::Options tap;
            tap.onTap = [weak, pick] {
                if (auto s = std::static_pointer_cast<FlowMenuChooseAddress>(weak.lock())) s->applySuggestion(pick);
            };
            Widgets::Link::attach(row, std::move(tap));
            list->layout()->addWidget(row);
        }
        // At most kSuggestionsHeight high; more rows scroll inside the card.
        auto* scroll = new QScrollArea;
        scroll->setObjectName("flow.address.suggestions.scroll");
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setStyleSheet("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }");
        scroll->setWidget(list);
        // Three suggestions give 150 px; seven would need 350 and are held at 250, which shows
        // five rows.
        scroll->setFixedHeight(std::min(kSuggestionsHeight, int(m_suggestions.size()) * kSuggestionRow));
        QWidget* card = FlowUi::card(scroll, {}, false);
        card->setObjectName("flow.address.suggestions");
        card->setMaximumHeight(kSuggestionsHeight);
        grid->addWidget(card, 0, 0, Qt::AlignTop);
        // The list goes with the area made anew, not with a picture swapped.
        m_mapPicture = nullptr;
    }
    return area;
}

QWidget* FlowMenuChooseAddress::createWidget(Utils::ViewController&, QWidget* parent)
{
    auto* body = FlowUi::vbox(10);
    body->setObjectName("flow.address");
    auto* field = new Widgets::KitLineEdit;
    field->setObjectName("flow.address.field");
    field->setFont(Widgets::KitFont::regular(16));
    field->setText(m_address);
    field->setHint("Enter your address", QColor::fromRgba(KitColors::grey));
    field->setStyleSheet("QLineEdit { background: white; border: 1px solid " + KitColors::css(KitColors::lineGrey) +
                         "; border-radius: 8px; padding: 8px 12px; }");
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    // textEdited fires for the user's typing and not for setText, so filling the field from code
    // does not undo a confirmed address. With the field as context object, the connection ends
    // with it.
    QObject::connect(field, &QLineEdit::textEdited, field, [weak](const QString& text) {
        if (auto s = std::static_pointer_cast<FlowMenuChooseAddress>(weak.lock())) s->_handleSearchChange(text);
    });
    m_field = field;
    body->layout()->addWidget(field);
    auto* holder = new QWidget;
    holder->setObjectName("flow.address.mapHolder");
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    m_mapHolder = holder;
    // m_mapShows may still match from an earlier build of the page; a null m_map makes placeMap
    // build the area for the new holder regardless.
    m_map = nullptr;
    placeMap();
    body->layout()->addWidget(holder);
    return scrollContent(body, parent);
}

} // namespace Tallik::CallFlow
