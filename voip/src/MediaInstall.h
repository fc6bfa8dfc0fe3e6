#pragma once
// qv::installMediaHalf: puts the media half under the signalling: the media parameter sets
// (MediaParamsFactory) as the channels' MediaSetFactory and one MediaDispatcher per session as the
// registry's dispatcher factory (its level readings go to the session's onAudioLevels), both on
// the service loop. The VoIP service's owner calls it once
// before the first call; a second call replaces both.
#include "MediaControl.h"
#include "MediaParams.h"

namespace ASIO {
class EventLoop;
}

namespace qv {

void installMediaHalf(ASIO::EventLoop& serviceLoop);
// The two halves installMediaHalf puts in place.
MediaControl::Factory mediaDispatcherFactory(ASIO::EventLoop& serviceLoop);
MediaParams::DispatcherLookup registryDispatcherLookup();

} // namespace qv
