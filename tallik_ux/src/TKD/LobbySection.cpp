/*
 * Reads, writes and copies the two lobby switches, with false as the default of each when read.
 */
#include "TKD/LobbySection.h"

#include "JSON/Object.h"

namespace TKD {

void LobbySection::readKeys(const JSON::Object& object)
{
    startVideo = object.getBool("startVideo", false);
    muteMic = object.getBool("muteMic", false);
}

void LobbySection::writeKeys(TKE::ConfigWriter& writer) const
{
    writer.addBool("startVideo", startVideo);
    writer.addBool("muteMic", muteMic);
}

void LobbySection::copyFrom(const ConfigSection& other)
{
    // The cast is unchecked, so other must be a LobbySection.
    const auto& o = static_cast<const LobbySection&>(other);
    startVideo = o.startVideo;
    muteMic = o.muteMic;
}

} // namespace TKD
