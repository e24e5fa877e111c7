#pragma once

#include "framework/pages/SetupGridPage.h"

namespace vadu::stock {

struct GoodsDictionary;

// "项目字典": the six goods dictionaries on six tabs (item types, units, gift reasons, cancel
// reasons, supplier types, holidays), each grid edited in place. The toolbar acts on the
// grid that has the focus.
class TSP_JCZLfrm : public framework::SetupGridPage {
    Q_OBJECT

public:
    explicit TSP_JCZLfrm(QWidget* parent = nullptr);

    framework::DataSet* qryUnit;
    framework::DataSet* qryZsReason;
    framework::DataSet* qryTdReason;
    framework::DataSet* qrySupType;
    framework::DataSet* qryHolidays;

protected:
    void FormShow() override;

private:
    struct Tab {
        QString title;
        QString sql;
        QString keyLabel;
        QString nameLabel;
        int keyLength;
        int nameLength;
        QString reasonType; // the type new reason rows get
    };
    void setUpTab(framework::DataSet* ds, const GoodsDictionary& dictionary, const Tab& tab);
    void beforePost(framework::DataSet& ds, const GoodsDictionary& dictionary);
};

} // namespace vadu::stock
