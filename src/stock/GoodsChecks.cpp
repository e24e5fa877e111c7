/*
 * Answers uniqueness and usage questions about goods tables, each with one existence query through
 * db::exists, and tidies text fields of a DataSet before they are stored. keyTaken builds its
 * query from a KeySpec, adding the scope filter only when the spec has a scope column and the
 * exclusion of the row's own old key only when `previous` is given. checkUniqueKey turns a taken
 * key into an error refusal bound to the field.
 */
#include "stock/GoodsChecks.h"

#include "db/Sql.h"
#include "framework/dataset/DataSet.h"

namespace vadu::stock {

bool keyTaken(const KeySpec& keySpec, const QVariant& key, const std::optional<QVariant>& previous,
              const QVariant& scope) {
    // Table and column names are spliced in with arg and values go only through binds; a spec of
    // table Sp_Unit and key UnitCode gives SELECT UnitCode FROM Sp_Unit WHERE UnitCode = :k.
    QString sql =
        QStringLiteral("SELECT %1 FROM %2 WHERE %1 = :k").arg(keySpec.keyField, keySpec.table);
    QVariantMap binds{{QStringLiteral("k"), key}};
    if (!keySpec.scopeField.isEmpty()) {
        sql += QStringLiteral(" AND %1 = :s").arg(keySpec.scopeField);
        binds.insert(QStringLiteral("s"), scope);
    }
    // On edit the row's old key is excluded, so saving a row whose code is unchanged is not a
    // duplicate: editing code 01 to 01 gives 01 = :k AND 01 <> :old, which no row meets.
    if (previous) {
        sql += QStringLiteral(" AND %1 <> :old").arg(keySpec.keyField);
        binds.insert(QStringLiteral("old"), *previous);
    }
    return db::exists(sql, binds);
}

framework::Check checkUniqueKey(const KeySpec& keySpec, const QVariant& key, const QString& shown,
                                const std::optional<QVariant>& previous, const QString& field,
                                const QVariant& scope) {
    if (keyTaken(keySpec, key, previous, scope))
        return framework::Refusal::error(framework::duplicateText(shown), field);
    return std::nullopt;
}

void storeTrimmed(framework::DataSet& dataSet, const QStringList& fields) {
    for (const QString& field : fields) {
        const QString text = dataSet.text(field);
        // Only non-null texts with blanks around them are written back; a null stays null and a
        // clean text is not set again.
        if (!dataSet.isNull(field) && text.trimmed() != text)
            dataSet.setValue(field, text.trimmed());
    }
}

bool valueUsed(const QString& table, const QString& field, const QVariant& value) {
    return db::exists(QStringLiteral("SELECT %1 FROM %2 WHERE %1 = :v").arg(field, table),
                      {{QStringLiteral("v"), value}});
}

} // namespace vadu::stock
