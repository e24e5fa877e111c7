/*
 * Writes each given text over its page's Hint_Memo inside one db::Transaction, committing only
 * after every UPDATE has run.
 */
#include "admin/notices/NoticeTexts.h"

#include "db/Sql.h"
#include "db/Transaction.h"

namespace vadu::admin {

void saveNoticeTexts(const std::vector<NoticeText>& texts) {
    db::Transaction tx;
    for (const NoticeText& t : texts)
        db::execute(
            QStringLiteral("UPDATE sys_TongYongHint SET Hint_Memo = :m WHERE Hint_ID = :id"),
            {{QStringLiteral("m"), t.text}, {QStringLiteral("id"), t.hintId}});
    tx.commit();
}

} // namespace vadu::admin
