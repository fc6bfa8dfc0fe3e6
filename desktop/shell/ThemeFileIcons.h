#pragma once
// ThemeFileIcons: file icons from the desktop's icon themes: the icon of the file's content type
// (or its generic type) as the PNG file a theme ships, read as bytes. Thread-safe (no widget or
// pixmap work), so the engine thread may call it. Each icon name is looked up in the themes once.
#include "TKD/FileIconSource.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

class ThemeFileIcons : public TKD::FileIconSource {
public:
    // roots: the icon-theme folders searched, in order.
    explicit ThemeFileIcons(std::vector<std::string> roots = defaultRoots());

    std::vector<uint8_t> iconPng(const std::string& path) override;

    static std::vector<std::string> defaultRoots();

private:
    std::string findIcon(const std::string& name) const;
    // The PNG of the icon name, read once; empty when no theme has it.
    std::vector<uint8_t> iconBytes(const std::string& name);

    std::vector<std::string> m_roots;
    std::mutex m_lock;
    std::map<std::string, std::vector<uint8_t>> m_bytes;
};
