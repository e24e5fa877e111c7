#pragma once

#include "admin/dictionaries/Dictionary.h"
#include "framework/pages/ListReload.h"
#include "framework/pages/TBase_WorkFrm.h"

#include <QString>
#include <map>

class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace vadu::framework {
class DataGrid;
}

namespace vadu::admin {

// "系统基础资料": the general dictionaries on eleven tabs. Each list is built from its
// dictionary description; the generic 新增, 编辑, 删除, 保存 and 取消 work on the focused
// grid, and every save and delete runs the dictionary operations. The city tab follows the
// province tree `tv`; the district and mobile-prefix tabs follow the current city; the hobby
// and occupation tabs show a group list over its members.
class TSys_JiChuZLfrm : public framework::TBase_WorkFrm {
    Q_OBJECT

public:
    explicit TSys_JiChuZLfrm(QWidget* parent = nullptr);

    QTabWidget* rzpgcntrl1;
    QTreeWidget* tv;
    framework::DataSet* qryGJ;
    framework::DataSet* qrySF;
    framework::DataSet* qryCS;
    framework::DataSet* qryDQ;
    framework::DataSet* qrySJH;
    framework::DataSet* qryMZ;
    framework::DataSet* qryXQAHLX;
    framework::DataSet* qryXQAH;
    framework::DataSet* qryZY;
    framework::DataSet* qryZW;
    framework::DataSet* qryZJXY;
    framework::DataSet* qryRemindItem;
    // The current city as the district and mobile-prefix tabs show it.
    QLineEdit* edtCityName;
    QLineEdit* edtCityCode;

    // The grid and description box of a dataset of the page (nullptr when none).
    framework::DataGrid* gridOfList(const framework::DataSet* dataSet) const;
    QGroupBox* remarkBoxOf(const framework::DataSet* dataSet) const;
    // The province code chosen in the tree ("ALL" for 全部).
    const QString& chosenProvince() const { return province_; }

    void FillProvinceTree();
    void tvChange(QTreeWidgetItem* node);
    void rzpgcntrl1Change();
    void actInsetExecute() override;

protected:
    void FormShow() override;

private:
    struct List {
        const Dictionary* dictionary = nullptr;
        framework::DataGrid* grid = nullptr;
        QGroupBox* remarkBox = nullptr;
        bool following = true; // off while a master row is open
    };

    framework::DataSet* makeList(const Dictionary& dictionary, framework::DataSet* data = nullptr);
    framework::DataGrid* makeGrid(framework::DataSet* data, QWidget* parent, QLayout* layout,
                                  const QString& footer = QStringLiteral("行数：%1"));
    QGroupBox* makeRemarkBox(framework::DataSet* data, QWidget* parent, QLayout* layout);
    QWidget* singleTab(framework::DataSet* data, bool remark = false);
    QWidget* cityTab();
    QWidget* cityChildTab(framework::DataSet* data, bool remark, QLineEdit*& name,
                          QLineEdit*& code);
    QWidget* twoLevelTab(framework::DataSet* upper, framework::DataSet* lower);
    // Detaches a master's after-scroll while its row is open and runs `follow` after it.
    void followWhileBrowsing(framework::DataSet* master, std::function<void()> follow);
    void showRemark(framework::DataSet* data);
    // Reads a list again; false, with the list as it was, when its pending row is refused.
    bool reload(framework::DataSet* data, const QString& sql = {});
    void qryCSAfterScroll();
    void loadMembers(framework::DataSet* group, framework::DataSet* members);
    void postRow(framework::DataSet& ds);
    void removeRow(framework::DataSet& ds);

    std::map<const framework::DataSet*, List> lists_;
    QString province_;
    QTreeWidgetItem* shownNode_ = nullptr; // the tree node whose cities are shown
    framework::ShownTab* shownTab_ = nullptr;
    QLineEdit* edtSJCityName = nullptr;
    QLineEdit* edtSJCityCode = nullptr;
};

} // namespace vadu::admin
