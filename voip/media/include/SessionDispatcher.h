#pragma once
// qv::SessionDispatcher: a call session's media dispatcher as the engines below the call layer
// hold it (SessionSeam::dispatcherOf). The call layer's dispatcher implements it; an engine casts
// it to the events interface it reports to.
namespace qv {

class SessionDispatcher {
public:
    virtual ~SessionDispatcher() = default;
};

} // namespace qv
