/*
 * Builds the callable that opens a page's pick list, and the narrowed, ordered statement a code
 * pick runs.
 */
#include "framework/pages/CodePick.h"

#include "framework/screens/TBase_frm.h"

namespace vadu::framework {

CodePicker pagePicker(TBase_frm* page) {
    return
        [page](const PickerQuery& query, const QStringList& captions) -> std::optional<PickedCode> {
            // When PickFromSql returns false the answer is empty; otherwise the code and name come
            // from PickValues 0 and 1.
            if (!page->PickFromSql(query.sql, captions, {0, 1}, query.params))
                return std::nullopt;
            return PickedCode{page->PickValues.value(0).toString(),
                              page->PickValues.value(1).toString()};
        };
}

PickerQuery codePickQuery(const CodePick& pick, const QString& narrowValue) {
    PickerQuery query{pick.sql, {}};
    if (!pick.narrowField.isEmpty() && !narrowValue.trimmed().isEmpty()) {
        // AND is appended, so pick.sql must already end in a WHERE clause; a narrowing value of "
        // 01 " binds "01".
        query.sql += QStringLiteral(" AND %1 = :narrow").arg(pick.narrowColumn);
        query.params.insert(QStringLiteral("narrow"), narrowValue.trimmed());
    }
    if (!pick.orderBy.isEmpty())
        query.sql += QStringLiteral(" ORDER BY ") + pick.orderBy;
    return query;
}

} // namespace vadu::framework
