/*
 * Picks the packaged icon theme once per process, and maps page-toolbar captions to theme icon
 * names. Every lookup falls back to the caller's icon.
 */
#include "framework/ThemeIcons.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace vadu::framework {

void useIconTheme() {
    // The static's initializer runs this lambda only on the first call, so the path search happens
    // once.
    static const bool done = [] {
        QStringList paths = QIcon::themeSearchPaths();
        const QString system = QStringLiteral("/usr/share/icons");
        // Adds the system icon folder, so the theme is found even when Qt's default search paths
        // lack it.
        if (!paths.contains(system))
            paths << system;
        for (const QString& path : paths) {
            if (QFileInfo::exists(QDir(path).filePath(QLatin1String(kIconTheme) +
                                                      QStringLiteral("/index.theme")))) {
                // Paths and theme are set only where the theme's index.theme exists; otherwise
                // Qt's theme settings stay untouched.
                QIcon::setThemeSearchPaths(paths);
                QIcon::setThemeName(QLatin1String(kIconTheme));
                break;
            }
        }
        return true;
    }();
    Q_UNUSED(done);
}

QIcon themeIcon(const QString& name, const QIcon& fallback) {
    useIconTheme();
    if (name.isEmpty() || !QIcon::hasThemeIcon(name))
        return fallback;
    return QIcon::fromTheme(name);
}

QString pageActionIconName(const QString& caption) {
    static const QHash<QString, QString> names = {
        {QStringLiteral("新增"), QStringLiteral("document-new")},
        {QStringLiteral("连增"), QStringLiteral("document-new")},
        {QStringLiteral("编辑"), QStringLiteral("document-edit")},
        {QStringLiteral("删除"), QStringLiteral("edit-delete")},
        {QStringLiteral("取消"), QStringLiteral("dialog-cancel")},
        {QStringLiteral("保存"), QStringLiteral("document-save")},
        {QStringLiteral("查询"), QStringLiteral("edit-find")},
        {QStringLiteral("审核"), QStringLiteral("dialog-ok-apply")},
        {QStringLiteral("反审"), QStringLiteral("edit-undo")},
        {QStringLiteral("设计"), QStringLiteral("document-properties")},
        {QStringLiteral("导出"), QStringLiteral("document-export")},
        {QStringLiteral("打印"), QStringLiteral("document-print")},
        {QStringLiteral("关闭"), QStringLiteral("window-close")},
    };
    // An unknown caption gives an empty QString; "新增" and "连增" share one icon.
    return names.value(caption);
}

} // namespace vadu::framework
