/*
 * Validates and writes or deletes one dictionary row inside a db::Transaction. A failed check
 * returns a Refusal instead of writing; success returns std::nullopt. saveDictionaryRow reads the
 * row's columns by name through DictionaryRow::value and original. deleteDictionaryRow runs the
 * dictionary's in-use probe before its delete. Commit is reached only after every check and write
 * has passed, and each early return leaves without it.
 */
#include "admin/dictionaries/DictionaryOperations.h"

#include "db/DbError.h"
#include "db/Sql.h"
#include "db/Transaction.h"
#include "framework/dataset/TableWriter.h"

namespace vadu::admin {

using framework::Check;
using framework::Refusal;

namespace {

// Matches the name case-insensitively and walks only as far as the shorter list, so a field
// missing from either list gives a null QVariant; with fields {Code, Name} and one value, Name
// yields null.
QVariant valueOf(const QStringList& fields, const std::vector<QVariant>& values,
                 const QString& field) {
    for (int i = 0; i < fields.size() && size_t(i) < values.size(); ++i) {
        if (fields[i].compare(field, Qt::CaseInsensitive) == 0)
            return values[size_t(i)];
    }
    return {};
}

} // namespace

QVariant DictionaryRow::value(const QString& field) const {
    return valueOf(fields, values, field);
}

QVariant DictionaryRow::original(const QString& field) const {
    return valueOf(fields, originals, field);
}

Check saveDictionaryRow(const Dictionary& d, const DictionaryRow& row) {
    const QString code = row.value(d.codeField).toString();
    if (code.isEmpty())
        return Refusal::info(d.codeMessage, d.codeField);
    if (!d.nameField.isEmpty() && row.value(d.nameField).toString().isEmpty())
        return Refusal::info(d.nameMessage, d.nameField);
    // Built once up front because three exits below return the same refusal, each pointing at the
    // code column.
    const Refusal duplicate = Refusal::error(framework::duplicateText(code), d.codeField);
    db::Transaction tx;
    const QString lookup =
        QStringLiteral("SELECT %1 FROM %2 WHERE %1 = :c").arg(d.codeField, d.table);
    if (row.inserting) {
        if (db::exists(lookup, {{"c", code}}))
            return duplicate;
    } else if (d.editTest) {
        // The duplicate probe on edit drops the row itself by its code as read, so saving an
        // unchanged code "A" finds no other row.
        const QString probe = d.trimCodeOnEdit ? code.trimmed() : code;
        if (db::exists(lookup + QStringLiteral(" AND %1 <> :old").arg(d.codeField),
                       {{"c", probe}, {"old", row.original(d.codeField)}}))
            return duplicate;
    }
    try {
        framework::TableWriter writer(d.table, {d.codeField});
        if (row.inserting)
            writer.insertRow(row.fields, row.values);
        else
            writer.updateRow(row.fields, row.values, row.originals);
    } catch (const db::DbError& e) {
        // A key violation raised by the write, such as a code saved elsewhere after the probe,
        // becomes the same duplicate refusal; any other database error is rethrown uncommitted.
        if (e.isKeyViolation())
            return duplicate;
        throw;
    }
    tx.commit();
    return std::nullopt;
}

Check deleteDictionaryRow(const Dictionary& d, const QString& code) {
    db::Transaction tx;
    if (d.inUse &&
        db::exists(
            QStringLiteral("SELECT %1 FROM %2 WHERE %1 = :c").arg(d.inUse->field, d.inUse->table),
            {{"c", code}}))
        return Refusal::error(framework::inUseText(code, d.inUse->screen));
    db::execute(QStringLiteral("DELETE FROM %1 WHERE %2 = :c").arg(d.table, d.codeField),
                {{"c", code}});
    tx.commit();
    return std::nullopt;
}

} // namespace vadu::admin
