#pragma once
// TKL::Ivr::DiscoveredAttendee: one member of a group's company directory.
#include <QString>

#include <optional>

namespace TKL::Ivr {

struct DiscoveredAttendee {
    QString id;
    std::optional<QString> avatarUrl;
    // First name, a space, last name (each empty when missing).
    QString fullName;
    bool operator==(const DiscoveredAttendee&) const = default;
};

} // namespace TKL::Ivr
