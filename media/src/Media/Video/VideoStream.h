#pragma once
// Media::Video::VideoStream: one simulcast layer of a send stream: its size, rate and rate range
// (bits per second), quantizer ceiling and priority.

namespace Media::Video {

struct VideoStream {
    int width = 0;
    int height = 0;
    int max_framerate = 30;
    int target_bitrate_bps = 0; // what the layer's encoder aims at
    bool active = true;
    int min_bitrate_bps = 0;
    int max_bitrate_bps = 0;
    int max_qp = -1; // -1: the encoder's own ceiling
    double bitrate_priority = 1.0;
};

} // namespace Media::Video
