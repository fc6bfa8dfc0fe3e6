#include "XML/XMLException.h"

#include "Utils/Format.h"

namespace XML {

XMLException::XMLException(std::string reason_, std::string docName_, const Position& pos)
    : XMLException(std::move(reason_), std::move(docName_), static_cast<int32_t>(pos.line),
                   static_cast<int32_t>(pos.linePos), static_cast<int32_t>(pos.absPos))
{}

XMLException::XMLException(std::string reason_, std::string docName_, int32_t line_, int32_t linePos_, int32_t absPos_)
    : reason(std::move(reason_)), docName(std::move(docName_)), line(line_), linePos(linePos_), absPos(absPos_)
{
    message.reserve(docName.size() + reason.size() + 48);
    message += '[';
    message += docName;
    message += "] ";
    message += reason;
    if (line >= 0 || linePos >= 0 || absPos >= 0) {
        message += " at";
        if (line >= 0) Utils::appendFormat(message, " line:%u", static_cast<unsigned>(line));
        if (linePos >= 0) Utils::appendFormat(message, " linePos:%u", static_cast<unsigned>(linePos));
        if (absPos >= 0) Utils::appendFormat(message, " absPos:%u", static_cast<unsigned>(absPos));
    }
}

} // namespace XML
