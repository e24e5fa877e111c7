/*
 * Builds a work page of dictionary lists on tabs and routes every post and delete through
 * saveDictionaryRow and deleteDictionaryRow. Each DataSet is registered in lists_ by makeList, and
 * later steps look that entry up: makeGrid and makeRemarkBox add the grid and box, and the
 * following flag lets a master list drive its detail list. The province tree chooses which cities
 * load. The current city feeds the district and phone-prefix lists through edtCityCode. A group
 * row selects its members, and each tab change reloads the lists it shows.
 */
#include "admin/dictionaries/TSys_JiChuZLfrm.h"

#include "admin/dictionaries/ChoiceCellDelegate.h"
#include "admin/dictionaries/DictionaryOperations.h"
#include "db/DbError.h"
#include "db/Sql.h"
#include "framework/MessageBox.h"
#include "framework/dataset/DataGrid.h"
#include "framework/dataset/FieldBinders.h"
#include "framework/pages/GridDecorations.h"
#include "framework/refusal/ShowRefusal.h"

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vadu::admin {

using framework::DataGrid;
using framework::DataSet;
using framework::DataSetAbort;
using framework::DataSetState;

namespace {

// Tree-root code meaning all provinces: no SF_Code filter is added and no city may be inserted.
const QString kAll = QStringLiteral("ALL");
const QString kRemark = QStringLiteral("Remark");

QVBoxLayout* bareColumn(QWidget* widget) {
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    return layout;
}

QLineEdit* readOnlyEdit(QWidget* parent, const QString& name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    edit->setMaximumWidth(180);
    return edit;
}

} // namespace

// Lists are made before the tabs because makeGrid dereferences the dictionary makeList stored.
// cityTab creates tv, which the last connect needs.
TSys_JiChuZLfrm::TSys_JiChuZLfrm(QWidget* parent)
    : framework::TBase_WorkFrm(QStringLiteral("系统基础资料"), parent) {
    // The certificate dictionary reuses the existing MainData dataset instead of creating a new
    // one.
    makeList(certificateDictionary(), MainData);
    qryGJ = makeList(countryDictionary());
    qrySF = makeList(provinceDictionary());
    qryCS = makeList(cityDictionary());
    qryDQ = makeList(districtDictionary());
    qrySJH = makeList(mobileDictionary());
    qryMZ = makeList(ethnicDictionary());
    qryXQAHLX = makeList(hobbyGroupDictionary());
    qryXQAH = makeList(hobbyDictionary());
    qryZY = makeList(occupationDictionary());
    qryZW = makeList(positionDictionary());
    qryZJXY = makeList(religionDictionary());
    qryRemindItem = makeList(reminderItemDictionary());

    rzpgcntrl1 = new QTabWidget(pnlMain);
    rzpgcntrl1->setObjectName(QStringLiteral("rzpgcntrl1"));
    rzpgcntrl1->addTab(singleTab(MainData), QStringLiteral("证件类型"));
    rzpgcntrl1->addTab(singleTab(qryGJ, true), QStringLiteral("国籍资料"));
    rzpgcntrl1->addTab(singleTab(qrySF, true), QStringLiteral("省份资料"));
    rzpgcntrl1->addTab(cityTab(), QStringLiteral("城市资料"));
    // edtCityName and edtCityCode are filled through cityChildTab's reference parameters, and the
    // phone-prefix tab gets its own pair the same way.
    rzpgcntrl1->addTab(cityChildTab(qryDQ, true, edtCityName, edtCityCode),
                       QStringLiteral("地区资料"));
    rzpgcntrl1->addTab(cityChildTab(qrySJH, false, edtSJCityName, edtSJCityCode),
                       QStringLiteral("手机号归属"));
    rzpgcntrl1->addTab(singleTab(qryMZ), QStringLiteral("民族资料"));
    rzpgcntrl1->addTab(twoLevelTab(qryXQAHLX, qryXQAH), QStringLiteral("兴趣爱好"));
    rzpgcntrl1->addTab(twoLevelTab(qryZY, qryZW), QStringLiteral("职位"));
    rzpgcntrl1->addTab(singleTab(qryZJXY), QStringLiteral("宗教信仰"));
    rzpgcntrl1->addTab(singleTab(qryRemindItem), QStringLiteral("提醒事项"));
    mainLayout()->addWidget(rzpgcntrl1, 1);

    // Description boxes follow the current row; a new row shows its box.
    for (DataSet* ds : {qryGJ, qrySF, qryDQ}) {
        // On scroll and on open the box is recomputed from the current row's Remark text.
        ds->on(DataSet::Event::AfterScroll, [this](DataSet& d) { showRemark(&d); });
        ds->on(DataSet::Event::AfterOpen, [this](DataSet& d) { showRemark(&d); });
    }
    for (DataSet* ds : {qryGJ, qrySF, qryCS, qryDQ}) {
        // showRemark hides an empty box, so a new row would have nowhere to type its description;
        // insert reopens it. qryCS is listed here although its box is otherwise driven by
        // qryCSAfterScroll.
        ds->on(DataSet::Event::AfterInsert, [this](DataSet& d) {
            if (QGroupBox* box = remarkBoxOf(&d)) {
                box->setVisible(true);
                box->setTitle(QStringLiteral("描述"));
            }
        });
    }
    followWhileBrowsing(qryCS, [this] { qryCSAfterScroll(); });
    followWhileBrowsing(qryXQAHLX, [this] { loadMembers(qryXQAHLX, qryXQAH); });
    followWhileBrowsing(qryZY, [this] { loadMembers(qryZY, qryZW); });

    // New cities belong to the province of the tree, new districts and prefixes to the
    // current city.
    qryCS->on(DataSet::Event::BeforeInsert, [this](DataSet&) {
        // Throwing DataSetAbort cancels the insert before a row exists, both under the 全部 root and
        // before any node is chosen.
        if (province_ == kAll || province_.isEmpty()) {
            ShowInfoMsg(QStringLiteral("请选择省份!"));
            throw DataSetAbort();
        }
    });
    qryCS->on(DataSet::Event::AfterInsert,
              [this](DataSet& ds) { ds.setValue(QStringLiteral("SF_Code"), province_); });
    for (DataSet* ds : {qryDQ, qrySJH}) {
        ds->on(DataSet::Event::BeforeInsert, [this](DataSet&) {
            // The city code is read from the header edit, which qryCSAfterScroll keeps in step
            // with the current city.
            if (edtCityCode->text().trimmed().isEmpty()) {
                ShowInfoMsg(QStringLiteral("请选择城市资料!"));
                throw DataSetAbort();
            }
        });
        ds->on(DataSet::Event::AfterInsert, [this](DataSet& d) {
            d.setValue(QStringLiteral("CS_Code"), edtCityCode->text().trimmed());
        });
    }
    // A member row takes the current group's code, or null when the group list has no row.
    qryXQAH->on(DataSet::Event::AfterInsert, [this](DataSet& ds) {
        ds.setValue(QStringLiteral("AiHaoTypeCode"),
                    qryXQAHLX->hasCurrent() ? qryXQAHLX->value(QStringLiteral("AiHaoTypeCode"))
                                            : QVariant());
    });
    qryZW->on(DataSet::Event::AfterInsert, [this](DataSet& ds) {
        ds.setValue(QStringLiteral("ZYCode"),
                    qryZY->hasCurrent() ? qryZY->value(QStringLiteral("ZYCode")) : QVariant());
    });
    // Rows typed into a district, phone prefix, hobby or position list belong to the city or
    // group shown above them: they are posted before another one is shown.
    qryCS->postDetailFirst(qryDQ);
    qryCS->postDetailFirst(qrySJH);
    qryXQAHLX->postDetailFirst(qryXQAH);
    qryZY->postDetailFirst(qryZW);
    // Records the shown tab so a refused leave can go back to it.
    shownTab_ = new framework::ShownTab(rzpgcntrl1);
    connect(rzpgcntrl1, &QTabWidget::currentChanged, this, [this] {
        // Leaving a tab posts its pending row; a refused one keeps the tab.
        if (!framework::postPendingRows(this)) {
            shownTab_->putBack();
            return;
        }
        rzpgcntrl1Change();
    });
    connect(tv, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* node) { tvChange(node); });
}

