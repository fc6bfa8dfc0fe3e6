#pragma once
// Tallik::Chat::History::ChatTextRegistry: the window's live chat paragraphs (the message menu's
// "Copy" finds the texts of one message through it) and the selection memory of its texts. Each
// paragraph's registryIndex() is its position in the list. The context's single.
// Thread: the UI thread of its window.
#include "Tallik/Chat/HistoryCore/SelectionMemory.h"

#include <vector>

namespace TKD {
class UiContext;
}

namespace Tallik::Chat::History {

class ChatRenderParagraph;

class ChatTextRegistry {
public:
    explicit ChatTextRegistry(TKD::UiContext&) {}
    static ChatTextRegistry& of(TKD::UiContext& ctx);

    // Appends a paragraph that is not listed yet.
    void addNewParagraph(ChatRenderParagraph& paragraph);
    // Takes a listed paragraph out; the last one moves into its place.
    void removeParagraph(ChatRenderParagraph& paragraph);
    const std::vector<ChatRenderParagraph*>& paragraphs() const { return m_paragraphs; }

    SelectionMemory& memory() { return m_memory; }

private:
    std::vector<ChatRenderParagraph*> m_paragraphs;
    SelectionMemory m_memory;
};

} // namespace Tallik::Chat::History
