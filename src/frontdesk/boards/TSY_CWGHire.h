#pragma once

#include "frontdesk/boards/TSY_BoardPage.h"

namespace vadu::frontdesk {

// "储物柜租用": the locker board. Rent a free locker, extend or stop a rental; no rights asked.
class TSY_CWGHire : public TSY_BoardPage {
    Q_OBJECT

public:
    explicit TSY_CWGHire(QWidget* parent = nullptr);

    void btnCZClick();
    void btnXZClick();
    void btnTZClick();

protected:
    QString refreshRateColumn() const override { return QStringLiteral("CWGRefreshRate"); }
    std::vector<std::pair<QString, QColor>> legend() const override;
    void runAction(BoardAction action) override;
};

} // namespace vadu::frontdesk
