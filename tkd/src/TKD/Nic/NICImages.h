#pragma once
// TKD::Nic::NICImages: one context's shared picture models by address and by index, its two idle
// lists and the window's device pixel ratio. Held in the context (ctx.single).
// Thread: its UI thread only.
#include "TKD/FFIInstances.h"
#include "TKD/Nic/IdleList.h"

#include <QString>

#include <map>
#include <memory>

namespace TKD {
class UiContext;
}

namespace TKD::Nic {

class NICImage;

struct NICImages {
    static constexpr int64_t kSmallCapacity = 300000;
    static constexpr int64_t kLargeCapacity = 600000;

    explicit NICImages(UiContext& ctx) : idleList1(ctx, kSmallCapacity), idleList2(ctx, kLargeCapacity) {}

    std::map<QString, std::shared_ptr<NICImage>> map;
    FFIInstances<NICImage> instances;
    IdleList idleList1; // pictures of at most IdleList::kSmallPixels
    IdleList idleList2;
    // Set by the app shell when the window is built.
    double devicePixelRatio = 1.0;
};

} // namespace TKD::Nic
