#pragma once
// qv::ViE::StreamFactory: hands the media layer the send stream's own layer list, whatever frame
// size it asks for: the layers are computed once when the stream starts. One per encoder stream.
#include "Media/Video/VideoSendStream.h"

#include <vector>

namespace qv::ViE {

class StreamFactory final : public Media::Video::VideoSendStream::EncoderConfig::VideoStreamFactoryInterface {
public:
    // A copy of the configuration's simulcast layers, in order; width and height are not looked at.
    std::vector<Media::Video::VideoStream>
    CreateEncoderStreams(int width, int height, const Media::Video::VideoSendStream::EncoderConfig& config) override;
};

} // namespace qv::ViE
