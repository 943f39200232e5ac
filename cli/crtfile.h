#pragma once

// The .crt file is the core's: the window saves one too.
#include "core/cartridge/crtfile.h"
