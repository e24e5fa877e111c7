#pragma once

#include "framework/report/ReportDataSet.h"

#include <QTreeWidget>

namespace vadu::report {

// The datasets the calling screen offers with their fields (by display label), and the
// system values (page number, page count, date, time, line number). Items are dragged onto
// the page as text objects; a double-click asks the designer to insert one.
class FieldList : public QTreeWidget {
    Q_OBJECT

public:
    FieldList(const ReportDataSets& offered, QWidget* parent = nullptr);
    // The text a dropped item becomes, empty for a dataset node.
    static QString expressionOf(QTreeWidgetItem* item);

signals:
    void insertRequested(const QString& text);

protected:
    QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override;
};

// The expression text of a field of a dataset: [报表名."显示标签"].
QString fieldExpression(const QString& dataSet, const QString& label);

} // namespace vadu::report
