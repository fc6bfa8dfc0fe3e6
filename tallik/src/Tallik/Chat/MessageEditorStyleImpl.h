#pragma once
// Tallik::Chat::MessageEditorStyleImpl: the app's look of the message field: the kit's fonts and
// colours, the hint "Write a message ...", user avatars of the main persona in the popup.
// Thread: the UI thread.
#include "TKL/MessageEditor/MessageEditorStyle.h"

namespace TKD {
class UiContext;
}

namespace Tallik::Chat {

class MessageEditorStyleImpl : public TKL::MessageEditor::MessageEditorStyle {
public:
    explicit MessageEditorStyleImpl(TKD::UiContext& ctx) : m_ctx(ctx) {}

    QWidget* popupAvatarBuilder(uint64_t userId, QWidget* parent) const override;
    // The hint "Write a message ..." in grey, no border.
    TKL::MessageEditor::FieldDecoration fieldDecoration() const override;
    QFont textFont() const override;
    QColor textColor() const override;
    QColor mentionColor() const override;
    QFont popupNameFont() const override;

private:
    TKD::UiContext& m_ctx;
};

} // namespace Tallik::Chat
