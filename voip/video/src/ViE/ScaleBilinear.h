#pragma once
// qv::ViE::scaleBilinear: a new I420 picture of the given size, scaled from src with libyuv's
// bilinear filter. Null when the size is empty. The capturer's and the send stream's scaling.

#include "Media/Video/I420Buffer.h"

namespace qv::ViE {

Media::Video::I420Buffer::Ptr scaleBilinear(const Media::Video::I420Buffer& src, int width, int height);

} // namespace qv::ViE
