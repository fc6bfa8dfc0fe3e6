#pragma once
// TestSupport::readFile: a file's whole contents as bytes; empty when it cannot be read.
#include <fstream>
#include <sstream>
#include <string>

namespace TestSupport {

inline std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace TestSupport
