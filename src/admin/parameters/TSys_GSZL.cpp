/*
 * System-parameter page with two tabs over two DataSets. qrySysCs1 lists the Sys_iniSet rows with
 * their module names in a grid, and qryParameter feeds the bound check box, line edits and port
 * combo on the second tab. Before a Sys_iniSet row is posted, its value goes through
 * iniValueToStore and a column-length check. After a sys_Parameter post, the data module reloads
 * the parameter row. FormShow opens both sets and then syncs the visual-card panel with the check
 * box.
 */
#include "admin/parameters/TSys_GSZL.h"

#include "admin/parameters/IniValueRule.h"
#include "db/DbError.h"
#include "db/TextChecks.h"
#include "framework/PubDM.h"
#include "framework/dataset/DataGrid.h"
#include "framework/dataset/FieldBinders.h"
#include "framework/pages/GridDecorations.h"
#include "framework/refusal/ShowRefusal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vadu::admin {

using framework::DataSet;

namespace {

// Makes a line edit bound to one field, named "edt" plus the field (for example "edtcm_id"), with
// its text capped at `length` characters.
QLineEdit* boundEdit(QWidget* parent, DataSet* data, const QString& field, int length) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QStringLiteral("edt") + field);
    edit->setMaxLength(length);
    framework::bindLineEdit(edit, data, field);
    return edit;
}

} // namespace

TSys_GSZL::TSys_GSZL(QWidget* parent)
    : framework::TBase_WorkFrm(QStringLiteral("系统参数"), parent),
      qrySysCs1(new DataSet(this, QStringLiteral("qrySysCs1"))),
      qryParameter(new DataSet(this, QStringLiteral("qryParameter"))) {
    qrySysCs1->setSql(QStringLiteral("select a.iniCode, a.iniName, a.iniValue, a.Memo, a.MK_ID, "
                                     "b.MK_Name from Sys_iniSet a "
                                     "left join Sys_MoKuai b on a.MK_ID = b.MK_ID "
                                     "order by a.MK_ID, a.iniCode"));
    // iniCode is the key used to write rows back to Sys_iniSet.
    qrySysCs1->setUpdateTable(QStringLiteral("Sys_iniSet"), {QStringLiteral("iniCode")});
    qrySysCs1->setReadOnly(true);
    qrySysCs1->setDisplayLabels({{QStringLiteral("MK_Name"), QStringLiteral("模块名称")},
                                 {QStringLiteral("iniCode"), QStringLiteral("参数编号")},
                                 {QStringLiteral("iniName"), QStringLiteral("参数名称")},
                                 {QStringLiteral("iniValue"), QStringLiteral("参数值")},
                                 {QStringLiteral("Memo"), QStringLiteral("参数描述")}});
    // Every column but iniValue is read-only, so the grid edits only values; MK_ID stays in the
    // set but is hidden.
    for (const char* field : {"iniCode", "iniName", "Memo", "MK_ID", "MK_Name"})
        qrySysCs1->field(QString::fromLatin1(field)).setReadOnly(true);
    qrySysCs1->field(QStringLiteral("MK_ID")).setVisible(false);
    // A parameter whose value is a number keeps a number: anything else is refused with its
    // name, and the typed text stays for correction. A value longer than the column is refused
    // naming the column as the grid shows it.
    qrySysCs1->on(DataSet::Event::BeforePost, [](DataSet& ds) {
        const QString typed = ds.text(QStringLiteral("iniValue"));
        QString refusal;
        // The length check runs on the stored form, not on the typed text, since normalising can
        // shorten it ("12.50" becomes "12.5").
        const QString value = iniValueToStore(ds.text(QStringLiteral("iniCode")),
                                              ds.text(QStringLiteral("iniName")), typed, &refusal);
        if (refusal.isEmpty())
            refusal = db::textTooLongRefusal(
                ds.field(QStringLiteral("iniValue")).displayLabel(), value,
                db::columnWidths(QStringLiteral("Sys_iniSet")).value(QStringLiteral("inivalue")));
        if (!refusal.isEmpty())
            throw framework::DataSetAbort(refusal);
        // The field is rewritten only when normalising changed the text; an unchanged value is
        // posted as typed.
        if (value != typed)
            ds.setValue(QStringLiteral("iniValue"), value);
    });

    qryParameter->setSql(QStringLiteral("select * From sys_Parameter order by ParamId"));
    // ParamId is the key used to write the row back to sys_Parameter.
    qryParameter->setUpdateTable(QStringLiteral("sys_Parameter"), {QStringLiteral("ParamId")});
    qryParameter->setReadOnly(true);
    // Every screen reads the parameter row from the data module.
    qryParameter->on(DataSet::Event::AfterPost, [](DataSet&) {
        // PubDM may return null, and then there is nothing to reload.
        if (TPubDM* dm = PubDM())
            dm->reloadParameter();
    });

    pgcParameters = new QTabWidget(pnlMain);
    pgcParameters->setObjectName(QStringLiteral("pgcParameters"));
    // The tab pages start without a parent; addTab makes the tab widget their parent.
    auto* first = new QWidget;
    auto* firstLayout = new QVBoxLayout(first);
    firstLayout->setContentsMargins(4, 4, 4, 4);
    grdSysCs1 = framework::makeEditableGrid(qrySysCs1, first);
    grdSysCs1->setObjectName(QStringLiteral("grdSysCs1"));
    firstLayout->addWidget(grdSysCs1, 1);
    framework::addRowCountFooter(grdSysCs1, firstLayout);
    pgcParameters->addTab(first, QStringLiteral("系统参数一"));
    pgcParameters->addTab(secondTab(), QStringLiteral("系统参数二"));
    mainLayout()->addWidget(pgcParameters, 1);
}

