#include "framework/report/ReportDataSet.h"

namespace vadu::report {

ReportField columnField(const QString& column, const QString& label) {
    return {column, label, db::ColumnKinds::instance().kindOf(column)};
}

ReportField textField(const QString& name, const QString& label) {
    return {name, label, std::nullopt};
}

int ReportDataSet::fieldIndex(const QString& labelOrName) const {
    const QList<ReportField> list = fields();
    for (int i = 0; i < list.size(); ++i) {
        if (list[i].label == labelOrName)
            return i;
    }
    for (int i = 0; i < list.size(); ++i) {
        if (list[i].name.compare(labelOrName, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

std::optional<db::ColumnKind> ReportDataSet::fieldKind(int field) const {
    const QList<ReportField> all = fields();
    return field >= 0 && field < all.size() ? all.at(field).kind : std::nullopt;
}

MemoryDataSet::MemoryDataSet(QString name, QString userName, QList<ReportField> fields)
    : name_(std::move(name)), userName_(std::move(userName)), fields_(std::move(fields)) {}

void MemoryDataSet::addRow(QVariantList values) {
    rows_.push_back(std::move(values));
}

QVariant MemoryDataSet::value(int row, int field) const {
    if (row < 0 || row >= int(rows_.size()))
        return {};
    const QVariantList& r = rows_[size_t(row)];
    return field >= 0 && field < r.size() ? r[field] : QVariant();
}

} // namespace vadu::report
