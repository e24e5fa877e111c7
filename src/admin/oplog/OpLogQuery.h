#pragma once

#include "admin/tools/BoundQuery.h"

#include <QDate>
#include <QString>

namespace vadu::admin {

// The filters of the operation-log viewer. Text filters match the beginning of the value;
// `status` 0 is 全部, 1 to 6 the action codes; both dates always apply.
struct OpLogFilter {
    QString userId;
    QString userName;
    QString menuName;
    int status = 0;
    QDate begin;
    QDate end;
};

// The viewer's statement: the log rows with the user's name and the action code's label,
// oldest first.
BoundQuery opLogQuery(const OpLogFilter& filter);

// The label of an action code: 登录, 退出, 新增, 修改, 删除, 功能, or 其它.
QString opLogActionLabel(const QString& code);

} // namespace vadu::admin
