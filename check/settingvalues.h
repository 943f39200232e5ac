#pragma once

// The words of the settings moved into the core, which reads and writes project files with them.
#include "core/project/settingvalues.h"
