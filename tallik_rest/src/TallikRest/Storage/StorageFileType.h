#pragma once
// TallikRest::Storage::StorageFileType: the kind of an uploaded file, which names its
// "resource_type" and the content type of its part.
#include <QByteArray>
#include <QString>

namespace TallikRest::Storage {

enum class StorageFileType { typeProfileAvatar, typeUserGeneratedContent };

// "avatar" or "user_generated_content".
QString resourceType(StorageFileType type);
// "image/jpeg" for a profile picture, else the multipart default "application/octet-stream"
// (a part without one would read as text/plain).
QByteArray partContentType(StorageFileType type);
// "StorageFileType." and the member's name.
QString toString(StorageFileType type);

} // namespace TallikRest::Storage
