#pragma once
// qv::ViE::routeStreams: routes a new presenters chain onto receive slots, keeping each session's
// slot where it can so that a change of tile order makes the server switch no stream. Runs on a
// private copy of the channel's router state.

#include "ViE/PresentersChain.h"
#include "ViE/RouterState.h"

namespace qv::ViE {

void routeStreams(RouterState& state, const PresentersChain& newChain);

} // namespace qv::ViE
