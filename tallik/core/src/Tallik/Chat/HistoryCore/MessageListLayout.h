#pragma once
// Tallik::Chat::History::MessageListLayout: the history list's layout over a MsgHistoryModel,
// free of any toolkit. The view keeps one per list; on every rebuild (the model's onUpdate) it
// calls updateModel and lays out when that answers true; it also lays out after every change of
// the scroll offset or the viewport's size, then paints the returned children.
//
// Axis: bottom-up. Scroll offset S = 0 puts the bottom edge of the window's first item at the
// viewport's bottom; a child's layoutOffset is the distance from offset 0 to its bottom edge, its
// top edge lies at layoutOffset + height. A child paints at y = H - (layoutOffset - S) - height
// (H the viewport height). Only window items advance offsets; children outside the window exist
// only inside one layout (the measuring passes) and are dropped before it returns.
//
// Inputs: Constraints (doubles) and heightFor(index, width), the height of items[index] laid out
// at width (called for every child laid out; cache per width on the caller's side). The layout
// writes measuredHeight through the model's setMsgInfo, reports the first and last drawn item and
// calls onRenderDone. Outputs: Geometry and children() (index and layoutOffset, oldest last).
// Thread: the UI thread; never call it from a paint.
#include <functional>
#include <vector>

namespace Tallik::Chat::History {

class MsgHistoryModel;

class MessageListLayout {
public:
    struct Constraints {
        double scrollOffset = 0;         // S
        double cacheOrigin = 0;          // <= 0: the cache area's start relative to S
        double remainingCacheExtent = 0; // from S + cacheOrigin to the cache area's end
        double remainingPaintExtent = 0; // the viewport's main-axis extent
        double viewportExtent = 0;       // the viewport's main-axis extent (G = S + this)
        double crossAxisExtent = 0;      // W, the width every child gets

        // A viewport of viewportHeight at scrollOffset with cacheExtent px of cache per edge.
        static Constraints forViewport(double scrollOffset, double viewportHeight, double width,
                                       double cacheExtent = 250);
    };
    struct Geometry {
        double scrollExtent = 0;
        double paintExtent = 0;
        double cacheExtent = 0;
        double maxPaintExtent = 0;
        double layoutExtent = 0;
        double hitTestExtent = 0;
        bool hasVisualOverflow = false;
        bool visible = false;
    };
    struct Child {
        int index = 0;
        double layoutOffset = 0;
        double height = 0;
    };
    using HeightFor = std::function<double(int index, double width)>;

    explicit MessageListLayout(MsgHistoryModel* model = nullptr) : m_model(model) {}

    // Sets the model; whether a new layout is needed.
    bool updateModel(MsgHistoryModel* model);
    // Whether the model asks for a layout (measuring requested, first layout, mode changed).
    bool needsLayout() const;

    Geometry performLayout(const Constraints& constraints, const HeightFor& heightFor);

    const std::vector<Child>& children() const { return m_children; }
    const Geometry& geometry() const { return m_geometry; }
    MsgHistoryModel* model() const { return m_model; }

    // The toolkit's paint and cache computations of a range [from, to).
    static double paintOffset(const Constraints& c, double from, double to);
    static double cacheOffset(const Constraints& c, double from, double to);

private:
    struct Pass;
    void _setFirstChild(Pass& p);
    void _createFirstChildIfNeed(Pass& p);
    void _removeAllChilds() { m_children.clear(); }
    void _performLayout(Pass& p);
    bool _performLayout_toNextChild(Pass& p, bool force = false);

    MsgHistoryModel* m_model;
    std::vector<Child> m_children;
    Geometry m_geometry;
    double m_lastEnd = 0; // the end of the visible walk
    double m_lastOff = 0; // the running offset at the end
};

} // namespace Tallik::Chat::History
