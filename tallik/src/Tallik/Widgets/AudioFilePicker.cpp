#include "Tallik/Widgets/AudioFilePicker.h"

#include "TKD/UiContext.h"
#include "Tallik/Utils/ImagePicker.h"

namespace Tallik::Widgets {

AudioFilePicker::AudioFilePicker(TKD::UiContext&)
    : picker([](Done done) { Utils::ImagePicker::openDialog(kNameFilter, std::move(done)); })
{
}

void AudioFilePicker::pick(TKD::UiContext& ctx, Done done) { ctx.single<AudioFilePicker>().picker(std::move(done)); }

} // namespace Tallik::Widgets
