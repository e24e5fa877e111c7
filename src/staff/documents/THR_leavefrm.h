#pragma once

#include "staff/documents/PersonnelDocumentPage.h"

namespace vadu::staff {

// "请假登记": leave by the day or by the hour. The page opens with the leave that covers
// today ("请假区间" ticked).
class THR_leavefrm : public PersonnelDocumentPage {
    Q_OBJECT

public:
    explicit THR_leavefrm(QWidget* parent = nullptr);

    framework::DateFilter* edtQJQJ; // 请假区间

protected:
    void FormShow() override;
    void addMemberFields(QGridLayout* grid, int& row) override;
    void addMemberQueryFields(QGridLayout* grid, int& row) override;
    void appendMemberFilters(framework::SqlFilter& filter) const override;
    void memberDefaults(framework::DataSet& ds) override;
    QStringList gridColumns() const override;
};

} // namespace vadu::staff
