#pragma once
// XML::XMLException: a parse or attribute error. Its text names the document and, when known,
// the line, the position in the line and the position in the input.
#include "Exception.h"
#include "XML/Position.h"

#include <cstdint>
#include <string>

namespace XML {

class XMLException : public Exception {
public:
    XMLException(std::string reason, std::string docName, const Position& pos);
    // -1 marks a number that is not known.
    XMLException(std::string reason, std::string docName, int32_t line, int32_t linePos, int32_t absPos);
    XMLException(const XMLException&) = default;

    const char* typeName() const noexcept override { return "XML::XMLException"; }

    std::string reason; // the message without document name and position
    std::string docName;
    int32_t line;
    int32_t linePos;
    int32_t absPos;
};

} // namespace XML
