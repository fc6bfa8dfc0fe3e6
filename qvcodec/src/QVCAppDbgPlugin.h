#pragma once
// QVCAppDbgPlugin: the screen codec's debug-console commands: the encoders' tile compare mode,
// the last bandwidth balance, and a request that the next decoder paints its image in one
// colour. Made and destroyed with the static objects (priority 99); on creation it also reads
// ZN_QV_BLOCK_CMP_MODE. Commands run on the console's thread and only touch atomics.
#include "Protocols/AppDebug.h"

#include <string>

class QVCAppDbgPlugin : public Protocols::AppDebug::IPlugin {
public:
    static constexpr const char* kHelp =
        "  --- Qorvane Codec plugin commands ---\r\n"
        "  qvcSetCmpBlock <1|2|3|4|5|6> - chage implementation of isBlockChanged\r\n"
        "     1 - original\t\n"
        "     2 - distance mask (DM) 0xE0, 3 - DM 0xF0, 4 - DM 0xF8\r\n"
        "     5 - compare encoded bits ((p0 ^ p1) & 0x00F8F8F8)\r\n"
        "     6 - dynamic\r\n"
        "  qvcShowCmpBlock - show active implementation of isBlockChanged\r\n"
        "  qvcClearScreen 0xAARRGGBB - clear current scrren buffer with AARRGGBB color\r\n";

    QVCAppDbgPlugin();
    ~QVCAppDbgPlugin() override;

    bool selftest(ASIO::IOStream* stream, const Protocols::AppDebug::Args& args) override;
    void help(ASIO::IOStream* stream) override;
    bool onCommand(ASIO::IOStream* stream, const Utils::StrSlice& command,
                   const Protocols::AppDebug::Args& args) override;

    // True when the command is one of ours; reply receives the text to send (may stay empty).
    static bool answer(const Utils::StrSlice& command, const Protocols::AppDebug::Args& args, std::string& reply);
    // Reads ZN_QV_BLOCK_CMP_MODE into the compare mode when it is set.
    static void readEnvironment();
    // Keeps this file's static registration linked into every program that uses the codec.
    static bool registered() noexcept;

    static QVCAppDbgPlugin* instance;
};
