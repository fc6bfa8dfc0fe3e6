#pragma once
// TallikRest::Storage::StorageFileType: the kind of an uploaded file, which names its
// "resource_type" and the content type of its part.
#include <QByteArray>
#include <QString>

namespace TallikRest::Storage {

enum class StorageFileType { typeProfileAvatar, typeUserGeneratedContent };

// "avatar" or "user_generated_content".
QString resourceType(StorageFileType type);
// "image/jpeg" for a profile picture; empty for none (the multipart default).
QByteArray partContentType(StorageFileType type);
// "StorageFileType." and the member's name.
QString toString(StorageFileType type);

} // namespace TallikRest::Storage
