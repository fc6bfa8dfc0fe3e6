/*
 * Keeps the names in one function-local static vector, constructed on first use; set replaces the
 * whole list, and contains searches it linearly.
 */
#include "ViE/ExcludedDevices.h"

#include <algorithm>

namespace qv::ViE {

namespace {
std::vector<std::string>& names()
{
    static std::vector<std::string> list;
    return list;
}
} // namespace

void ExcludedDevices::set(std::vector<std::string> list)
{
    names() = std::move(list);
}

bool ExcludedDevices::contains(const std::string& name)
{
    const auto& list = names();
    return std::find(list.begin(), list.end(), name) != list.end();
}

} // namespace qv::ViE
