#pragma once

class QAbstractItemView;
class QKeyEvent;

namespace vadu::framework {

// The keys that move through a pick list's or a drop-down's rows: Up, Down, Page Up, Page Down,
// Home and End, without Ctrl, Alt or Meta.
bool isListKey(const QKeyEvent* event);

// Makes `rows` (the rows of a pick list or a drop-down) take the list keys as a list does:
// Up, Down, Page Up and Page Down move the marked row, and Home and End go to the first and the
// last row (a table alone takes them for the first and the last column of the row).
void takeListKeys(QAbstractItemView* rows);

// A list key typed beside the rows (in a search box, or on the list's window itself) moves the
// marked row at once: the rows take the keyboard and the key. False for any other key.
bool passListKey(const QKeyEvent* event, QAbstractItemView* rows);

} // namespace vadu::framework
