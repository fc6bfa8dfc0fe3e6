#pragma once
// Tallik::App::MWStateListenerMixIn: what MWState tells its listeners: the selected page changed.
namespace Tallik::App {

class MWStateListenerMixIn {
public:
    virtual ~MWStateListenerMixIn() = default;
    virtual void onCurrentPageChanged() = 0;
};

} // namespace Tallik::App
