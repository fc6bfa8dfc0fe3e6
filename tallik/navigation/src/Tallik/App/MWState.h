#pragma once
// Tallik::App::MWState: the main window's selected page, the page to return to when the active
// call ends, and the listeners told of each change (in the order they were added). Selecting the
// selected page again only acts while the page area shows more than its home page: it pops back
// to it (the page area registers itself: the main window's view). One per window (ctx.single).
// GUI thread only.
#include "Tallik/App/MWPage.h"
#include "Tallik/App/MWStateListenerMixIn.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace TKD {
class UiContext;
}

namespace Tallik::Utils {
class ViewController;
}

namespace Tallik::App {

class MWState {
public:
    using ListenerId = uint64_t;

    explicit MWState(TKD::UiContext& ctx) : m_ctx(ctx) {}
    static MWState& of(TKD::UiContext& ctx);

    static MWPage page(TKD::UiContext& ctx) { return of(ctx).m_page; }
    static std::optional<MWPage> prevPage(TKD::UiContext& ctx) { return of(ctx).m_prevPage; }
    // remember keeps the page shown before as the one to return to; without it none is kept.
    static void setPage(TKD::UiContext& ctx, MWPage page, bool remember = false);

    // The page area that a change of page pops back to its home page (null: none made yet).
    void setPageArea(Utils::ViewController* area) { m_area = area; }

    ListenerId addListener(std::function<void()> onCurrentPageChanged);
    void delListener(ListenerId id);
    // The listener set: adding one that is in it already, or removing one that is not, does nothing.
    void addListener(MWStateListenerMixIn* listener);
    void delListener(MWStateListenerMixIn* listener);

private:
    void notifyAll();

    TKD::UiContext& m_ctx;
    Utils::ViewController* m_area = nullptr;
    MWPage m_page = MWPage::home;
    std::optional<MWPage> m_prevPage;
    struct Entry {
        ListenerId id;
        std::function<void()> onCurrentPageChanged;
        MWStateListenerMixIn* listener = nullptr;
    };
    std::vector<Entry> m_listeners;
    ListenerId m_nextId = 1;
};

} // namespace Tallik::App
