#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

namespace vadu::shell {

// The program draws its own pictures for the ribbon, the toolbar and the page tabs.

// A tile with the glyph on it, in the colour of its ribbon tab.
QIcon glyphTile(const QString& glyph, const QColor& colour);

// The icon theme's name of the picture of a ribbon entry (by its action name) or of a ribbon
// drop-down menu (by its caption); empty when there is none.
QString entryIconName(const QString& action);
QString menuIconName(const QString& menu);
// The picture of a ribbon entry or drop-down menu: the theme's, else the glyph tile of its
// first character in the tab's colour.
QIcon entryIcon(const QString& themeName, const QString& text, const QColor& colour);
// The colour of a ribbon tab (by its position), shared by its entries.
QColor tabColour(int tabIndex);
// The small picture of a page tab, by the entry's image index.
QIcon tabImage(int imageIndex);

enum class ToolIcon { First, Previous, Next, Last, Settings, Warning, Lock, Close };
QIcon toolIcon(ToolIcon which);

} // namespace vadu::shell