// A null data creates a new DataSet named by the dictionary. Every list is read-only until edited
// through the page actions, and its update table is keyed on the code field. The dictionary is
// captured and stored by address, so it must outlive the page.
DataSet* TSys_JiChuZLfrm::makeList(const Dictionary& d, DataSet* data) {
    if (!data)
        data = new DataSet(this, d.dataSet);
    if (!d.from.isEmpty())
        data->setSql(d.select(d.from));
    data->setUpdateTable(d.table, {d.codeField});
    data->setReadOnly(true);
    QStringList shown;
    for (const DictionaryColumn& c : d.columns) {
        shown << c.field;
        // Each dictionary column gets its caption; flags are stored as y/n, and numbers are shown
        // with zero decimals.
        framework::Field& f = data->field(c.field);
        f.setDisplayLabel(c.caption);
        if (c.kind == DictionaryColumn::Kind::Flag)
            f.setFlagValues(QStringLiteral("y"), QStringLiteral("n"));
        else if (c.kind == DictionaryColumn::Kind::Number)
            f.setNumberFormat(0);
    }
    // After each open only the dictionary's columns stay visible; other fields remain in the row
    // and are still sent by postRow.
    data->on(DataSet::Event::AfterOpen, [shown](DataSet& ds) { ds.showOnlyFields(shown); });
    // Defaults from newRowValues are set on every inserted row, before the province, city or group
    // code set by the handlers in the constructor.
    data->on(DataSet::Event::AfterInsert, [&d](DataSet& ds) {
        for (const auto& [field, value] : d.newRowValues)
            ds.setValue(field, value);
    });
    // Replaces the dataset's own post and delete with postRow and removeRow.
    data->setRowOperations(
        {[this](DataSet& ds) { postRow(ds); }, [this](DataSet& ds) { removeRow(ds); }});
    lists_[data].dictionary = &d;
    return data;
}

