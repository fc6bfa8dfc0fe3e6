#pragma once
// TKE::Archive: packs a file or a folder into a zip package and unpacks a package into a folder,
// over minizip and zlib. Entry names are UTF-8 with "/" between components; unpacking refuses any
// name that could leave the destination folder. Stateless; every call blocks on the caller's
// thread. The caller must not pack into or unpack from one package from two threads at once.
#include <filesystem>
#include <string>

namespace TKE {

class Archive {
public:
    // Packs source (a file under its own name, or a folder with everything below it) into package,
    // adding to an existing package when append is set, else replacing it. A failed packing deletes
    // the package. True when everything was packed.
    static bool compress(const std::filesystem::path& source, const std::filesystem::path& package, bool append);
    // Unpacks every entry of package below destination (created when missing, its parent must
    // exist). Files already written stay when a later entry fails. True when every entry was unpacked.
    static bool extract(const std::filesystem::path& package, const std::filesystem::path& destination);
    // extract() of a package held in memory: what was checked is what is unpacked.
    static bool extractBytes(const std::string& package, const std::filesystem::path& destination);

    // Entry names read from a package are at most this many bytes.
    static constexpr size_t kMaxNameBytes = 511;

    // True when name may be unpacked below a folder: no empty, "." ".." or NUL-holding component
    // (only a folder entry's final "/" may end it), no leading "/" or "\", no drive ("C:"), and at
    // most kMaxNameBytes bytes; "\" counts as a separator.
    static bool isSafeEntryName(const std::string& name);
};

} // namespace TKE
