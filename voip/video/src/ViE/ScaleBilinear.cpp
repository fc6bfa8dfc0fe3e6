#include "ViE/ScaleBilinear.h"

#include <libyuv/scale.h>

namespace qv::ViE {

Media::Video::I420Buffer::Ptr scaleBilinear(const Media::Video::I420Buffer& src, int width, int height)
{
    auto scaled = width > 0 && height > 0 ? Media::Video::I420Buffer::Create(width, height) : nullptr;
    if (!scaled) return nullptr;
    libyuv::I420Scale(src.dataY(), src.strideY(), src.dataU(), src.strideU(), src.dataV(), src.strideV(), src.width(),
                      src.height(), scaled->mutableY(), scaled->strideY(), scaled->mutableU(), scaled->strideU(),
                      scaled->mutableV(), scaled->strideV(), width, height, libyuv::kFilterBilinear);
    return scaled;
}

} // namespace qv::ViE