// Dictionary column c is configured as grid column c. Choice columns get a pick list, and other
// columns with a positive width get a length limit. layout must be a QBoxLayout because the grid
// and its row-count footer are added to it as a box.
DataGrid* TSys_JiChuZLfrm::makeGrid(DataSet* data, QWidget* parent, QLayout* layout,
                                    const QString& footer) {
    DataGrid* grid = framework::makeEditableGrid(data, parent);
    grid->setObjectName(QStringLiteral("grd_") + data->objectName());
    auto* delegate = new ChoiceCellDelegate(grid);
    const Dictionary& d = *lists_[data].dictionary;
    for (size_t c = 0; c < d.columns.size(); ++c) {
        if (d.columns[c].kind == DictionaryColumn::Kind::Choice)
            delegate->setChoices(int(c), d.columns[c].choices);
        else if (d.columns[c].width > 0)
            delegate->setMaxLength(int(c), d.columns[c].width);
    }
    grid->setItemDelegate(delegate);
    auto* box = qobject_cast<QBoxLayout*>(layout);
    box->addWidget(grid, 1);
    framework::addRowCountFooter(grid, box, footer);
    lists_[data].grid = grid;
    return grid;
}

// Binds a memo to the Remark field of data and records the box, so showRemark and the insert
// handler can show or hide it.
QGroupBox* TSys_JiChuZLfrm::makeRemarkBox(DataSet* data, QWidget* parent, QLayout* layout) {
    auto* box = new QGroupBox(QStringLiteral("描述"), parent);
    box->setObjectName(QStringLiteral("box_") + data->objectName());
    auto* inner = new QVBoxLayout(box);
    auto* memo = new QPlainTextEdit(box);
    memo->setObjectName(QStringLiteral("mmo_") + data->objectName());
    memo->setMaximumHeight(72);
    framework::bindPlainTextEdit(memo, data, kRemark);
    // A refusal of the text (too long) names the box as the clerk sees it.
    framework::captionBoundFields(memo, QStringLiteral("描述"));
    inner->addWidget(memo);
    layout->addWidget(box);
    lists_[data].remarkBox = box;
    return box;
}

