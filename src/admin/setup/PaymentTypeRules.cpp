/*
 * Checks for saving and deleting a payment type. Each check returns the first refusal it finds, or
 * std::nullopt when the action may go ahead; a save refusal names the field to put back into
 * editing.
 */
#include "admin/setup/PaymentTypeRules.h"
#include "framework/CommonTexts.h"

namespace vadu::admin {

framework::Check checkPaymentTypeSave(const PaymentTypeSaveInput& in) {
    // The code is trimmed before any test, so "  " counts as empty; the name is tested as typed,
    // so a name of blanks passes.
    const QString code = in.code.trimmed();
    if (code.isEmpty())
        return framework::Refusal::info(QStringLiteral("请输入结账方式编码!"),
                                        QStringLiteral("CheckoutTypeCode"));
    if (in.name.isEmpty())
        return framework::Refusal::info(QStringLiteral("请输入结账方式名称!"),
                                        QStringLiteral("CheckoutTypeName"));
    return framework::checkDuplicateKey(QStringLiteral("Sys_CheckoutType"),
                                        QStringLiteral("CheckoutTypeCode"), code, in.inserting,
                                        in.previousCode);
}

framework::Check checkPaymentTypeDelete(bool hasRow, bool isBuiltIn) {
    // A missing row is refused before the built-in test, so the built-in flag matters only when a
    // row exists.
    if (!hasRow)
        return framework::Refusal::warning(nothingToDeleteText());
    if (isBuiltIn)
        return framework::Refusal::warning(QStringLiteral("系统缺省值不能删除!"));
    return std::nullopt;
}

} // namespace vadu::admin
