/*
 * Maps the kind of an upload to the texts sent with it and to its printed name.
 */
#include "TallikRest/Storage/StorageFileType.h"

namespace TallikRest::Storage {

QString resourceType(StorageFileType type)
{
    // Only the avatar is tested, here and in the functions below, so a value added to the enum
    // would be treated as user-generated content until it gets its own case.
    return type == StorageFileType::typeProfileAvatar ? QStringLiteral("avatar")
                                                      : QStringLiteral("user_generated_content");
}

QByteArray partContentType(StorageFileType type)
{
    return type == StorageFileType::typeProfileAvatar ? QByteArray("image/jpeg")
                                                      : QByteArray("application/octet-stream");
}

QString toString(StorageFileType type)
{
    return type == StorageFileType::typeProfileAvatar ? QStringLiteral("StorageFileType.typeProfileAvatar")
                                                      : QStringLiteral("StorageFileType.typeUserGeneratedContent");
}

} // namespace TallikRest::Storage