QWidget* TSys_JiChuZLfrm::singleTab(DataSet* data, bool remark) {
    auto* tab = new QWidget;
    QVBoxLayout* layout = bareColumn(tab);
    makeGrid(data, tab, layout);
    if (remark)
        makeRemarkBox(data, tab, layout);
    return tab;
}

// The province tree and the city grid share a splitter at 1:4; the city description box sits under
// the grid.
QWidget* TSys_JiChuZLfrm::cityTab() {
    auto* tab = new QWidget;
    auto* layout = new QHBoxLayout(tab);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* splitter = new QSplitter(Qt::Horizontal, tab);
    tv = new QTreeWidget(splitter);
    tv->setObjectName(QStringLiteral("tv"));
    tv->setHeaderHidden(true);
    tv->setMinimumWidth(160);
    auto* right = new QWidget(splitter);
    QVBoxLayout* column = bareColumn(right);
    column->setContentsMargins(0, 0, 0, 0);
    makeGrid(qryCS, right, column);
    makeRemarkBox(qryCS, right, column);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 4);
    layout->addWidget(splitter);
    return tab;
}

// Header edits are returned through name and code so the constructor's fields point at this tab's
// widgets.
QWidget* TSys_JiChuZLfrm::cityChildTab(DataSet* data, bool remark, QLineEdit*& name,
                                       QLineEdit*& code) {
    auto* tab = new QWidget;
    QVBoxLayout* layout = bareColumn(tab);
    auto* header = new QHBoxLayout;
    name = readOnlyEdit(tab, QStringLiteral("edtCSName_") + data->objectName());
    code = readOnlyEdit(tab, QStringLiteral("edtCSCode_") + data->objectName());
    header->addWidget(new QLabel(QStringLiteral("城市简称"), tab));
    header->addWidget(name);
    header->addSpacing(16);
    header->addWidget(new QLabel(QStringLiteral("城市代码"), tab));
    header->addWidget(code);
    header->addStretch(1);
    layout->addLayout(header);
    makeGrid(data, tab, layout);
    if (remark)
        makeRemarkBox(data, tab, layout);
    return tab;
}

// Group list over member list in a vertical splitter; these footers use the half-width colon,
// unlike makeGrid's default.
QWidget* TSys_JiChuZLfrm::twoLevelTab(DataSet* upper, DataSet* lower) {
    auto* tab = new QWidget;
    auto* layout = new QVBoxLayout(tab);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* splitter = new QSplitter(Qt::Vertical, tab);
    for (DataSet* ds : {upper, lower}) {
        auto* panel = new QWidget(splitter);
        QVBoxLayout* column = bareColumn(panel);
        column->setContentsMargins(0, 0, 0, 0);
        makeGrid(ds, panel, column, QStringLiteral("行数: %1"));
    }
    layout->addWidget(splitter);
    return tab;
}

// While a master row is being inserted or edited, following is off and scrolls do not reload the
// detail. For example, 新增 on a hobby group moves to the new row but keeps the old members. Post,
// cancel or delete turn following back on and run follow once, so the details match the row now
// current.
void TSys_JiChuZLfrm::followWhileBrowsing(DataSet* master, std::function<void()> follow) {
    auto run = [this, master, follow](DataSet&) {
        if (lists_[master].following)
            follow();
    };
    master->on(DataSet::Event::AfterScroll, run);
    master->on(DataSet::Event::AfterOpen, run);
    auto hold = [this, master](DataSet&) { lists_[master].following = false; };
    master->on(DataSet::Event::BeforeInsert, hold);
    master->on(DataSet::Event::BeforeEdit, hold);
    auto resume = [this, master, follow](DataSet&) {
        lists_[master].following = true;
        follow();
    };
    master->on(DataSet::Event::AfterPost, resume);
    master->on(DataSet::Event::AfterCancel, resume);
    master->on(DataSet::Event::AfterDelete, resume);
}

