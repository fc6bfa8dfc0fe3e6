#pragma once
// TKD::Zaz::ZazMessageMeta: the readers that turn a native message record's metadata (the call and
// attachment records, the message-metadata and app-metadata JSON texts) into a message model's
// kind, metadata object, forward origin, link previews and shared contacts. Every failure is
// caught by its reader's guard and logged at panic level; what was set before it stays.
// Thread: the model's UI thread.
#include "TKD/Zaz/ZazMetaJson.h"
#include "tkd_api.h"

#include <QString>

namespace TKD::Zaz {

class ZazMessage;

class ZazMessageMeta {
public:
    // The native record's type (tkd_zaz_MsgInfo.type) and, for a Meta record, its meta kind
    // (tkd_zaz_MsgInfo.kind).
    enum class NativeType : uint32_t { Regular = 0, Join = 1, Leave = 2, Meta = 3, Call = 4, ShareHistory = 5 };
    enum class MetaKind : uint32_t {
        None = 0,
        CallRecord = 1,
        Attachment = 2,
        Quote = 3,
        SPCRecording = 4,
        ConfRecording = 5,
    };

    static void decodeMeta(const tkd_zaz_MsgInfo& info, ZazMessage& msg);
    static void _parseMeta(const QString& text, ZazMessage& msg);
    static void _parseMetaMap(const Json& o, ZazMessage& msg);
    static void _doParseMeta(const Json& o, ZazMessage& msg);
    static void _parseGenericMeta(ZazMessage& msg, const Json& o);
    static void _parseAppMeta(const QString& text, ZazMessage& msg);
};

} // namespace TKD::Zaz
