#pragma once
// TKL::Ivr::GeoCode: the position of a place.
namespace TKL::Ivr {

struct GeoCode {
    double lat = 0;
    double lng = 0;
    bool operator==(const GeoCode&) const = default;
};

} // namespace TKL::Ivr
