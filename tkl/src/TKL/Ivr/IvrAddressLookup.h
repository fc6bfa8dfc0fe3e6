#pragma once
// TKL::Ivr::IvrAddressLookup: the maps requests behind the address field of a directions option:
// typed text → place suggestions; a picked suggestion → geocode → time zone → the address and time
// zone chosen. Each new text or pick disposes the requests it replaces. One session token per window
// for every search. Owned by the field; its UI thread only; reports nothing after destruction.
#include "TKL/Ivr/IvrExtension.h"
#include "TKL/TallikServerRequest.h"
#include "TKL/Pair.h"

#include <functional>
#include <memory>
#include <vector>

namespace TKL::Ivr {

class IvrAddressLookup {
public:
    using Place = Pair<QString, QString>; // place id, description

    struct Listener {
        std::function<void(const std::vector<Place>&)> suggestions;
        std::function<void(const QString& street1, const QString& timezone)> chosen;
        // A geocode or time-zone failure: the field clears its suggestions and typed text.
        std::function<void()> cleared;
    };

    IvrAddressLookup(TKD::UiContext& ctx, Listener listener);
    ~IvrAddressLookup();
    IvrAddressLookup(const IvrAddressLookup&) = delete;
    IvrAddressLookup& operator=(const IvrAddressLookup&) = delete;

    void textChanged(const QString& text);
    void pick(const Place& place);
    // What a chosen address changes in the option: the directions' street and time zone, and the
    // option's time zone.
    static void apply(IvrExtension& option, const QString& street1, const QString& timezone);

private:
    static void drop(std::shared_ptr<TallikServerRequest>& r);
    QString sessionToken();

    TKD::UiContext& m_ctx;
    Listener m_listener;
    std::shared_ptr<TallikServerRequest> m_search, m_geocode, m_timezone;
};

} // namespace TKL::Ivr
