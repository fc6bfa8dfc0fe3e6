// RT text as a call client gets it. The splitters first: arbitrary input cut into lines and
// fields, read as media lists and numbers; lines never hold CR or LF, and a field list is never
// empty. Then the client's consumer: a call client whose call state notice names the own session
// (the input's first line: "<state> <session id>"), whose requests after it up to a NUL
// wait for their RESPONSE, takes the rest as RT text from its session (NOTIFY-*, RESPONSE, the
// session controller's lines).
#include "FuzzLog.h"
#include "RTParser.h"
#include "VoIPClient.h"
#include "VoIPSession.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>

namespace {

class Reader : public qv::RTParser {
public:
    void onMessage(const Fields& f) override
    {
        if (f.empty()) std::abort();
        for (const std::string& field : f) {
            if (field.find_first_of("\r\n") != std::string::npos) std::abort();
            (void)parseMediaList(field);
            try {
                (void)toU32(field);
                (void)toI64(field);
            } catch (const std::exception&) {}
        }
        ++lines;
    }
    size_t lines = 0;
};

class Client final : public qv::VoIPClient {
public:
    void onStartCallResult(int32_t) override {}
    void onTerminateResult(int32_t) override {}
    void onCallStateChanged(int32_t) override {}
    void onMediaStateChanged(int32_t, int32_t) override {}
    void onRTMessage(const std::string& text) override { rtBytes += text.size(); }
    size_t rtBytes = 0;
};

void splitters(const std::string& input)
{
    size_t count = 0;
    for (const std::string& line : qv::RTParser::splitLines(input)) {
        if (line.empty() || line.find_first_of("\r\n") != std::string::npos) std::abort();
        if (!qv::RTParser::splitFields(line).empty()) ++count;
    }
    Reader r;
    r.parse(input);
    if (r.lines != count) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::logToNull();
    const std::string input(reinterpret_cast<const char*>(data), size);
    splitters(input);

    const size_t first = input.find('\n');
    const std::string head = input.substr(0, first);
    const std::string rest = first == std::string::npos ? std::string() : input.substr(first + 1);
    const size_t nul = rest.find('\0');
    const std::string requests = rest.substr(0, nul);
    const std::string rt = nul == std::string::npos ? rest : rest.substr(nul + 1);

    Client client;
    const auto f = qv::RTParser::splitFields(head);
    qv::NoticeAttrs report;
    // States before the call is up (or after): requests wait in the client instead of going to the
    // SIP engine, which a fuzz run has none of.
    const bool waiting = f.size() > 0 && (f[0] == "0" || f[0] == "1" || f[0] == "2" || f[0] == "5" || f[0] == "6");
    report["call_state"] = waiting ? f[0] : "2";
    if (f.size() > 1) report["session_id"] = f[1];
    try {
        client.onCallStateNotice(report, client.session().get());
    } catch (const std::exception&) {
        report.erase("session_id");
        client.onCallStateNotice(report, client.session().get());
    }
    client.sendMessage(requests);
    client.onRTText(rt);
    return 0;
}
