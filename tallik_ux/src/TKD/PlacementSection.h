#pragma once
// TKD::PlacementSection: the "placement" section: the rectangles of the main and the conference
// window, written as decimal texts. A value that is not a decimal number in range keeps its
// default (logged); the other values are read.
#include "TKE/ConfigSection.h"

#include <cstdint>

namespace TKD {

class PlacementSection : public TKE::ConfigSection {
public:
    static constexpr const char* kName = "placement";

    struct Rect {
        int32_t x = 0;
        int32_t y = 0;
        uint32_t width = 0;
        uint32_t height = 0;
        bool operator==(const Rect&) const = default;
    };

    PlacementSection() noexcept : ConfigSection(kName) {}

    void readKeys(const JSON::Object& object) override;
    void writeKeys(TKE::ConfigWriter& writer) const override;
    void copyFrom(const ConfigSection& other) override;

    Rect main;
    Rect conf;
};

} // namespace TKD
