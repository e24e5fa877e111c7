#include "admin/users/RoleDelete.h"

#include "db/Sql.h"
#include "framework/dataset/DataSet.h"
#include "framework/pages/RowDelete.h"

namespace vadu::admin {

void deleteRoleRights(const QString& roleId) {
    db::execute(QStringLiteral("DELETE FROM SYS_PRIVILEGES WHERE SR_ID = :r"),
                {{"r", roleId.trimmed()}});
}

bool deleteRole(framework::DataSet& roles, const std::function<framework::Check()>& check) {
    // By the id as stored: a pending edit of the id does not move the target.
    const QString roleId = roles.originalValue(QStringLiteral("SR_ID")).toString();
    return framework::deleteCurrentRow(roles, [roleId, &check] {
        framework::recheck(check());
        deleteRoleRights(roleId);
    });
}

} // namespace vadu::admin
