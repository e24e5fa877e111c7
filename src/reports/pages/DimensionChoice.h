#pragma once

#include <QGroupBox>

class QButtonGroup;
class QCheckBox;

namespace vadu::reports {

// The dimension choice of the member and staff analysis pages: the radio group `RGQuery`
// (items in one row, the first chosen) with the check box `isSex` "是否分性别" inside it.
class DimensionChoice : public QGroupBox {
    Q_OBJECT

public:
    DimensionChoice(const QStringList& items, QWidget* parent);
    int itemIndex() const;
    void setItemIndex(int index);
    QCheckBox* isSex;

private:
    QButtonGroup* group_;
};

} // namespace vadu::reports
