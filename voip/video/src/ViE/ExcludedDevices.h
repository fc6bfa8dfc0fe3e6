#pragma once
// qv::ViE::ExcludedDevices: the store behind qv::ViE::Engine::isExcludedDevice: the camera names
// the video engine leaves out of every device list, given once at the engine's start-up before its
// workers run and only read afterwards (any thread, no lock). Exact, case-sensitive comparison.

#include <string>
#include <vector>

namespace qv::ViE {

class ExcludedDevices {
public:
    static void set(std::vector<std::string> names);
    static bool contains(const std::string& name);
};

} // namespace qv::ViE
