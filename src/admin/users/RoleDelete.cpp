#include "admin/users/RoleDelete.h"

#include "db/Sql.h"
#include "framework/CommonTexts.h"
#include "framework/dataset/DataSet.h"

namespace vadu::admin {

void deleteRoleRights(const QString& roleId) {
    db::execute(QStringLiteral("DELETE FROM SYS_PRIVILEGES WHERE SR_ID = :r"),
                {{"r", roleId.trimmed()}});
}

framework::PageStep roleDeleteStep(framework::DataSet& roles,
                                   std::function<framework::Check()> check) {
    // By the id as stored: a pending edit of the id does not move the target.
    const QString roleId = roles.originalValue(QStringLiteral("SR_ID")).toString();
    return {.check = check,
            .question = askDeleteText(),
            .write =
                [roleId, check] {
                    framework::recheck(check());
                    deleteRoleRights(roleId);
                },
            .row = &roles};
}

} // namespace vadu::admin
