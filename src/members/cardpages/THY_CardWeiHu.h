#pragma once

#include "members/cardpages/CardLogPage.h"

class QComboBox;

namespace vadu::members {

// "卡维护": the card maintenance log with its 维护类型 filter; 冻结, 激活, 挂失 and 续期 open the
// maintenance dialog for their operation; 补卡, 换卡 and 积分 stay hidden.
class THY_CardWeiHu : public CardLogPage {
    Q_OBJECT

public:
    explicit THY_CardWeiHu(QWidget* parent = nullptr);

    QComboBox* cbbWHLX;

    void actInsetExecute() override; // 冻结
    void actEditExecute() override;  // 激活
    // Opens the maintenance dialog for an operation ("DJ", "JH", "GS", "XQ"), its write made
    // under the right of the action `openedBy` that opened it.
    void OpenMaintenanceDialog(const QString& operationCode, PageAction openedBy);

protected:
    // 删除 (挂失) and 审核 (续期) open the maintenance dialog in their operation.
    framework::PageStep stepOf(PageAction which) override;
    void FormShow() override;
    QString baseSql(QVariantMap& binds) const override;
    void appendOwnFilter(QString& sql, QVariantMap& binds) const override;
    void dsActiveStateChange() override {}
};

} // namespace vadu::members