// find instead of operator[], so asking about an unknown dataset adds no entry.
DataGrid* TSys_JiChuZLfrm::gridOfList(const DataSet* dataSet) const {
    const auto it = lists_.find(dataSet);
    return it == lists_.end() ? nullptr : it->second.grid;
}

QGroupBox* TSys_JiChuZLfrm::remarkBoxOf(const DataSet* dataSet) const {
    const auto it = lists_.find(dataSet);
    return it == lists_.end() ? nullptr : it->second.remarkBox;
}

// Skipped while editing so the box opened for a new row stays until the row is posted. Other boxes
// hide when the text is blank, but the province box only loses its caption.
void TSys_JiChuZLfrm::showRemark(DataSet* data) {
    QGroupBox* box = remarkBoxOf(data);
    if (!box || data->isEditing())
        return;
    const bool hasText = data->hasCurrent() && !data->text(kRemark).trimmed().isEmpty();
    if (data == qrySF) {
        // The province memo stays; only its caption strip comes and goes.
        box->setVisible(true);
        box->setTitle(hasText ? QStringLiteral("描述") : QString());
    } else {
        box->setVisible(hasText);
    }
}

// When closeForReload refuses, the list is left as it was and false is returned. An empty sql
// reopens with the previous statement. A database error is shown and the list stays closed, yet
// the result is still true.
bool TSys_JiChuZLfrm::reload(DataSet* data, const QString& sql) {
    if (!framework::closeForReload(*data, this))
        return false;
    if (!sql.isEmpty())
        data->setSql(sql);
    try {
        data->open();
    } catch (const db::DbError& e) {
        framework::showDatabaseError(e); // the list stays closed until the next reload
    }
    return true;
}

// The tab index is set with signals blocked so the currentChanged handler neither posts nor
// reloads. Selecting the root after filling the tree fires tvChange, which loads all cities, and
// rzpgcntrl1Change then loads the first tab.
void TSys_JiChuZLfrm::FormShow() {
    for (PageAction a : {Query, ShenHe, FanShen})
        setActionVisible(a, false);
    {
        const QSignalBlocker block(rzpgcntrl1);
        rzpgcntrl1->setCurrentIndex(0);
    }
    FillProvinceTree();
    tv->setCurrentItem(tv->topLevelItem(0));
    rzpgcntrl1Change();
}

void TSys_JiChuZLfrm::FillProvinceTree() {
    // Blocked so clearing and refilling fire no tvChange. shownNode_ is reset because clear
    // deletes the items it could point at.
    const QSignalBlocker block(tv);
    tv->clear();
    shownNode_ = nullptr;
    province_.clear();
    QIcon rootIcon = style()->standardIcon(QStyle::SP_ComputerIcon);
    QIcon nodeIcon;
    nodeIcon.addPixmap(style()->standardPixmap(QStyle::SP_DirClosedIcon), QIcon::Normal);
    nodeIcon.addPixmap(style()->standardPixmap(QStyle::SP_DirOpenIcon), QIcon::Selected);
    auto* root = new QTreeWidgetItem(tv, {QStringLiteral("全部")});
    root->setData(0, Qt::UserRole, kAll);
    root->setIcon(0, rootIcon);
    try {
        db::Sql q(QStringLiteral(" select SF_Code,SF_Name From sys_ShengFen Order by SF_Code"));
        q.exec();
        while (q.next()) {
            // Each province node shows SF_Name and keeps SF_Code in UserRole under the root. A
            // database error leaves only the root.
            auto* node = new QTreeWidgetItem(root, {q.value(1).toString()});
            node->setData(0, Qt::UserRole, q.value(0).toString());
            node->setIcon(0, nodeIcon);
        }
    } catch (const db::DbError& e) {
        framework::showDatabaseError(e);
    }
    tv->expandAll();
}

