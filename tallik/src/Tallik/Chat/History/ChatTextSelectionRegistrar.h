#pragma once
// Tallik::Chat::History::ChatTextSelectionRegistrar: what a selection region offers the texts
// inside it: their selectables register while they can take part in the selection.
namespace Tallik::Chat::History {

class ChatSelectableFragment;

class ChatTextSelectionRegistrar {
public:
    virtual ~ChatTextSelectionRegistrar() = default;
    virtual void add(ChatSelectableFragment* selectable) = 0;
    virtual void remove(ChatSelectableFragment* selectable) = 0;
};

} // namespace Tallik::Chat::History
