// Unpacks arbitrary bytes as a zip package into a scratch folder: the extractor may refuse the
// package but must never crash, hang, read out of bounds or write outside the folder.
#include "FuzzLog.h"
#include "FuzzScratch.h"
#include "TKE/Archive.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::logToNull();
    const std::filesystem::path& root = Fuzz::scratchDir("tk-fuzz-zip");
    std::filesystem::path package = root / "in.zip";
    std::filesystem::path out = root / "out";
    if (FILE* f = std::fopen(package.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    std::error_code ec;
    std::filesystem::remove_all(out, ec);
    (void)TKE::Archive::extract(package, out);
    // Whatever was written stays below out: nothing else appears beside it.
    for (const auto& entry : std::filesystem::directory_iterator(root)) {
        std::string name = entry.path().filename().string();
        if (name != "in.zip" && name != "out") std::abort();
    }
    std::filesystem::remove_all(out, ec);
    return 0;
}