QWidget* TSys_GSZL::secondTab() {
    auto* tab = new QWidget;
    auto* layout = new QVBoxLayout(tab);
    grpVisualCard = new QGroupBox(QStringLiteral("可视卡"), tab);
    auto* cardLayout = new QVBoxLayout(grpVisualCard);
    auto* top = new QHBoxLayout;
    isKSKQY = new QCheckBox(QStringLiteral("启用"), grpVisualCard);
    isKSKQY->setObjectName(QStringLiteral("isKSKQY"));
    framework::bindCheckBox(isKSKQY, qryParameter, QStringLiteral("isVisualCard"));
    top->addWidget(isKSKQY);
    top->addStretch(1);
    cardLayout->addLayout(top);
    pnlVisualCardLines = new QWidget(grpVisualCard);
    auto* lines = new QGridLayout(pnlVisualCardLines);
    lines->setContentsMargins(0, 0, 0, 0);
    const QStringList numbers{QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三"),
                              QStringLiteral("四"), QStringLiteral("五")};
    // Five rows of head and foot notes are bound to VisualCardHead1..5 and VisualCardFoot1..5; the
    // Chinese numerals only label them.
    for (int i = 0; i < 5; ++i) {
        const QString n = QString::number(i + 1);
        lines->addWidget(new QLabel(QStringLiteral("可视卡头注") + numbers[i], pnlVisualCardLines),
                         i, 0);
        lines->addWidget(
            boundEdit(pnlVisualCardLines, qryParameter, QStringLiteral("VisualCardHead") + n, 100),
            i, 1);
        lines->addWidget(new QLabel(QStringLiteral("可视卡脚注") + numbers[i], pnlVisualCardLines),
                         i, 2);
        lines->addWidget(
            boundEdit(pnlVisualCardLines, qryParameter, QStringLiteral("VisualCardFoot") + n, 100),
            i, 3);
    }
    cmbVisualCardCom = new QComboBox(pnlVisualCardLines);
    cmbVisualCardCom->setObjectName(QStringLiteral("cmbVisualCardCom"));
    std::vector<std::pair<QString, QString>> ports;
    // The port items COM1 to COM9 store the same text they show.
    for (int i = 1; i <= 9; ++i)
        ports.emplace_back(QStringLiteral("COM%1").arg(i), QStringLiteral("COM%1").arg(i));
    framework::bindComboBox(cmbVisualCardCom, qryParameter, QStringLiteral("VisualCardCom"), ports);
    lines->addWidget(new QLabel(QStringLiteral("端口号"), pnlVisualCardLines), 5, 0);
    lines->addWidget(cmbVisualCardCom, 5, 1);
    cardLayout->addWidget(pnlVisualCardLines);
    layout->addWidget(grpVisualCard);

    auto* company = new QGroupBox(QStringLiteral("公司资料"), tab);
    auto* form = new QFormLayout(company);
    edtCmId = boundEdit(company, qryParameter, QStringLiteral("cm_id"), 20);
    edtCmName = boundEdit(company, qryParameter, QStringLiteral("cm_name"), 100);
    edtCmTel = boundEdit(company, qryParameter, QStringLiteral("cm_tel"), 40);
    edtCmAddr = boundEdit(company, qryParameter, QStringLiteral("cm_addr"), 200);
    form->addRow(QStringLiteral("公司代码"), edtCmId);
    form->addRow(QStringLiteral("公司名称"), edtCmName);
    form->addRow(QStringLiteral("公司电话"), edtCmTel);
    form->addRow(QStringLiteral("公司地址"), edtCmAddr);
    layout->addWidget(company);
    layout->addStretch(1);
    // Every later change of the check box's state, by a click or from its bound field, enables or
    // disables the lines and the port.
    connect(isKSKQY, &QCheckBox::toggled, this, [this] { isKSKQYClick(); });
    return tab;
}

void TSys_GSZL::FormShow() {
    // Inset, Delete, Query, ShenHe, FanShen, Design, Export and Print are hidden; only the actions
    // not listed here stay visible.
    for (PageAction a : {Inset, Delete, Query, ShenHe, FanShen, Design, Export, Print})
        setActionVisible(a, false);
    try {
        qrySysCs1->open();
        qryParameter->open();
    } catch (const db::DbError& e) {
        framework::showDatabaseError(e);
    }
    // QCheckBox::toggled fires only on a change, so when the loaded flag matches the box's
    // starting state, only this call sets the panel.
    isKSKQYClick();
    framework::fitGridColumns(grdSysCs1, 90, 360);
}

// Only the lines-and-port panel is disabled; the check box itself stays usable.
void TSys_GSZL::isKSKQYClick() {
    // The stored lines and port stay as they are while the panel is off.
    pnlVisualCardLines->setEnabled(isKSKQY->isChecked());
}

} // namespace vadu::admin
