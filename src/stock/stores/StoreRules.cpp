/*
 * Row checks for the store and store-space setup grids: each returns a refusal naming the field to
 * focus, or an empty Check when the row may be written.
 */
#include "stock/stores/StoreRules.h"

#include "stock/GoodsChecks.h"

namespace vadu::stock {

namespace {

// The code is checked trimmed and the name as typed; on edit the trimmed code as read is passed to
// checkUniqueKey as the previous value, while on insert none is given.
framework::Check checkCodeAndName(const StoreRowInput& in, const KeySpec& keySpec,
                                  const QString& nameField, const QString& emptyCode,
                                  const QString& emptyName) {
    const QString code = in.code.trimmed();
    if (code.isEmpty())
        return framework::Refusal::info(emptyCode, keySpec.keyField);
    if (in.name.isEmpty())
        return framework::Refusal::info(emptyName, nameField);
    std::optional<QVariant> previous;
    if (!in.inserting)
        previous = in.previousCode.trimmed();
    return checkUniqueKey(keySpec, code, code, previous, keySpec.keyField);
}

} // namespace

framework::Check checkStore(const StoreRowInput& in) {
    return checkCodeAndName(in, {QStringLiteral("Sp_store"), QStringLiteral("storeCode"), {}},
                            QStringLiteral("storeName"), QStringLiteral("请输入仓库编码!"),
                            QStringLiteral("请输入仓库名称!"));
}

framework::Check checkStoreSpace(const StoreRowInput& in) {
    return checkCodeAndName(in,
                            {QStringLiteral("Sp_storeSpace"), QStringLiteral("StoreSpaceCode"), {}},
                            QStringLiteral("StoreSpaceName"), QStringLiteral("请输入仓位编码!"),
                            QStringLiteral("请输入仓位名称!"));
}

framework::Check checkStoreDelete(const QString& storeCode) {
    // Any Sp_storeSpace row carrying the store code refuses the delete as an error.
    if (valueUsed(QStringLiteral("Sp_storeSpace"), QStringLiteral("storeCode"), storeCode))
        return framework::Refusal::error(
            framework::inUseText(storeCode, QStringLiteral("仓位资料")));
    return std::nullopt;
}

} // namespace vadu::stock
