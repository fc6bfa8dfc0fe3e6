#pragma once
// Tallik::ProfileCards::UgcFileOpener: opens a document or picture of a profile card, which another
// user chose: only an http(s) address is fetched (never file: or qrc:), and the fetched file is
// handed to the system only when it is data: its extension is on the allow-list and the type its
// content sniffs as is not executable (a script, a desktop entry, a program); a picture must also
// decode as an image. Refusals are logged with the address's scheme and host only.
#include "Tallik/ProfileCards/UserGeneratedContent.h"

#include <QString>

#include <functional>
#include <optional>

namespace TKD {
class UiContext;
}

namespace Tallik::ProfileCards {

class UgcFileOpener {
public:
    enum class Kind { document, picture };

    // The address when its scheme is http or https and it has a host.
    static std::optional<QString> fetchable(const QString& url);
    // Whether the local file may be opened by the system as that kind.
    static bool mayOpen(const QString& path, Kind kind);
    // done (may be empty) learns whether the file was handed to the system; progress (may be
    // empty) the share downloaded so far, 0 to 1, against the answer's size or else the file's.
    // wanted (may be empty) is asked once the file is there: false leaves it unopened.
    static void open(TKD::UiContext& ctx, const UserGeneratedContentStorageFile& file, Kind kind,
                     std::function<void(bool opened)> done = nullptr, std::function<void(double)> progress = nullptr,
                     std::function<bool()> wanted = nullptr);
};

} // namespace Tallik::ProfileCards
