#pragma once
// TKD::MissingExport: a bound function the executable does not export; thrown by its first call
// (and by every later one: the slot stays empty).
#include <stdexcept>
#include <string>

namespace TKD {

class MissingExport : public std::runtime_error {
public:
    explicit MissingExport(std::string name) : std::runtime_error("missing export " + name), m_name(std::move(name)) {}
    const std::string& name() const { return m_name; }

private:
    std::string m_name;
};

} // namespace TKD
