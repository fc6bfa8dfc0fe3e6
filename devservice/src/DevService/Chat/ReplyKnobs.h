#pragma once
// DevService::Chat::ReplyKnobs: the test knobs an area of the chat server shares for its answers:
// refuse the next requests of a command with an Error (with or without header flag bit 16), and
// cut the next answer into several Ok packets. The knobs may be set from any thread; the rest runs
// on the server's I/O thread.
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace DevService::Chat {

class Connection;
class Module;

class ReplyKnobs {
public:
    // Header flag bit 16 of an Error: the error comes from the service itself.
    static constexpr uint32_t kServiceErrorFlag = 0x10000;
    // Knob command that stands for every command.
    static constexpr uint32_t kAnyCommand = ~uint32_t(0);

    void refuse(uint32_t command, int count, uint32_t code, std::string text, bool serviceFlag = true);
    // The next answer to command goes out over parts Ok packets (at least one entry each).
    void split(uint32_t command, uint32_t parts);

    // True when the request was refused by a knob (its Error sent).
    bool refused(Module& m, Connection& c, const std::string& request, uint32_t command);
    // Answers request with Ok packets carrying entries, cut as the split knob says; the last one
    // is final.
    void answerOk(Module& m, Connection& c, const std::string& request, uint32_t command, const std::string& entries);
    // Sends an Error reply; serviceFlag sets header flag bit 16.
    static void answerError(Module& m, Connection& c, const std::string& request, uint32_t code,
                            const std::string& text, bool serviceFlag);
    // Offsets where the top-level entries of entries start.
    static std::vector<size_t> topLevelStarts(const std::string& entries);

private:
    struct Refusal {
        int count = 0;
        uint32_t code = 0;
        std::string text;
        bool serviceFlag = true;
    };
    std::mutex m_mutex;
    std::map<uint32_t, Refusal> m_refusals;
    std::map<uint32_t, uint32_t> m_splits;
};

} // namespace DevService::Chat
