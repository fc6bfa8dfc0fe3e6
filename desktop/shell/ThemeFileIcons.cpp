/*
 * Turns a file path into the bytes of a PNG icon. Qt's MIME database gives the icon name, findIcon
 * searches the theme folders for it, and iconBytes reads the file whole. Results are kept by name
 * for the object's life, empty ones included, so an icon installed later under a name already
 * asked for is not picked up.
 */
#include "ThemeFileIcons.h"

#include "Log/Log.h"

#include <QMimeDatabase>
#include <QMimeType>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

ThemeFileIcons::ThemeFileIcons(std::vector<std::string> roots) : m_roots(std::move(roots)) {}

std::vector<std::string> ThemeFileIcons::defaultRoots()
{
    std::vector<std::string> roots;
    // The user's own folder comes first, so its icons win over the system's; without HOME only the
    // system folders are searched.
    if (const char* home = std::getenv("HOME")) roots.push_back(std::string(home) + "/.local/share/icons");
    for (const char* theme : {"Adwaita", "hicolor", "gnome", "breeze"})
        roots.push_back(std::string("/usr/share/icons/") + theme);
    return roots;
}

std::string ThemeFileIcons::findIcon(const std::string& name) const
{
    // Sizes near the list's icons first.
    static const char* const kSizes[] = {"48x48", "32x32", "64x64", "96x96", "256x256", "512x512", "24x24", "16x16"};
    if (name.empty()) return {};
    // The nesting sets the priority: plain name before symbolic, then root, then size, then
    // context. A 16x16 icon in the first root therefore beats a 48x48 one in the second.
    for (const std::string& file : {name + ".png", name + "-symbolic.symbolic.png"})
        for (const std::string& root : m_roots)
            for (const char* size : kSizes)
                for (const char* context : {"mimetypes", "places", "apps"}) {
                    const fs::path p = fs::path(root) / size / context / file;
                    std::error_code ec;
                    // With the error code, a folder that can't be read counts as having no such
                    // file instead of throwing.
                    if (fs::is_regular_file(p, ec)) return p.string();
                }
    return {};
}

std::vector<uint8_t> ThemeFileIcons::iconBytes(const std::string& name)
{
    // Held through the search and the read as well, so two threads asking for the same name don't
    // both go to the disk.
    std::lock_guard<std::mutex> lock(m_lock);
    auto it = m_bytes.find(name);
    if (it == m_bytes.end()) {
        std::vector<uint8_t> bytes;
        const std::string file = findIcon(name);
        if (!file.empty()) {
            std::ifstream in(file, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        it = m_bytes.emplace(name, std::move(bytes)).first;
    }
    return it->second;
}

std::vector<uint8_t> ThemeFileIcons::iconPng(const std::string& path)
{
    const QMimeType type = QMimeDatabase().mimeTypeForFile(QString::fromStdString(path));
    std::vector<uint8_t> bytes = iconBytes(type.iconName().toStdString());
    // The specific name is tried before the generic one: for a PNG file image-png, then
    // image-x-generic.
    if (bytes.empty()) bytes = iconBytes(type.genericIconName().toStdString());
    if (bytes.empty()) LOG_FLT("Couldn't get icon from file info");
    return bytes;
}
