#pragma once
// TKL::Ivr::IvrRootConfig: the call-flow document of a number: menus by id ("main" first in the
// editor), flow prompts, settings and voicemail, and the access lists and app data kept as read.
// A plain value: clone() is a deep copy, so an edited clone never touches the flow it came from.
#include "TKL/Ivr/IvrConfig.h"
#include "TKL/Ivr/IvrSettings.h"
#include "TKL/Ivr/IvrVoicemail.h"

namespace TKL::Ivr {

class IvrRootConfig {
public:
    using Entry = OrderedMap<QString, IvrConfig>::Entry;

    OrderedMap<QString, IvrConfig> ivrs;
    IvrSettings settings;
    IvrPrompts prompts;
    IvrPrompts defaultPrompts;
    IvrVoicemail voicemail;
    TallikRest::Json accessLists = TallikRest::Json::array();
    TallikRest::Json appData = TallikRest::Json::object();

    // Lenient about missing members, strict about types: throws TallikRest::JsonTypeError.
    static IvrRootConfig fromJson(const TallikRest::Json& json);
    TallikRest::Json toJson() const;

    const std::vector<Entry>& configs() const { return ivrs.entries(); }
    // The entries with "main" moved to the front.
    std::vector<Entry> configsSorted() const;
    const IvrConfig* mainIvrConfig() const { return ivrs.find("main"); }
    IvrConfig* mainIvrConfig() { return ivrs.find("main"); }
    void putConfig(const QString& id, IvrConfig menu) { ivrs.put(id, std::move(menu)); }
    void removeConfig(const QString& id) { ivrs.remove(id); }

    IvrRootConfig clone() const { return *this; }
    bool operator==(const IvrRootConfig&) const = default;
};

} // namespace TKL::Ivr
