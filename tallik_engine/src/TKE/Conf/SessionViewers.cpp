#include "TKE/Conf/SessionViewers.h"

#include <map>

namespace TKE::Conf {

namespace {

std::map<uint32_t, TKE::UI::VideoViewer::Ptr>& viewers()
{
    static std::map<uint32_t, TKE::UI::VideoViewer::Ptr> map;
    return map;
}

} // namespace

void SessionViewers::attach(uint32_t sessionNumber, TKE::UI::VideoViewer::Ptr viewer)
{
    if (viewer)
        viewers()[sessionNumber] = std::move(viewer);
    else
        viewers().erase(sessionNumber);
}

TKE::UI::VideoViewer::Ptr SessionViewers::find(uint32_t sessionNumber)
{
    auto it = viewers().find(sessionNumber);
    return it == viewers().end() ? nullptr : it->second;
}

void SessionViewers::clear()
{
    viewers().clear();
}

} // namespace TKE::Conf
