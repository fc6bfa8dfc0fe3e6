#pragma once
// Tallik::Mw::RecentItemInfo: one call-history item as the main window hands it to another window
// (request 19): the peer, the last call's time, duration, cost and type. A value.
#include <nlohmann/json.hpp>

#include <QString>

#include <cstdint>
#include <optional>

namespace Tallik::Mw {

struct RecentItemInfo {
    enum Type : int64_t { Incoming = 1, Outgoing = 2 }; // any other value: missed

    int64_t uid = 0;
    QString name;
    QString number;
    int64_t time = 0;     // seconds since 1970
    int64_t duration = 0; // seconds
    int64_t cost = 0;     // thousandths of a cent
    int64_t type = 0;

    bool operator==(const RecentItemInfo&) const = default;

    nlohmann::ordered_json toJson() const;
    // Every key with its type (integers and texts), else nothing.
    static std::optional<RecentItemInfo> fromJSON(const nlohmann::ordered_json& object);
};

} // namespace Tallik::Mw
