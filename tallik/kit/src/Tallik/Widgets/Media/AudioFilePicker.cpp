/*
 * Sends pick() through the window's one AudioFilePicker, whose replaceable picker opens the dialog
 * by default and receives the caller's callback.
 */
#include "Tallik/Widgets/Media/AudioFilePicker.h"

#include "TKD/UiContext.h"
#include "Tallik/Utils/ImagePicker.h"

namespace Tallik::Widgets {

AudioFilePicker::AudioFilePicker(TKD::UiContext& ctx)
    : picker([&ctx](Done done) { Utils::ImagePicker::openDialog(ctx, kNameFilter, std::move(done)); })
{}

void AudioFilePicker::pick(TKD::UiContext& ctx, Done done)
{
    ctx.single<AudioFilePicker>().picker(std::move(done));
}

} // namespace Tallik::Widgets
