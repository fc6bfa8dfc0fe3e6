#pragma once
// Tallik::Utils::OpenFileDialog: the save-as flow: a cleaned suggested name, a progress veil while
// the platform's save dialog is up, the chosen path to the caller's action. The dialog comes
// through a per-window picker, the veil (by default a spinner as the overlay's dialog) through two
// hooks; tests replace either.
#include "TallikRest/Completion.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace TKD {
class UiContext;
}

namespace Tallik::Utils {

class OpenFileDialog {
public:
    // Shows a save dialog for suggested and calls done with the path, or none after a cancel.
    // Throws when no dialog can be shown.
    using SavePicker =
        std::function<void(const QString& suggested, std::function<void(std::optional<QString> path)> done)>;

    explicit OpenFileDialog(TKD::UiContext&);

    // Ends after the action ran, or after a cancel.
    static TallikRest::Signal::Ptr saveAs(TKD::UiContext& ctx, const QString& suggestedName,
                                          std::function<void(const QString& path)> action);
    // "Voicemail 12:30" -> "Voicemail_1230"; a folder part is dropped ("../../x" -> "x"); a name
    // of more than 255 UTF-8 bytes is shortened, keeping its extension.
    static QString cleanName(QString name);

    SavePicker picker;
    std::function<void()> showVeil;
    std::function<void()> closeVeil;

private:
    QPointer<QWidget> m_veil;
};

} // namespace Tallik::Utils
