// Loads arbitrary bytes as the configuration file and reads every section back: a damaged file
// keeps what it can but must never crash, hang or read out of bounds.
#include "FuzzLog.h"
#include "FuzzScratch.h"
#include "TKE/FileAppConfig.h"
#include "TKE/HardwareSection.h"
#include "TKE/IdentitySection.h"
#include "TKE/NotificationsSection.h"

#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::logToNull();
    const std::filesystem::path& root = Fuzz::scratchDir("tk-fuzz-config");
    if (FILE* f = std::fopen((root / TKE::FileAppConfig::kFileName).c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    TKE::FileAppConfig config(root.string());
    config.load();
    TKE::IdentitySection identity;
    TKE::HardwareSection hardware;
    TKE::NotificationsSection notifications;
    config.loadSection(identity);
    config.loadSection(hardware);
    config.loadSection(notifications);
    return 0;
}
