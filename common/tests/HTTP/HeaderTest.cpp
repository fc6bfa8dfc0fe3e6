/*
 * Checks appendField by feeding it name and value pairs and comparing both its return value and
 * the resulting header text with a table row.
 */
#include "Protocols/HTTP/Header.h"

#include <gtest/gtest.h>

#include <string>

namespace HTTP = Protocols::HTTP;

namespace {

TEST(HeaderField, WritesNameAndValueOrNothing)
{
    // Both strings are std::string because two rows hold a NUL byte: built from a bare literal
    // they would end there, and the refusal would go untested.
    const struct {
        std::string name;
        std::string value;
        const char* line; // null: refused
    } cases[] = {
        {"Authorization", "Bearer eyJ.a-b_c~", "Authorization: Bearer eyJ.a-b_c~\r\n"},
        {"User-Agent", "Agent/1.0 (x\ty)", "User-Agent: Agent/1.0 (x\ty)\r\n"},
        {"X-Empty", "", "X-Empty: \r\n"},
        {"X-Utf8", "caf\xc3\xa9", "X-Utf8: caf\xc3\xa9\r\n"},
        {"Authorization", "Bearer t\r\nX-Injected: yes", nullptr},
        {"Authorization", "Bearer t\nX-Injected: yes", nullptr},
        {"Authorization", "Bearer t\rX-Injected: yes", nullptr},
        {"Authorization", std::string("Bearer t\0u", 10), nullptr},
        {"Authorization", "Bearer t\x7f", nullptr},
        {"Authorization", "Bearer t\x1b", nullptr},
        {"", "v", nullptr},
        {"Bad Name", "v", nullptr},
        {"Bad:Name", "v", nullptr},
        {"X\r\nInjected", "v", nullptr},
        {std::string("X\0", 2), "v", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + "|" + c.value);
        // Starting with a line already present shows that a written field is appended, and that a
        // refused one leaves the earlier text exactly as it was.
        std::string out = "Host: h\r\n";
        bool written = HTTP::appendField(out, c.name, c.value);
        EXPECT_EQ(written, c.line != nullptr);
        EXPECT_EQ(out, "Host: h\r\n" + std::string(c.line ? c.line : ""));
    }
}

} // namespace
