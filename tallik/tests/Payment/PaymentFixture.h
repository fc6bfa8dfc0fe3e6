#pragma once
// The payment widgets' tests run in the kit's window fixture.
#include "UiSupport/UiFixture.h"

using PaymentFixture = UiSupport::UiFixture;
