#pragma once
// Tallik::Chat::History::CopySelectionAction: the copy shortcut while the selection region's focus
// node has the focus: an overriding action set on the region takes its place, otherwise the
// region's selected content (trailing white space removed) goes to the clipboard; nothing without
// content. Always enabled. Thread: the UI thread.
namespace Tallik::Chat::History {

class ChatSelectableRegion;

class CopySelectionAction {
public:
    explicit CopySelectionAction(ChatSelectableRegion& region) : m_region(region) {}

    bool isEnabled() const { return true; }
    void invoke() const;

private:
    ChatSelectableRegion& m_region;
};

} // namespace Tallik::Chat::History
