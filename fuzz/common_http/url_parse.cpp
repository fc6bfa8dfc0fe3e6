// URL parsing, host lines, request lines and redirect resolution on arbitrary text.
#include "FuzzLog.h"
#include "Protocols/HTTP/Reference.h"
#include "Protocols/HTTP/URL.h"

#include "Exception.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::logToNull();
    std::string text(reinterpret_cast<const char*>(data), size);
    size_t cut = text.find('\n');
    std::string first = text.substr(0, cut);
    try {
        Protocols::HTTP::URL u(first);
        std::string host, line;
        u.hostHeader(host);
        u.requestLine(1, line);
        (void)u.getPort();
        (void)u.connectHost();
        // What reaches a head carries exactly its own line end and nothing else below 0x21.
        for (const std::string* t : {&host, &line}) {
            size_t controls = 0;
            for (unsigned char c : *t)
                if (c < 0x20 || c == 0x7F) ++controls;
            if (controls != 2 || t->substr(t->size() - 2) != "\r\n") __builtin_trap();
        }
        for (unsigned char c : first)
            if (c <= 0x20 || c == 0x7F) __builtin_trap();
        if (cut != std::string::npos) {
            std::string target = Protocols::HTTP::resolveReference(u, text.substr(cut + 1));
            try {
                Protocols::HTTP::URL r(target);
                (void)r;
            } catch (const Exception&) {}
        }
    } catch (const Exception&) {}
    return 0;
}
