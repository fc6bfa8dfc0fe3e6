/*
 * Holds one mutex-guarded record of the verified plug-in, replaced or cleared as a whole, and
 * builds the plug-in's paths. Readers get a copy, so a later record or clear does not touch what
 * they hold.
 */
#include "TKE/Conf/VBPlugin.h"

#include "TKE/EngineConstants.h"

#include <mutex>

namespace TKE::Conf {

namespace {

std::mutex g_lock;
bool g_recorded = false;
VBPlugin::Verified g_verified;

} // namespace

void VBPlugin::record(Verified verified)
{
    std::lock_guard<std::mutex> lock(g_lock);
    g_verified = std::move(verified);
    g_recorded = true;
}

void VBPlugin::clear()
{
    std::lock_guard<std::mutex> lock(g_lock);
    g_verified = {};
    g_recorded = false;
}

bool VBPlugin::get(Verified& out)
{
    std::lock_guard<std::mutex> lock(g_lock);
    // The caller's out is left unchanged in this case.
    if (!g_recorded) return false;
    out = g_verified;
    return true;
}

std::string VBPlugin::libraryPath(const std::string& pluginDir)
{
    // A folder "/a" gives "/a/bin/", then the plug-in name and ".so".
    return pluginDir + "/bin/" + kVirtualBackgroundPlugin + ".so";
}

std::string VBPlugin::modelPath(const std::string& pluginDir)
{
    return pluginDir + "/models/" + kVirtualBackgroundModel;
}

std::string VBPlugin::libraryEntry()
{
    return std::string("virtual_background/bin/") + kVirtualBackgroundPlugin + ".so";
}

} // namespace TKE::Conf
