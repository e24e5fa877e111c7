#pragma once

#include <QStringList>

namespace vadu::orderdesk {

// The tables the member, front-desk and order-desk libraries (and the card tables of the
// framework) create, as their migrations name them.
QStringList deskTables();

// Points, uses and hours stored before every statement rounded them keep float residue
// (0.30000000000000004): each value of a Points or Quantity column of the desk tables is taken
// to its kind's decimals once. The stock library's quantities are its own.
void roundStoredPointsAndQuantities();

} // namespace vadu::orderdesk
