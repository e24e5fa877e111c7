#pragma once

#include "db/ColumnKinds.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

namespace vadu::report {

// A field offered to templates: its name, the display label that templates use and what it
// holds (an amount prints with two decimals where the template keeps values as they are).
struct ReportField {
    QString name;
    QString label;
    std::optional<db::ColumnKind> kind = std::nullopt;
};

// The field of a stored column: it carries the kind declared for the column, so a template
// prints it as every screen shows it (an amount "25.00") whether the field was placed by the
// seeded template or by the designer. A column without a declared kind is a text field.
ReportField columnField(const QString& column, const QString& label);
// A field that holds text on purpose (a code, a name, a date): it has no kind.
ReportField textField(const QString& name, const QString& label);

// Data the calling screen hands to a report: rows of named fields. The engine reads nothing
// else, so it needs no database. `name` is the component name the screen gives it
// ("frxDataSet" + index), `userName` the name templates use for it.
class ReportDataSet {
public:
    virtual ~ReportDataSet() = default;
    virtual QString name() const = 0;
    virtual QString userName() const = 0;
    virtual QList<ReportField> fields() const = 0;
    virtual int rowCount() const = 0;
    virtual QVariant value(int row, int field) const = 0;
    // What a field holds; none for a field without a kind or out of range.
    virtual std::optional<db::ColumnKind> fieldKind(int field) const;

    // Index of a field by display label, then by field name; -1 when missing.
    int fieldIndex(const QString& labelOrName) const;
};

using ReportDataSetPtr = std::shared_ptr<const ReportDataSet>;
using ReportDataSets = std::vector<ReportDataSetPtr>;

// Rows held in memory: for tests, the designer's sample data and screens that build their
// report data themselves.
class MemoryDataSet : public ReportDataSet {
public:
    MemoryDataSet(QString name, QString userName, QList<ReportField> fields);
    void addRow(QVariantList values);
    void reserve(int rows) { rows_.reserve(rows); }

    QString name() const override { return name_; }
    QString userName() const override { return userName_; }
    QList<ReportField> fields() const override { return fields_; }
    int rowCount() const override { return int(rows_.size()); }
    QVariant value(int row, int field) const override;

private:
    QString name_;
    QString userName_;
    QList<ReportField> fields_;
    std::vector<QVariantList> rows_;
};

} // namespace vadu::report
