#pragma once

// The Reader with every packer, so that its typed operations can be used.
#include "serialization/ReaderCore.h"
#include "serialization/Packers.h"
