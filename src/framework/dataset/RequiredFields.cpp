#include "framework/dataset/RequiredFields.h"

#include "framework/dataset/DataSet.h"

namespace vadu::framework {

namespace {

// Kept on the dataset object itself, so that the dataset carries no field of its own for it.
constexpr const char* kProperty = "vaduRequiredFields";

} // namespace

void setRequiredFields(DataSet& dataSet, const QStringList& fields) {
    dataSet.setProperty(kProperty, fields);
}

QString missingRequiredText(const DataSet& dataSet) {
    const QStringList fields = dataSet.property(kProperty).toStringList();
    for (const QString& name : fields) {
        const Field* field = dataSet.findField(name);
        if (!field)
            continue;
        const QVariant value = dataSet.value(name);
        if (value.isNull() || value.toString().trimmed().isEmpty())
            return QStringLiteral("[%1]不能为空!").arg(field->displayLabel());
    }
    return {};
}

} // namespace vadu::framework
