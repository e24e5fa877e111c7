#include "framework/pages/TypedCode.h"

#include "db/DbError.h"
#include "db/Sql.h"
#include "framework/dataset/DataSet.h"
#include "framework/refusal/ShowRefusal.h"

#include <QLineEdit>
#include <QPointer>

namespace vadu::framework {

std::optional<PickedCode> offeredCode(const PickerQuery& list, const QString& code) {
    const QString wanted = code.trimmed();
    if (wanted.isEmpty())
        return std::nullopt;
    // The list's own statement, so that a typed code finds what a pick would offer (only rows
    // in use, narrowed as the picker narrows them); the lists are dictionaries of a few rows.
    db::Sql rows(list.sql);
    rows.bind(list.params).exec();
    while (rows.next()) {
        if (rows.value(0).toString().trimmed() == wanted)
            return PickedCode{rows.value(0).toString(), rows.value(1).toString()};
    }
    return std::nullopt;
}

void fillNameOfTypedCode(QLineEdit* codeBox, DataSet* data, const QString& codeField,
                         const QString& nameField, std::function<PickerQuery()> list) {
    QObject::connect(codeBox, &QLineEdit::editingFinished, codeBox,
                     [data = QPointer<DataSet>(data), codeField, nameField, list] {
                         if (!data || !data->isEditing())
                             return;
                         std::optional<PickedCode> offered;
                         try {
                             offered = offeredCode(list(), data->text(codeField));
                         } catch (const db::DbError& e) {
                             showDatabaseError(e);
                             return;
                         }
                         const QString name = offered ? offered->name : QString();
                         if (data->text(nameField) != name)
                             data->setValue(nameField, offered ? QVariant(name) : QVariant());
                     });
}

} // namespace vadu::framework
