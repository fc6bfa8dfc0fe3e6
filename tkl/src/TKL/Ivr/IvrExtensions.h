#pragma once
// TKL::Ivr::IvrExtensions: the options of a menu by key number (0-13, -1 for a key text outside the
// key table), in insertion order. A plain value.
#include "TKL/Ivr/IvrExtension.h"
#include "TKL/Ivr/OrderedMap.h"

namespace TKL::Ivr {

class IvrExtensions {
public:
    using Entry = OrderedMap<int, IvrExtension>::Entry;

    static IvrExtensions empty() { return {}; }
    // Members that are not objects are skipped; a repeated key number replaces the earlier option.
    static IvrExtensions fromJson(const TallikRest::Json& json);
    TallikRest::Json toJson() const;

    const IvrExtension* find(int key) const { return m_options.find(key); }
    IvrExtension* find(int key) { return m_options.find(key); }
    void put(int key, IvrExtension option) { m_options.put(key, std::move(option)); }
    void remove(int key) { m_options.remove(key); }
    const OrderedMap<int, IvrExtension>& options() const { return m_options; }
    // The entries sorted by defaultComparator (ascending key number).
    std::vector<Entry> asIterable() const;
    static bool defaultComparator(const Entry& a, const Entry& b) { return a.first < b.first; }

    bool operator==(const IvrExtensions&) const = default;

private:
    OrderedMap<int, IvrExtension> m_options;
};

} // namespace TKL::Ivr
