/*
 * Narrows the session's dispatcher to its video interface, giving null when it has none.
 */
#include "ViE/VideoDispatch.h"

#include "SessionDispatcher.h"
#include "SessionSeam.h"

namespace qv::ViE {

std::shared_ptr<VideoDispatch> VideoDispatch::of(const std::shared_ptr<VoIPSession>& session)
{
    return std::dynamic_pointer_cast<VideoDispatch>(SessionSeam::dispatcherOf(session));
}

} // namespace qv::ViE
