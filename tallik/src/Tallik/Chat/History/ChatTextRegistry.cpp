/*
 * Keeps raw paragraph pointers in a list without a fixed order; each paragraph stores its own
 * index, so adding and removing need no search.
 */
#include "Tallik/Chat/History/ChatTextRegistry.h"

#include "TKD/UiContext.h"
#include "Tallik/Chat/History/ChatRenderParagraph.h"

namespace Tallik::Chat::History {

ChatTextRegistry& ChatTextRegistry::of(TKD::UiContext& ctx)
{
    return ctx.single<ChatTextRegistry>();
}

void ChatTextRegistry::addNewParagraph(ChatRenderParagraph& paragraph)
{
    if (paragraph.m_registryIndex != -1) return;
    paragraph.m_registryIndex = int(m_paragraphs.size());
    m_paragraphs.push_back(&paragraph);
}

void ChatTextRegistry::removeParagraph(ChatRenderParagraph& paragraph)
{
    const int index = paragraph.m_registryIndex;
    if (index < 0) return;
    ChatRenderParagraph* last = m_paragraphs.back();
    // Taking A out of A, B, C gives C, B. When the paragraph is itself the last, this changes
    // nothing, and -1 must be written after last's index.
    m_paragraphs[size_t(index)] = last;
    last->m_registryIndex = index;
    m_paragraphs.pop_back();
    paragraph.m_registryIndex = -1;
}

} // namespace Tallik::Chat::History
