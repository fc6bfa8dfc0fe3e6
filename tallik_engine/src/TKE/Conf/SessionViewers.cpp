/*
 * Keeps one shared map from session number to viewer and sweeps out stopped viewers at the start
 * of each attach and lookup.
 */
#include "TKE/Conf/SessionViewers.h"

#include <iterator>
#include <map>

namespace TKE::Conf {

namespace {

std::map<uint32_t, TKE::UI::VideoViewer::Ptr>& viewers()
{
    static std::map<uint32_t, TKE::UI::VideoViewer::Ptr> map;
    return map;
}

// Stopped viewers (their window closed them) show nothing any more and are let go.
void prune()
{
    auto& map = viewers();
    // Erasing returns the following entry, so the loop never steps from an erased iterator.
    for (auto it = map.begin(); it != map.end();) it = it->second->alive() ? std::next(it) : map.erase(it);
}

} // namespace

void SessionViewers::attach(uint32_t sessionNumber, TKE::UI::VideoViewer::Ptr viewer)
{
    prune();
    // Null is never stored, because prune calls alive() on every entry unchecked.
    if (viewer)
        viewers()[sessionNumber] = std::move(viewer);
    else
        viewers().erase(sessionNumber);
}

TKE::UI::VideoViewer::Ptr SessionViewers::find(uint32_t sessionNumber)
{
    prune();
    auto it = viewers().find(sessionNumber);
    return it == viewers().end() ? nullptr : it->second;
}

void SessionViewers::clear()
{
    viewers().clear();
}

} // namespace TKE::Conf
