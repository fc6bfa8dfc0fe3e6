#pragma once
// DevService::CommandLine: the devservice program's arguments.
#include "DevService/Server.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace DevService {

struct CommandLine {
    Server::Options options;
    std::string error; // why the arguments were refused; empty when they were taken
    // "run" (serve; also without a command), or "qr-approve" (approve the QR session `operand`
    // of the devservice running on the data folder, as the subscription `subscription`, 0: the
    // demo account), or "gallery-chat" (fill the private chat of the users `operand` and
    // `secondOperand`, ids or logins, with every message kind).
    std::string command = "run";
    std::string operand, secondOperand;
    int64_t subscription = 0;
    // "--sbc-expiry-ms N" (run): how long a call's SBC session may stay without a link before it
    // expires and its call ends (a cut link's shorter wait stays when shorter); 0: the SBC's own time.
    uint64_t sbcExpiryMs = 0;

    // Reads an optional command, then "--data-dir DIR", "--port N" (N a decimal 0-65535; 0: any
    // free port), for run "--sbc-expiry-ms N" (N from 1) and, for qr-approve, "--subscription N",
    // over the defaults in options.
    static CommandLine parse(const std::vector<std::string>& args, Server::Options defaults);
};

// A decimal port number 0-65535, nothing else (no sign, no spaces, no suffix).
std::optional<uint16_t> parsePort(const std::string& text);

// text as one word of a POSIX shell command line: in single quotes unless it is plain.
std::string shellWord(const std::string& text);

} // namespace DevService
