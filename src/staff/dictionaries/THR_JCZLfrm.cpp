/*
 * Builds the dictionary page with one dataset, grid and tab per personnel dictionary. MainData
 * comes first, and the other five datasets are created here. Each dataset is configured by setUp
 * from the description at the same index, which adds the hooks and the grid tab. After that, the
 * leave types get a y/n flag column, and the reward and penalty tab gets a combo box below its
 * grid for the rpType column.
 */
#include "staff/dictionaries/THR_JCZLfrm.h"

#include "framework/CommonTexts.h"
#include "framework/MessageBox.h"
#include "framework/dataset/DataGrid.h"
#include "framework/dataset/FieldBinders.h"
#include "framework/pages/GridDecorations.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vadu::staff {

using framework::DataSet;
using framework::DataSetState;

THR_JCZLfrm::THR_JCZLfrm(QWidget* parent) : SetupGridPage(QStringLiteral("基础资料"), parent) {
    qryZW = new DataSet(this, QStringLiteral("qryZW"));
    qryleaveType = new DataSet(this, QStringLiteral("qryleaveType"));
    qryChangType = new DataSet(this, QStringLiteral("qryChangType"));
    qryrepuType = new DataSet(this, QStringLiteral("qryrepuType"));
    qrydimissType = new DataSet(this, QStringLiteral("qrydimissType"));
    // This order must match personnelDictionaries(), because the loop below and dataSetOf both
    // pair dataset i with dictionary i.
    dataSets_ = {MainData, qryZW, qryleaveType, qryChangType, qryrepuType, qrydimissType};
    const auto& dictionaries = personnelDictionaries();
    for (size_t i = 0; i < dictionaries.size(); ++i)
        setUp(dataSets_[i], dictionaries[i]);

    // isXJ is shown as a flag stored as "y" or "n"; new leave types start at "n".
    qryleaveType->field(QStringLiteral("isXJ"))
        .setFlagValues(QStringLiteral("y"), QStringLiteral("n"));
    qryleaveType->field(QStringLiteral("isXJ")).setDisplayLabel(QStringLiteral("是否休假"));
    qryrepuType->setDisplayLabels({{QStringLiteral("rpType"), QStringLiteral("奖惩类型")},
                                   {QStringLiteral("rpMoney"), QStringLiteral("奖惩金额")}});
    // The kind is chosen below the grid: reward or penalty.
    qryrepuType->field(QStringLiteral("rpType")).setVisible(false);
    // Tabs are added by setUp in dictionary order, so index 4 is the reward and penalty tab.
    auto* sheet = tabs()->widget(4);
    auto* kindRow = new QHBoxLayout;
    kindRow->addWidget(new QLabel(QStringLiteral("奖惩类型"), sheet));
    rgRpType = new QComboBox(sheet);
    rgRpType->setObjectName(QStringLiteral("rgRpType"));
    // The combo stores "1" for a reward and "2" for a penalty, the same values the reward list
    // query turns into 奖 and 惩.
    framework::bindComboBox(rgRpType, qryrepuType, QStringLiteral("rpType"),
                            {{QStringLiteral("1"), QStringLiteral("奖励")},
                             {QStringLiteral("2"), QStringLiteral("惩罚")}});
    kindRow->addWidget(rgRpType);
    kindRow->addStretch(1);
    // The kind row is appended to the tab's vertical layout, below the grid.
    static_cast<QVBoxLayout*>(sheet->layout())->addLayout(kindRow);
    // The combo is registered as the editor of the hidden rpType field.
    setFieldEditor(qryrepuType, QStringLiteral("rpType"), rgRpType);
}

void THR_JCZLfrm::setUp(DataSet* ds, const PersonnelDictionary& d) {
    // NULLS FIRST puts rows without an OrderID before the numbered ones, and the code column
    // breaks ties.
    ds->setSql(QStringLiteral("SELECT * FROM %1 ORDER BY OrderID NULLS FIRST, %2")
                   .arg(d.table, d.codeColumn));
    ds->setUpdateTable(d.table, {d.codeColumn});
    ds->setReadOnly(true);
    ds->setDisplayLabels({{d.codeColumn, d.codeLabel},
                          {d.nameColumn, d.nameLabel},
                          {QStringLiteral("OrderID"), QStringLiteral("序号")}});
    // The description is captured by value, so each handler keeps its own copy after the loop's
    // reference is gone.
    ds->on(DataSet::Event::AfterInsert, [d](DataSet& row) {
        row.setValue(QStringLiteral("OrderID"), 10);
        if (d.table == QLatin1String("HR_leaveType"))
            row.setValue(QStringLiteral("isXJ"), QStringLiteral("n"));
        if (d.table == QLatin1String("HR_repuType"))
            row.setValue(QStringLiteral("rpType"), QStringLiteral("1"));
    });
    // The same check serves the post hook and setDuplicateCheck, so both apply the same rules.
    auto check = [d](DataSet& row) {
        DictionarySaveInput in;
        in.inserting = row.state() == DataSetState::Insert;
        in.previousCode = row.originalValue(d.codeColumn).toString();
        in.code = row.text(d.codeColumn);
        in.name = row.text(d.nameColumn);
        return checkDictionarySave(d, in);
    };
    ds->on(DataSet::Event::BeforePost, [this, d, check](DataSet& row) {
        if (const framework::Check refused = check(row))
            refuse(*refused);
        // The code is trimmed only after the check, which itself trims, so " 01" is checked and
        // stored as "01".
        const QString code = row.text(d.codeColumn);
        if (code.trimmed() != code)
            row.setValue(d.codeColumn, code.trimmed());
    });
    ds->on(DataSet::Event::BeforeDelete, [this, d](DataSet& row) {
        // With no current row there is nothing to delete, and the user gets a warning instead.
        if (!row.hasCurrent())
            refuse(framework::Refusal::warning(nothingToDeleteText()));
        if (const framework::Check refused = checkDictionaryDelete(d, row.text(d.codeColumn)))
            refuse(*refused);
    });
    setDuplicateCheck(ds, check);
    framework::DataGrid* grid = addGridTab(ds, d.tab);
    grid->setObjectName(d.component + QStringLiteral("Grid"));
    // Column 0 is capped at 2 characters and column 1 at 60, on the assumption that SELECT *
    // returns the code and name columns first.
    delegate(ds)->setMaxLength(0, 2);
    delegate(ds)->setMaxLength(1, 60);
}

void THR_JCZLfrm::FormShow() {
    SetupGridPage::FormShow();
    // Exporting stays visible here, unlike on the department page.
    for (PageAction a : {Query, ShenHe, FanShen, Design, Print})
        setActionVisible(a, false);
}

} // namespace vadu::staff
