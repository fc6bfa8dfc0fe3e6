#pragma once
// Log::DbgPlugin: the logger's debug-console commands (log_list, log_setmask). The logger creates
// one when it is constructed and deletes it when destroyed, through the hooks registered by
// registerWithLogger(). Thread: console sessions' loops; handler data under the logger lock.
#include "Protocols/AppDebug.h"

namespace Log {

class Logger;

class DbgPlugin : public Protocols::AppDebug::IPlugin {
public:
    DbgPlugin() = default;
    ~DbgPlugin() override = default;

    void help(ASIO::IOStream* stream) override;
    bool onCommand(ASIO::IOStream* stream, const Utils::StrSlice& command,
                   const Protocols::AppDebug::Args& args) override;

    // Installs the logger hooks (once per process; later calls do nothing).
    static void registerWithLogger();
};

} // namespace Log
