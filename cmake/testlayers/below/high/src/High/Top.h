#pragma once
#include "Core/Wire.h"
#include "Low/Session.h"
