/*
 * Translates between the key letters of the JSON and the key numbers that the options are stored
 * under, and hands out a sorted view.
 */
#include "TKL/Ivr/IvrExtensions.h"

#include "TKL/Utils/FlowModelUtils.h"

#include <algorithm>

namespace TKL::Ivr {

using TallikRest::Json;
using Utils::FlowModelUtils;

IvrExtensions IvrExtensions::fromJson(const Json& json)
{
    IvrExtensions set;
    for (auto it = json.begin(); it != json.end(); ++it) {
        if (!it->is_object()) continue;
        // Texts outside the key table share the number -1, so at most one of them is kept.
        set.put(FlowModelUtils::letterToKey(QString::fromStdString(it.key())), IvrExtension::fromJson(*it));
    }
    return set;
}

Json IvrExtensions::toJson() const
{
    Json j = Json::object();
    for (const auto& [key, option] : m_options.entries())
        j[FlowModelUtils::keyToLetter(key).toStdString()] = option.toJson();
    return j;
}

std::vector<IvrExtensions::Entry> IvrExtensions::asIterable() const
{
    // Sorting a copy leaves the menu's insertion order, which toJson follows, untouched.
    std::vector<Entry> list = m_options.entries();
    std::stable_sort(list.begin(), list.end(), defaultComparator);
    return list;
}

} // namespace TKL::Ivr
