/*
 * Builds a small icon theme in a temporary folder and checks which PNG bytes `ThemeFileIcons`
 * returns for a path, falling back from the exact type to the generic one and then to nothing.
 */
#include "TestSupport/LogCapture.h"
#include "TestSupport/TempDir.h"
#include "ThemeFileIcons.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

TEST(ThemeFileIcons, TheIconOfTheContentTypeOrItsGenericTypeIsReadFromTheTheme)
{
    const TestSupport::TempDir tmp("tk-icons");
    const fs::path root = tmp.path;
    fs::create_directories(root / "48x48" / "mimetypes");
    fs::create_directories(root / "16x16" / "mimetypes");
    // Each icon exists in one size folder only, so both folders have to be searched. The contents
    // are plain markers that tell which file was read.
    std::ofstream(root / "48x48" / "mimetypes" / "text-plain.png") << "PNG-text";
    std::ofstream(root / "16x16" / "mimetypes" / "image-x-generic.png") << "PNG-image";
    ThemeFileIcons icons({root.string()});
    TestSupport::LogCapture log;

    const struct {
        const char* path;
        std::string png;
    } cases[] = {
        {"/tmp/notes.txt", "PNG-text"},   // its own type
        {"/tmp/photo.webp", "PNG-image"}, // the generic image icon
        {"/tmp/archive.7z", ""},          // the theme has none
    };
    // None of these paths is created by the test.
    for (const auto& c : cases) {
        const std::vector<uint8_t> bytes = icons.iconPng(c.path);
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.png) << c.path;
    }
    EXPECT_EQ(log.countContaining("Couldn't get icon from file info"), 1u) << "only the file without an icon";
}
