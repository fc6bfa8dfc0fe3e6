#pragma once
// TKD::Zaz::ZazMsgQuote: a message that quotes another one (message metadata "quote"): who wrote
// the quoted message, when, its own data and its files.
// A plain value made by the message-metadata reader. Thread: its UI thread.
#include "TKD/Zaz/ZazMetaJson.h"
#include "TKD/Zaz/ZazMsgAttachment.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace TKD::Zaz {

class ZazMessage;

class ZazMsgQuote {
public:
    // Throws ZazMetaError on a missing required key or a key of another type.
    static ZazMsgQuote fromJson(const Json& o);

    // The model the quote view shows for the quoted message: over the null handle, rootMsg the
    // real message, its alternative text and runs, the quoted "meta" read as its metadata.
    std::shared_ptr<ZazMessage> createQuotedMessage(const std::shared_ptr<const ZazMessage>& real) const;
    // The texts that stand in for a message of files without text of its own.
    static bool isDummyAttachmentText(const QString& text);

    uint64_t sentTS = 0;
    QString fromName;
    std::optional<Json> quoted;
    std::optional<ZazMsgAttachment> files;
};

} // namespace TKD::Zaz
