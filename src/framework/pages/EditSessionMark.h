#pragma once

#include <QFrame>
#include <QPointer>

class QAbstractItemView;

namespace vadu::framework {

// Shows which grid holds a page's edit (from 新增 or 编辑 to 保存 or 取消): a coloured frame
// around the grid, and a dot of the same colour before the caption of each tab of the page
// that holds it,
// so that after work on another tab the clerk sees where the edit still waits. The frame
// lies over the grid and lets every click through.
class EditSessionMark : public QFrame {
    Q_OBJECT

public:
    // The colour of the mark.
    static QColor colour();

    // Marks `grid` while `marked`, or takes the mark away. `page` bounds the tabs coloured.
    static void mark(QAbstractItemView* grid, QWidget* page, bool marked);
    // Whether the grid carries the mark.
    static bool isMarked(const QAbstractItemView* grid);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit EditSessionMark(QAbstractItemView* grid);
    static void colourTabs(QWidget* grid, QWidget* page, bool marked);

    QAbstractItemView* grid_;
};

} // namespace vadu::framework
