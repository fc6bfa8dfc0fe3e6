#pragma once
// ThemeFileIcons: file icons from the desktop's icon themes: the icon of the file's content type
// (or its generic type) as the PNG file a theme ships, read as bytes. Thread-safe (no widget or
// pixmap work), so the engine thread may call it.
#include "TKD/FileIconSource.h"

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

    std::vector<std::string> m_roots;
};
