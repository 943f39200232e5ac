#pragma once

#include "core/menuos/osimagelayout.h"

// The variant's short name for test rows and benchmark lines.
inline const char *variantName(OsVariant variant)
{
    switch (variant) {
    case OsVariant::Lumo: return "Lumo";
    case OsVariant::Vardo28: return "Vardo 2.8";
    case OsVariant::Vardo216: return "Vardo 2.16";
    }
    return "?";
}
