#pragma once
// The Opus encoder's search effort (0..10) in calls: the speech quality of 10 at a little less of
// its cost. Apart from OpusEncoder.h, which builds only with TK_MEDIA_OPUS.

namespace Media::Codecs {

inline constexpr int kOpusComplexity = 8;

} // namespace Media::Codecs
