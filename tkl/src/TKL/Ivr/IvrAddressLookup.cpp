/*
 * Looks up addresses while the user types and finds the time zone of the chosen one. textChanged()
 * runs a search and reports suggestions; pick() chains a geocode request and a timezone request,
 * then reports the choice. Each kind of request has one slot, and a new one replaces the old.
 */
#include "TKL/Ivr/IvrAddressLookup.h"

#include "TKD/UiContext.h"
#include "TKL/Ivr/TSRGoogleGeoCode.h"
#include "TKL/Ivr/TSRGooglePlaceSearch.h"
#include "TKL/Ivr/TSRGoogleTimezone.h"

#include <QUuid>

namespace TKL::Ivr {

namespace {

// The window's place-search session token, made at the first search.
struct PlaceSession {
    explicit PlaceSession(TKD::UiContext&) {}
    QString token;
};

} // namespace

IvrAddressLookup::IvrAddressLookup(TKD::UiContext& ctx, Listener listener) : m_ctx(ctx), m_listener(std::move(listener))
{}

// The callbacks capture a bare this, so running requests must be disposed of before the object
// goes.
IvrAddressLookup::~IvrAddressLookup()
{
    drop(m_search);
    drop(m_geocode);
    drop(m_timezone);
}

void IvrAddressLookup::drop(std::shared_ptr<TallikServerRequest>& r)
{
    // Empties the slot before dispose() runs, so the slot never points to a disposed request.
    if (auto old = std::move(r)) old->dispose();
}

QString IvrAddressLookup::sessionToken()
{
    QString& token = m_ctx.single<PlaceSession>().token;
    // Made once and then reused by every lookup that shares this context's PlaceSession.
    if (token.isEmpty()) token = QUuid::createUuid().toString(QUuid::WithoutBraces);
    return token;
}

void IvrAddressLookup::textChanged(const QString& text)
{
    drop(m_search);
    if (text.isEmpty()) {
        if (m_listener.suggestions) m_listener.suggestions({});
        return;
    }
    m_search = std::make_shared<TSRGooglePlaceSearch>(m_ctx, text, sessionToken());
    // No failure callback is given, so a failed search reports no suggestions.
    m_search->start([this](TallikServerRequest& r) {
        if (m_listener.suggestions) m_listener.suggestions(std::any_cast<const std::vector<Place>&>(r.result()));
    });
}

void IvrAddressLookup::pick(const Place& place)
{
    // Both steps of an earlier pick are dropped, so its late answer cannot overwrite the new
    // choice.
    drop(m_geocode);
    drop(m_timezone);
    auto failed = [this](TallikServerRequest&, const TSRError&) {
        if (m_listener.cleared) m_listener.cleared();
    };
    m_geocode = std::make_shared<TSRGoogleGeoCode>(m_ctx, place.first());
    m_geocode->start(
        [this, place, failed](TallikServerRequest& r) {
            // The place is captured by value, since the caller's reference may be gone by the time
            // this runs.
            drop(m_timezone);
            m_timezone = std::make_shared<TSRGoogleTimezone>(m_ctx, std::any_cast<GeoCode>(r.result()));
            m_timezone->start(
                [this, place](TallikServerRequest& z) {
                    if (m_listener.chosen) m_listener.chosen(place.second(), std::any_cast<QString>(z.result()));
                },
                failed);
        },
        failed);
}

void IvrAddressLookup::apply(IvrExtension& option, const QString& street1, const QString& timezone)
{
    option.directionsAndShedule.street1 = street1;
    option.directionsAndShedule.timezone = timezone;
    option.timezone = timezone;
}

} // namespace TKL::Ivr
