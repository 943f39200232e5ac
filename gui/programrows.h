#pragma once

#include <Qt>

// Each row of the program list remembers the position its program had in the list when the rows were
// built; after the user drags rows into a new order, these positions say which program went where.
inline constexpr int ProgramPositionRole = Qt::UserRole;
