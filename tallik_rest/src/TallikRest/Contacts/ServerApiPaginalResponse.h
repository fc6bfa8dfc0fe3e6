#pragma once
// TallikRest::Contacts::ServerApiPaginalResponse<T>: the parsed elements of a list answer in the
// server's order, in a list that cannot be changed; and the element-by-element reading of such
// lists, which logs and leaves out an element that does not parse.
#include "TallikRest/Json.h"

#include <QString>

#include <exception>
#include <functional>
#include <utility>
#include <vector>

namespace TallikRest::Contacts {

// Where a reader writes the lines of the elements it leaves out (error level).
using ElementLog = std::function<void(const QString& line)>;

// Each element of list parsed by itself; one that fails is logged as failurePrefix, the error,
// ", " and its JSON, and left out. list must be an array, or null for none.
template <class T, class Parse>
std::vector<T> readElements(const Json& list, const QString& failurePrefix, const ElementLog& log, Parse parse)
{
    std::vector<T> out;
    if (list.is_null()) return out;
    if (!list.is_array()) throw JsonTypeError(std::string("a list is ") + list.type_name());
    for (const Json& element : list) {
        try {
            out.push_back(parse(element));
        } catch (const std::exception& e) {
            if (log) log(failurePrefix + QString::fromUtf8(e.what()) + ", " + QString::fromStdString(element.dump()));
        }
    }
    return out;
}

template <class T>
class ServerApiPaginalResponse {
public:
    ServerApiPaginalResponse() = default;
    explicit ServerApiPaginalResponse(std::vector<T> items) : m_items(std::move(items)) {}

    const std::vector<T>& items() const { return m_items; }

private:
    std::vector<T> m_items;
};

} // namespace TallikRest::Contacts
