#pragma once
// Tallik::CloudFiles::DBLSMode: which account a sign-in dialog links: the cloud storage or the
// e-signature account.

namespace Tallik::CloudFiles {

enum class DBLSMode { dropBox, dropBoxSign };

} // namespace Tallik::CloudFiles
