#pragma once
// Tallik::Notifications::NMMeetingRemove: the entry of a meeting removal: Canceled meeting
// "<title>" for a closed meeting, else Removed you from the "<title>" meeting, and the start.
#include "Tallik/Notifications/NMFromUser.h"
#include "Tallik/Notifications/NMText.h"

namespace Tallik::Notifications {

class NMMeetingRemove : public NMFromUser {
public:
    using NMFromUser::NMFromUser;

    // The sentence, the title in semibold.
    static NMText::Runs removalRuns(const QString& status, const QString& title);
    static QString removalText(const QString& status, const QString& title);

    QWidget* buildContent(NMFromUserWidget& state) const override;
};

} // namespace Tallik::Notifications
