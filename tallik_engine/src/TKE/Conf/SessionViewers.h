#pragma once
// TKE::Conf::SessionViewers: the conference video viewer each call session shows its video in,
// by session number, as the session's window attached it; a viewer its window stopped is dropped.
// Engine thread only.
#include "TKE/UI/VideoViewer.h"

#include <cstdint>

namespace TKE::Conf {

class SessionViewers {
public:
    // A null viewer detaches.
    static void attach(uint32_t sessionNumber, TKE::UI::VideoViewer::Ptr viewer);
    static TKE::UI::VideoViewer::Ptr find(uint32_t sessionNumber);
    static void clear();
};

} // namespace TKE::Conf