void TSys_JiChuZLfrm::tvChange(QTreeWidgetItem* node) {
    // The cities shown go first, a pending one posted; a refused one keeps its province.
    if (!framework::closeForReload(*qryCS, this)) {
        // The tree is still switching items, so the old node is reselected afterwards, with
        // signals blocked so tvChange does not run again.
        QMetaObject::invokeMethod(
            this,
            [this] {
                const QSignalBlocker block(tv);
                tv->setCurrentItem(shownNode_);
            },
            Qt::QueuedConnection);
        return;
    }
    shownNode_ = node;
    province_ = node ? node->data(0, Qt::UserRole).toString() : QString();
    // WHERE 1=1 lets the province filter be appended with And.
    QString sql = cityDictionary().select(QStringLiteral("From sys_ChengShi   WHERE 1=1 "));
    qryCS->clearParams();
    if (province_ != kAll && !province_.isEmpty()) {
        // The code is bound as text, so a code that is not a number finds its cities too.
        sql += QStringLiteral("   And SF_Code = :SF_Code");
        qryCS->setParam(QStringLiteral("SF_Code"), province_);
    }
    sql += QStringLiteral(" ORDER BY CS_Code");
    // Following is off during the reload so opening qryCS does not reload the districts and
    // prefixes. They are then reloaded once for the first city.
    lists_[qryCS].following = false;
    reload(qryCS, sql);
    lists_[qryCS].following = true;
    qryCSAfterScroll();
}

void TSys_JiChuZLfrm::qryCSAfterScroll() {
    // Without an open list or a current row, the code and name are empty, the box hides, and both
    // child lists are reread with an empty CS_Code.
    const bool hasCity = qryCS->isActive() && qryCS->hasCurrent();
    const QString code = hasCity ? qryCS->text(QStringLiteral("CS_Code")) : QString();
    const QString name = hasCity ? qryCS->text(QStringLiteral("CS_Name")) : QString();
    if (QGroupBox* box = remarkBoxOf(qryCS))
        box->setVisible(hasCity && !qryCS->text(kRemark).trimmed().isEmpty());
    for (QLineEdit* e : {edtCityCode, edtSJCityCode})
        e->setText(code);
    for (QLineEdit* e : {edtCityName, edtSJCityName})
        e->setText(name);
    for (DataSet* child : {qryDQ, qrySJH}) {
        child->clearParams();
        child->setParam(QStringLiteral("CS_Code"), code);
    }
    reload(qryDQ, districtDictionary().select(
                      QStringLiteral("From sys_QuYu Where CS_Code = :CS_Code Order by QY_Code")));
    reload(qrySJH, mobileDictionary().select(QStringLiteral(
                       "From sys_MobilePhone  Where CS_Code = :CS_Code Order by SJ_Code")));
}

// With no current group, members reopen with 1=2, giving an empty list that still has its columns.
// Otherwise members are filtered on the dictionary's parentField, with null OrderID rows first.
void TSys_JiChuZLfrm::loadMembers(DataSet* group, DataSet* members) {
    const Dictionary& g = *lists_[group].dictionary;
    const Dictionary& m = *lists_[members].dictionary;
    members->clearParams();
    if (group->isActive() && group->hasCurrent()) {
        members->setParam(QStringLiteral("code"), group->value(g.codeField));
        reload(members,
               m.select(QStringLiteral("From %1 where %2 = :code order by OrderID NULLS FIRST")
                            .arg(m.table, m.parentField)));
    } else {
        reload(members, m.select(QStringLiteral("From %1 where 1=2 ").arg(m.table)));
    }
}

