#pragma once
// Tallik::Notifications::NMMention: the entry of a mention: "User <name>  mentioned you in
// '<chat>'" with a link-blue arrow; a click closes the popup and opens the mentioned message. A
// mentioned message outside the chat's loaded history asks for more, while the chat holds fewer
// than 1000 messages.
#include "Tallik/Notifications/NMFromUser.h"
#include "Tallik/Notifications/NMText.h"

namespace Tallik::Notifications {

class NMMention : public NMFromUser {
public:
    using NMFromUser::NMFromUser;

    // The sentence: name, "you" and the chat in semibold, then the link-blue arrow.
    static NMText::Runs mentionRuns(const QString& name, const QString& chatName);
    // Its text without the arrow.
    static QString mentionText(const QString& name, const QString& chatName);

    QWidget* buildContent(NMFromUserWidget& state) const override;
    // A kept view is not built again: the search for the mentioned message goes on as at a build.
    void shownAgain() const override { seekMessage(chat()); }
    // The user's display name once resolved, else the name the mention carries.
    QString shownName(const TKD::Zaz::ZazUser* user) const override;
    // The title and the sentence.
    void showName(QWidget* content, const QString& name) const override;

private:
    // The mentioned chat of the selected persona, or none.
    std::shared_ptr<TKD::Zaz::ZazChat> chat() const;
    // Asks chat for 250 older messages while it lacks the mentioned one, holds fewer than 1000 and
    // loads none.
    void seekMessage(const std::shared_ptr<TKD::Zaz::ZazChat>& chat) const;
    // The popup closes, the chat jumps to the message and is selected.
    static void _openMessage(TKD::UiContext& ctx, const std::weak_ptr<NMContext>& context,
                             const std::shared_ptr<TKD::Zaz::ZazChat>& chat, uint64_t messageId);
};

} // namespace Tallik::Notifications
