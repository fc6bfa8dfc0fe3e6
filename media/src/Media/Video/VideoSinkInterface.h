#pragma once
// Media::Video::VideoSinkInterface: where frames go (an encoder, a renderer). OnFrame runs on the
// source's thread and must not keep the caller waiting long; a sink that keeps a frame copies the
// VideoFrame (which takes a reference on its buffer).

#include "Media/Video/VideoFrame.h"

namespace Media::Video {

class VideoSinkInterface {
public:
    virtual ~VideoSinkInterface() = default;
    virtual void OnFrame(const VideoFrame& frame) = 0;
    // A frame the source could not deliver (dropped by the source).
    virtual void OnDiscardedFrame() {}
    // True for a sink that reads a frame's picture only within OnFrame and keeps no reference to
    // it: a decoding source may then hand it the picture lent from the decoder, without a copy.
    virtual bool ReadsOnlyInOnFrame() const { return false; }
};

} // namespace Media::Video
