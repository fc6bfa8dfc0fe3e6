#pragma once
// TKE::Conf camera choice: the index of the media settings' camera in the video engine's device
// list, and the capture capability to open (30 fps or the best rate there is, the size nearest
// 1280 x 720, then the preferred pixel format). Pure functions; engine thread.
#include "ViE/Device.h"
#include "ViE/Types.h"

#include <string>
#include <vector>

namespace TKE::Conf {

// Index of the first device whose unique id is id; 0 (logged) when none is.
size_t findDeviceIndex(const std::string& id, const std::vector<qv::ViE::Device>& devices);
// The chosen capability; the default one (format none) for an empty list.
qv::ViE::DevCapability selectCaptureCapability(const std::vector<qv::ViE::DevCapability>& list);

} // namespace TKE::Conf
