#pragma once

#include <QIcon>
#include <QString>

namespace vadu::framework {

// The pictures of the ribbon and the page toolbars come from a packaged freedesktop icon
// theme (Debian's oxygen-icon-theme, installed by scripts/setup), looked up by their theme
// names. Where the theme or a name is missing, the caller's own drawing stands in.

// The theme that QIcon::fromTheme reads: set on first use when it is installed, so the
// pictures look the same on every desktop and without one (offscreen, Xvfb).
inline constexpr const char* kIconTheme = "oxygen";
void useIconTheme();

// The theme's picture of that name, or the fallback.
QIcon themeIcon(const QString& name, const QIcon& fallback);

// The theme name of the picture of a page toolbar action, by its caption ("新增", "保存",
// ...); empty for a caption without one.
QString pageActionIconName(const QString& caption);

} // namespace vadu::framework
