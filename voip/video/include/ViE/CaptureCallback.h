#pragma once
// qv::ViE::CaptureCallback: a frame processor between a channel's camera and its encoder (a virtual
// background, for one). Counted: whoever calls it holds a reference for the call. process may put
// a processed frame in place of the given one; false swallows the frame (nothing is sent).

#include "Media/Video/VideoFrame.h"
#include "RefObj.h"

namespace qv::ViE {

class CaptureCallback : public RefObj {
public:
    using Ptr = RefObj::Ptr<CaptureCallback>;
    virtual bool process(Media::Video::VideoFrame& frame) = 0;
};

} // namespace qv::ViE
