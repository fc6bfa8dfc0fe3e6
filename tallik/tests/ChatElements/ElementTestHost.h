#pragma once
// A host for element trees under test: counts repaints and relayouts and says whether the tree
// is in the cache area.
#include "Tallik/Chat/Elements/Element.h"

namespace ChatElements {

class ElementTestHost : public Tallik::Chat::Elements::ElementHost {
public:
    void requestRepaint(const Tallik::Chat::Elements::Element&) override { ++repaints; }
    void requestRelayout(const Tallik::Chat::Elements::Element&) override { ++relayouts; }
    QRectF globalRect(const Tallik::Chat::Elements::Element& e) const override { return {e.rootPos(), e.size()}; }
    bool isInCacheArea(const Tallik::Chat::Elements::Element&) const override { return inCache; }

    int repaints = 0;
    int relayouts = 0;
    bool inCache = true;
};

} // namespace ChatElements
