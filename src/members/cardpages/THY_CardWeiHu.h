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

    void actInsetExecute() override;  // 冻结
    void actEditExecute() override;   // 激活
    void actDeleteExecute() override; // 挂失
    void actShenHeExecute() override; // 续期
    // Opens the maintenance dialog for an operation ("DJ", "JH", "GS", "XQ"), its write made
    // under the right of the action `openedBy` that opened it.
    void OpenMaintenanceDialog(const QString& operationCode, PageAction openedBy);

protected:
    void FormShow() override;
    QString baseSql(QVariantMap& binds) const override;
    void appendOwnFilter(QString& sql, QVariantMap& binds) const override;
    void dsActiveStateChange() override {}
};

} // namespace vadu::members
