/*
 * Checks a supplier before it is saved and returns the first refusal it meets. A missing code,
 * name or type gives an info refusal aimed at that field. A type code not found in Sp_supType
 * gives an error. Last, checkUniqueKey tests whether the code is already used.
 */
#include "stock/suppliers/SupplierRules.h"

#include "stock/GoodsChecks.h"

namespace vadu::stock {

using framework::Refusal;

framework::Check checkSupplier(const SupplierInput& in) {
    const QString code = in.code.trimmed();
    if (code.isEmpty())
        return Refusal::info(QStringLiteral("请输入供应商编码!"), QStringLiteral("supCode"));
    // Unlike the code and the type, the name is tested as given, without trimming.
    if (in.name.isEmpty())
        return Refusal::info(QStringLiteral("请输入供应商名称!"), QStringLiteral("supName"));
    const QString type = in.typeCode.trimmed();
    if (type.isEmpty())
        return Refusal::info(QStringLiteral("请输入供应商类别!"), QStringLiteral("supTypeCode"));
    if (!valueUsed(QStringLiteral("Sp_supType"), QStringLiteral("supTypeCode"), type))
        return Refusal::error(QStringLiteral("供应商类别编码[") + type +
                                  QStringLiteral("]不存在,请查证!"),
                              QStringLiteral("supTypeCode"));
    // This stays empty on insert. On edit it carries the row's stored code, trimmed, for
    // checkUniqueKey to compare with the new one.
    std::optional<QVariant> previous;
    if (!in.inserting)
        previous = in.previousCode.trimmed();
    return checkUniqueKey({QStringLiteral("Sp_Supplier"), QStringLiteral("supCode"), {}}, code,
                          code, previous, QStringLiteral("supCode"));
}

} // namespace vadu::stock
