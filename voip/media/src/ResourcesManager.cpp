#include "ResourcesManager.h"

#include "Log/Log.h"
#include "Log/Redact.h"

#include <sys/stat.h>

namespace qv {

void ResourcesManager::setRoot(const std::string& path)
{
    // An empty path keeps the earlier folders. "/opt/app" and "/opt/app/" both give
    // "/opt/app/sounds/".
    if (!path.empty()) {
        m_root = path.back() == '/' ? path : path + '/';
        m_sounds = m_root + "sounds/";
        m_krisp = m_root + "krisp/";
    }
    LOG_EVT(" - Resources path: %s", Log::outsideText(m_root).c_str());
}

std::string ResourcesManager::getSoundPath(const std::string& file) const
{
    if (!m_sounds.empty()) {
        const std::string inSounds = m_sounds + file;
        struct stat st {};
        if (::stat(inSounds.c_str(), &st) == 0) return inSounds;
    }
    // The fallback is not checked for existence, so a missing sound shows only when the file is
    // opened.
    return m_root + file;
}

} // namespace qv
