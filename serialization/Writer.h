#pragma once

// The Writer with every packer, so that its typed operations can be used.
#include "serialization/WriterCore.h"
#include "serialization/Packers.h"
