#pragma once
// TKL::MessageEditor::MentionsPopupKeyNavigationHub: the live popups of one message field, which
// the field tells when the highlight moved. Owned by the field; popups register while they live.
// Thread: the UI thread.
#include <QPointer>

#include <vector>

namespace TKL::MessageEditor {

class MentionsPopup;

class MentionsPopupKeyNavigationHub {
public:
    MentionsPopupKeyNavigationHub() = default;
    MentionsPopupKeyNavigationHub(const MentionsPopupKeyNavigationHub&) = delete;
    MentionsPopupKeyNavigationHub& operator=(const MentionsPopupKeyNavigationHub&) = delete;
    // Live popups forget the hub.
    ~MentionsPopupKeyNavigationHub();

    void add(MentionsPopup* popup);
    void remove(MentionsPopup* popup);
    void notifyNewData();
    size_t size() const { return m_observers.size(); }

private:
    std::vector<QPointer<MentionsPopup>> m_observers;
};

} // namespace TKL::MessageEditor