// Chooses by tab caption. Four single lists reload on every visit. The two-level tabs reload the
// group with following off and then load members once. Religion and reminder lists load only on
// their first visit. Afterwards each visible, open grid has its columns fitted between 80 and 300
// once, marked by its fitted property.
void TSys_JiChuZLfrm::rzpgcntrl1Change() {
    const QString tab = rzpgcntrl1->tabText(rzpgcntrl1->currentIndex());
    const std::map<QString, DataSet*> reloaded{{QStringLiteral("证件类型"), MainData},
                                               {QStringLiteral("国籍资料"), qryGJ},
                                               {QStringLiteral("省份资料"), qrySF},
                                               {QStringLiteral("民族资料"), qryMZ}};
    if (const auto it = reloaded.find(tab); it != reloaded.end()) {
        reload(it->second);
    } else if (tab == QStringLiteral("兴趣爱好") || tab == QStringLiteral("职位")) {
        DataSet* group = tab == QStringLiteral("职位") ? qryZY : qryXQAHLX;
        lists_[group].following = false;
        reload(group);
        lists_[group].following = true;
        loadMembers(group, tab == QStringLiteral("职位") ? qryZW : qryXQAH);
    } else if (tab == QStringLiteral("宗教信仰") || tab == QStringLiteral("提醒事项")) {
        DataSet* ds = tab == QStringLiteral("宗教信仰") ? qryZJXY : qryRemindItem;
        if (!ds->isActive())
            reload(ds);
    }
    // 城市资料, 地区资料 and 手机号归属 follow the tree and the current city.
    for (const auto& [data, list] : lists_) {
        if (list.grid && list.grid->isVisible() && data->isActive() &&
            !list.grid->property("fitted").toBool()) {
            list.grid->setProperty("fitted", true);
            framework::fitGridColumns(list.grid, 80, 300);
        }
    }
}

// After the base insert, focus goes to the new row's first cell in the grid of the current
// dataset; lists without a grid are left alone.
void TSys_JiChuZLfrm::actInsetExecute() {
    TBase_WorkFrm::actInsetExecute();
    DataSet* ds = CurrentDataSet();
    DataGrid* grid = gridOfList(ds);
    if (ds && grid && ds->state() == DataSetState::Insert) {
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(ds->currentRow(), 0));
    }
}

// Every field of the dataset, shown or not, is copied with its original value, even on insert. On
// refusal the message is shown, and focus moves to the refused column once the abort has been
// handled. DataSetAbort keeps the row in edit.
void TSys_JiChuZLfrm::postRow(DataSet& ds) {
    const Dictionary& d = *lists_[&ds].dictionary;
    DictionaryRow row;
    row.inserting = ds.state() == DataSetState::Insert;
    row.fields = ds.fieldNames();
    for (const QString& f : row.fields) {
        row.values.push_back(ds.value(f));
        row.originals.push_back(ds.originalValue(f));
    }
    if (const framework::Check refused = saveDictionaryRow(d, row)) {
        framework::showRefusal(*refused);
        if (DataGrid* grid = gridOfList(&ds)) {
            // Negative when the refused field is not a grid column; the queued call then leaves
            // focus where it is.
            const int column = grid->dataModel()->columnOfField(refused->field);
            QMetaObject::invokeMethod(
                this,
                [grid, column, &ds] {
                    if (column >= 0 && ds.hasCurrent()) {
                        grid->setFocus();
                        grid->setCurrentIndex(grid->model()->index(ds.currentRow(), column));
                    }
                },
                Qt::QueuedConnection);
        }
        throw DataSetAbort();
    }
}

// Deletes by the code as read, so a code edited but not posted still removes the stored row. The
// refusal rides in DataSetAbort.
void TSys_JiChuZLfrm::removeRow(DataSet& ds) {
    const Dictionary& d = *lists_[&ds].dictionary;
    // Shown by the page's delete once its transaction is over.
    if (const framework::Check refused =
            deleteDictionaryRow(d, ds.originalValue(d.codeField).toString()))
        throw DataSetAbort(*refused);
}

} // namespace vadu::admin
