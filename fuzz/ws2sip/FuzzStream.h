#pragma once
// The in-memory stream of the fuzz targets: feeds bytes into the area its protocol asked for and
// drops everything sent.
#include "TestSupport/StubStream.h"

class FuzzStream : public TestSupport::StubStream {
public:
    explicit FuzzStream(Protocols::IProtocol* protocol) : StubStream("FuzzStream", protocol) {}
};
