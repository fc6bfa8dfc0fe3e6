/*
 * Answers encoder stream requests with a copy of the list in config.streams.
 */
#include "ViE/StreamFactory.h"

namespace qv::ViE {

std::vector<Media::Video::VideoStream>
StreamFactory::CreateEncoderStreams(int, int, const Media::Video::VideoSendStream::EncoderConfig& config)
{
    return config.streams;
}

} // namespace qv::ViE
