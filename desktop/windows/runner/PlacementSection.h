#pragma once
// PlacementSection: the configuration section "placement": objects "main" and "conf", each with
// "x", "y", "width" and "height" written as decimal texts. A missing value reads as 0.
#include "TKE/ConfigSection.h"

#include <QRect>

class PlacementSection : public TKE::ConfigSection {
public:
    static constexpr const char* kName = "placement";

    PlacementSection() noexcept : ConfigSection(kName) {}

    void readKeys(const JSON::Object& object) override;
    void writeKeys(TKE::ConfigWriter& writer) const override;
    void copyFrom(const ConfigSection& other) override;

    QRect main;
    QRect conf;
};
