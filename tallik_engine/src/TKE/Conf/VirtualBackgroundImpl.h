#pragma once
// TKE::Conf::VirtualBackgroundImpl: the virtual background that VirtualBackground::create makes.
// process hands the camera frame to the worker and takes the last processed one out (never waiting
// for the plug-in); run is the worker "VB", which gives each newest input frame to the plug-in's
// "process" and leaves the result for the capture side.
#include "TKE/Conf/VirtualBackground.h"

namespace TKE::Conf {

class VirtualBackgroundImpl final : public VirtualBackground {
public:
    VirtualBackgroundImpl() = default;
    ~VirtualBackgroundImpl() override;

    bool process(Media::Video::VideoFrame& frame) override;

private:
    void run() override;
};

} // namespace TKE::Conf
