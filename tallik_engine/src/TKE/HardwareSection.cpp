#include "TKE/HardwareSection.h"

#include "JSON/Object.h"

namespace TKE {

void HardwareSection::readKeys(const JSON::Object& object)
{
    audio_input_device = object.getString("audio_input_device", "").str();
    audio_output_device = object.getString("audio_output_device", "").str();
    video_input_device = object.getString("video_input_device", "").str();
    virtual_background_effect = object.getString("virtual_background_effect", "").str();
    noise_reduction = object.getBool("noise_reduction", true);
}

void HardwareSection::writeKeys(ConfigWriter& writer) const
{
    writer.addString("audio_input_device", audio_input_device);
    writer.addString("audio_output_device", audio_output_device);
    writer.addString("video_input_device", video_input_device);
    writer.addString("virtual_background_effect", virtual_background_effect);
    writer.addBool("noise_reduction", noise_reduction);
}

void HardwareSection::copyFrom(const ConfigSection& other)
{
    const auto& o = static_cast<const HardwareSection&>(other);
    audio_input_device = o.audio_input_device;
    audio_output_device = o.audio_output_device;
    video_input_device = o.video_input_device;
    virtual_background_effect = o.virtual_background_effect;
    noise_reduction = o.noise_reduction;
}

} // namespace TKE
