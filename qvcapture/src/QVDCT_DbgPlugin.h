#pragma once
// QVCapture::QVDCT_DbgPlugin: the capture thread's console command "qvdct_stat". Made and destroyed with the
// static objects (priority 99); runs on the console's thread and reads the statistics unlocked.
#include "Protocols/AppDebug.h"

#include <string>

namespace QVCapture {

class QVDCT_DbgPlugin : public Protocols::AppDebug::IPlugin {
public:
    static constexpr const char* kHelp = "  --- Qorvane Capture Thread plugin commands ---\r\n"
                                         "  qvdct_stat - Show Qorvane Capture Thread statistic\r\n";

    void help(ASIO::IOStream* stream) override;
    bool onCommand(ASIO::IOStream* stream, const Utils::StrSlice& command,
                   const Protocols::AppDebug::Args& args) override;
    // True when the command word is exactly "qvdct_stat"; reply receives the lines.
    static bool answer(const Utils::StrSlice& command, std::string& reply);
    // Keeps this file's static registration linked into every program that uses the capture.
    static bool registered() noexcept;

    static QVDCT_DbgPlugin* instance;
};

} // namespace QVCapture
