#pragma once
// DevService::CommandLine: the devservice program's arguments.
#include "DevService/Server.h"

#include <optional>
#include <string>
#include <vector>

namespace DevService {

struct CommandLine {
    Server::Options options;
    std::string error; // why the arguments were refused; empty when they were taken

    // Reads "--data-dir DIR" and "--port N" (N a decimal 0-65535; 0: any free port) over the
    // defaults in options.
    static CommandLine parse(const std::vector<std::string>& args, Server::Options defaults);
};

// A decimal port number 0-65535, nothing else (no sign, no spaces, no suffix).
std::optional<uint16_t> parsePort(const std::string& text);

} // namespace DevService
