#pragma once
// qv::ResourcesManager: the engine's resource folders: the root, its "sounds" and "krisp"
// sub-folders (each path ends in '/' once set).
#include <string>

namespace qv {

class ResourcesManager {
public:
    // An empty path changes nothing; either way the root is logged.
    void setRoot(const std::string& path);
    void setSoundsFolder(const std::string& name) { m_sounds = m_root + name + '/'; }
    void setKrispFolder(const std::string& name) { m_krisp = m_root + name + '/'; }
    // The file in the sounds folder when it exists there, else in the root.
    std::string getSoundPath(const std::string& file) const;
    const std::string& getKrispPath() const { return m_krisp; }
    const std::string& root() const { return m_root; }
    const std::string& soundsFolder() const { return m_sounds; }

private:
    std::string m_root, m_sounds, m_krisp;
};

} // namespace qv
