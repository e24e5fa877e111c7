#pragma once

#include <QString>
#include <vector>

namespace vadu::admin {

struct NoticeText {
    int hintId = 0;
    QString text;
};

// Stores the texts of several notice pages in one transaction (a page deleted meanwhile by
// another workstation is skipped). Throws db::DbError; nothing is stored then.
void saveNoticeTexts(const std::vector<NoticeText>& texts);

} // namespace vadu::admin
