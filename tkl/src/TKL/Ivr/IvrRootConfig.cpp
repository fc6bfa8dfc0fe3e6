/*
 * Reads and writes the whole call-flow document by handing each part to the type that owns it. A
 * member missing on reading keeps the default of its field, while toJson() writes all seven
 * members, so a flow read from an empty object comes out with each of them present.
 */
#include "TKL/Ivr/IvrRootConfig.h"

#include "TKL/Ivr/IvrJson.h"

namespace TKL::Ivr {

using TallikRest::Json;

IvrRootConfig IvrRootConfig::fromJson(const Json& json)
{
    if (!json.is_object()) throw TallikRest::JsonTypeError("the call flow is not an object");
    IvrRootConfig root;
    // Menus keep the order in which the JSON object gives them; a member that is not an object is
    // skipped.
    if (const Json* menus = IvrJson::object(json, "ivrs"))
        for (auto it = menus->begin(); it != menus->end(); ++it)
            if (it->is_object()) root.ivrs.put(QString::fromStdString(it.key()), IvrConfig::fromJson(*it));
    if (const Json* p = IvrJson::object(json, "prompts")) root.prompts = IvrPrompts::fromJson(*p);
    if (const Json* p = IvrJson::object(json, "default_prompts")) root.defaultPrompts = IvrPrompts::fromJson(*p);
    if (const Json* s = IvrJson::object(json, "settings")) root.settings = IvrSettings::fromJson(*s);
    if (const Json* v = IvrJson::object(json, "voicemail")) root.voicemail = IvrVoicemail::fromJson(*v);
    // The access lists and the app data are copied as raw JSON, so toJson() gives back content
    // this class does not know.
    if (const Json* a = IvrJson::array(json, "access_lists")) root.accessLists = *a;
    if (const Json* a = IvrJson::object(json, "app_data")) root.appData = *a;
    return root;
}

Json IvrRootConfig::toJson() const
{
    Json menus = Json::object();
    for (const auto& [id, menu] : ivrs.entries()) menus[id.toStdString()] = menu.toJson();
    return Json{{"ivrs", std::move(menus)},
                {"prompts", prompts.toJson()},
                {"default_prompts", defaultPrompts.toJson()},
                {"settings", settings.toJson()},
                {"voicemail", voicemail.toJson()},
                {"access_lists", accessLists},
                {"app_data", appData}};
}

// Gives copies, so changing them leaves the flow as it is. Stored as "a", "main", "b", the menus
// come out as "main", "a", "b"; without "main" the stored order stays.
std::vector<IvrRootConfig::Entry> IvrRootConfig::configsSorted() const
{
    std::vector<Entry> list;
    if (const IvrConfig* main = ivrs.find("main")) list.emplace_back("main", *main);
    for (const Entry& e : ivrs.entries())
        if (e.first != "main") list.push_back(e);
    return list;
}

} // namespace TKL::Ivr
