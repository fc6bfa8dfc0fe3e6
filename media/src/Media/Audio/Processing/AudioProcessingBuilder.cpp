#include "Media/Audio/Processing/AudioProcessingBuilder.h"

namespace Media::Audio::Processing {

AudioProcessingBuilder& AudioProcessingBuilder::setCapturePostProcessing(std::unique_ptr<CustomProcessing> step)
{
    m_postProcessing = std::move(step);
    return *this;
}

AudioProcessingBuilder& AudioProcessingBuilder::setEchoControlFactory(std::unique_ptr<EchoControlFactory> factory)
{
    m_echoControlFactory = std::move(factory);
    return *this;
}

RefObj::Ptr<AudioProcessing> AudioProcessingBuilder::create()
{
    return RefObj::Ptr<AudioProcessing>::adopt(new AudioProcessing(std::move(m_postProcessing),
                                                                   std::move(m_echoControlFactory)));
}

} // namespace Media::Audio::Processing
