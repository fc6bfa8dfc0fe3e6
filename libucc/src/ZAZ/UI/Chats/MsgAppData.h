#pragma once
// ZAZ::UI::MsgAppData: the base of the application data that the client model attaches to a
// message; the message owns it. Kinds are told apart by dynamic_cast (UploaderAppData::of).
// The UI thread.

namespace ZAZ::UI {

class MsgAppData {
public:
    virtual ~MsgAppData();
};

} // namespace ZAZ::UI
