/*
 * Builds the workstation options dialog over one Sys_LocalConfig row, chosen by the machine name
 * that the data module reports. Most editors are bound straight to the row's columns through the
 * framework binders. The three checkable device groups are kept apart: FormShow sets their ticks
 * from 'y'/'n' flag columns, btnOKClick writes the ticks back just before posting, and
 * hasUnsavedWork compares the two in between. The row is opened and put into edit in FormShow, so
 * the pickers and the file chooser can set values on it directly. A save first takes typed input,
 * then checks the cash-drawer program, posts, and asks the data module to reload the row.
 */
#include "admin/localconfig/TSys_LocalConfigfrm.h"

#include "admin/localconfig/RadioGroupBinding.h"
#include "db/DbError.h"
#include "devices/cashdrawer/CashDrawerProgram.h"
#include "framework/CommonTexts.h"
#include "framework/FileChooser.h"
#include "framework/MessageBox.h"
#include "framework/PubDM.h"
#include "framework/dataset/DataSet.h"
#include "framework/dataset/EditorCommit.h"
#include "framework/dataset/FieldBinders.h"
#include "framework/dataset/UnboundBoxes.h"
#include "framework/pickers/PickerKeys.h"
#include "framework/pickers/TypedCodePick.h"
#include "framework/refusal/ShowRefusal.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSortFilterProxyModel>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vadu::admin {

using framework::DataSet;

namespace {

// A check box bound to one column, named "chk" plus that column, e.g. "chkisDYYJD" for isDYYJD.
QCheckBox* flagBox(const QString& caption, QWidget* parent, DataSet* data, const QString& field) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QStringLiteral("chk") + field);
    framework::bindCheckBox(box, data, field);
    return box;
}

// Button ids follow caption order, and the values list is filled in that same order, so id i and
// values[i] come from the same caption.
QGroupBox* radioGroup(const QString& caption, QWidget* parent, DataSet* data, const QString& field,
                      const QStringList& captions) {
    auto* box = new QGroupBox(caption, parent);
    box->setObjectName(QStringLiteral("rg") + field);
    auto* layout = new QHBoxLayout(box);
    auto* buttons = new QButtonGroup(box);
    QStringList values;
    for (int i = 0; i < captions.size(); ++i) {
        auto* radio = new QRadioButton(captions[i], box);
        buttons->addButton(radio, i);
        layout->addWidget(radio);
        // The value is the caption's first space-separated word, e.g. "2" from "2 必须刷卡离场" (button
        // id 1); it is read here, before the loop below shortens the shown texts.
        values << captions[i].section(QLatin1Char(' '), 0, 0);
    }
    // Captions are "<value> <text>": the value is stored, the text shown.
    for (QAbstractButton* b : buttons->buttons())
        b->setText(b->text().section(QLatin1Char(' '), 1));
    // The binding gets the already shortened buttons, together with values taken from the full
    // captions.
    bindRadioGroup(box, buttons, data, field, values);
    return box;
}

// A bound line edit with a pick icon that runs click; the edit is the connection's context object,
// so the handler is dropped together with the edit.
QLineEdit* buttonEdit(QWidget* parent, DataSet* data, const QString& field,
                      std::function<void()> click) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QStringLiteral("edt") + field);
    framework::bindLineEdit(edit, data, field);
    QAction* button = framework::addPickIcon(edit);
    QObject::connect(button, &QAction::triggered, edit, std::move(click));
    return edit;
}

// The editors of a device group sit on one panel, which the group's tick switches on and off
// (the bound editors switch themselves by the row's state inside it).
QFormLayout* groupBody(QGroupBox* group) {
    auto* outer = new QVBoxLayout(group);
    outer->setContentsMargins(4, 4, 4, 4);
    // The editors go on an inner widget rather than into the group box itself, and callers reach
    // that widget through the returned layout's parentWidget().
    auto* body = new QWidget(group);
    outer->addWidget(body);
    return new QFormLayout(body);
}

// Whole minutes (0 or less: the board's own default), named by the caption in a refusal.
QLineEdit* minutesEdit(QWidget* parent, DataSet* data, const QString& field,
                       const QString& caption) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QStringLiteral("edt") + field);
    // Only whole numbers from -999 to 999 are accepted.
    framework::bindTypedNumber(edit, data, field, framework::wholeNumberRule(caption, -999, 999));
    return edit;
}

// Nine choices, COM1 to COM9, each stored under the same text it shows.
std::vector<std::pair<QString, QString>> ports() {
    std::vector<std::pair<QString, QString>> items;
    for (int i = 1; i <= 9; ++i)
        items.emplace_back(QStringLiteral("COM%1").arg(i), QStringLiteral("COM%1").arg(i));
    return items;
}

} // namespace

TSys_LocalConfigfrm::TSys_LocalConfigfrm(QWidget* parent)
    : TBaseDialog_frm(parent), qryLocalConfig(new DataSet(this, QStringLiteral("qryLocalConfig"))) {
    setWindowTitle(QStringLiteral("本机参数"));
    // :MC_NM is only set in FormShow, so here the query is prepared but not opened.
    qryLocalConfig->setSql(QStringLiteral("SELECT * FROM Sys_LocalConfig WHERE MC_NM = :MC_NM"));
    qryLocalConfig->setUpdateTable(QStringLiteral("Sys_LocalConfig"), {QStringLiteral("MC_NM")});
    btnOK->setText(QStringLiteral("保存"));
    btnCancel->setText(QStringLiteral("关闭"));
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    // Ctrl+S saves from any box, as on every page; the hint names the key.
    auto* save = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), this);
    // The shortcut goes through btnOK->click() only while the button is enabled, so it follows the
    // same btnOKClick path and cannot save while the button is disabled.
    connect(save, &QShortcut::activated, this, [this] {
        if (btnOK->isEnabled())
            btnOK->click();
    });
    // The key is printed in the platform's native form, e.g. "保存 (Ctrl+S)".
    btnOK->setToolTip(
        QStringLiteral("保存 (%1)").arg(save->key().toString(QKeySequence::NativeText)));
    auto* layout = new QVBoxLayout(RzPanel1);
    pgcOptions = new QTabWidget(RzPanel1);
    pgcOptions->setObjectName(QStringLiteral("pgcOptions"));
    pgcOptions->addTab(optionsTab(), QStringLiteral("操作选项"));
    // The devices tab must stay at index 1: btnOKClick switches to that index when it refuses the
    // cash-drawer program.
    pgcOptions->addTab(devicesTab(), QStringLiteral("外接设备"));
    layout->addWidget(pgcOptions);
}

// Builds the first tab as four group boxes in a 2×2 grid and assigns the editor members used
// later; it is called once, from the constructor.
QWidget* TSys_LocalConfigfrm::optionsTab() {
    auto* tab = new QWidget;
    auto* grid = new QGridLayout(tab);
    DataSet* d = qryLocalConfig;

    auto* member = new QGroupBox(QStringLiteral("会员中心"), tab);
    auto* memberLayout = new QVBoxLayout(member);
    memberLayout->addWidget(flagBox(QStringLiteral("会员入场成功后是否打印小票"), member, d,
                                    QStringLiteral("isRCDYXP")));
    memberLayout->addWidget(flagBox(QStringLiteral("刷卡入场时是否必须输入手牌"), member, d,
                                    QStringLiteral("isRCSRSP")));
    memberLayout->addWidget(flagBox(QStringLiteral("会员充值成功后是否打印小票"), member, d,
                                    QStringLiteral("isCZDYXP")));
    // The stored isCheckOutLC value is "1" or "2"; isChuWuGuiSetKX below works the same way.
    memberLayout->addWidget(
        radioGroup(QStringLiteral("会员离场"), member, d, QStringLiteral("isCheckOutLC"),
                   {QStringLiteral("1 结账自动离场"), QStringLiteral("2 必须刷卡离场")}));
    memberLayout->addWidget(
        radioGroup(QStringLiteral("储物柜置空闲"), member, d, QStringLiteral("isChuWuGuiSetKX"),
                   {QStringLiteral("1 结账自动置空闲"), QStringLiteral("2 刷卡离场置空闲")}));
    grid->addWidget(member, 0, 0);

    auto* items = new QGroupBox(QStringLiteral("项目管理"), tab);
    auto* itemsForm = new QFormLayout(items);
    // Both pick icons fill their column through the click handlers; a code can also be typed.
    edtstoreCode =
        buttonEdit(items, d, QStringLiteral("storeCode"), [this] { edtstoreCodeButtonClick(); });
    edtStoreSpaceCode = buttonEdit(items, d, QStringLiteral("StoreSpaceCode"),
                                   [this] { edtStoreSpaceCodeButtonClick(); });
    itemsForm->addRow(QStringLiteral("本机对应仓库"), edtstoreCode);
    itemsForm->addRow(QStringLiteral("本机对应仓位"), edtStoreSpaceCode);
    grid->addWidget(items, 1, 0);

    auto* gym = new QGroupBox(QStringLiteral("健身中心"), tab);
    auto* gymLayout = new QVBoxLayout(gym);
    auto* rates = new QFormLayout;
    // Each caption both labels its row and names the field in a refusal, so the two always read
    // the same.
    const QString spkd = QStringLiteral("手牌开单->刷新频率(分钟)");
    const QString cdkd = QStringLiteral("场地开单->刷新频率(分钟)");
    const QString cwg = QStringLiteral("储柜租用->刷新频率(分钟)");
    edtSPKDRefreshRate = minutesEdit(gym, d, QStringLiteral("SPKDRefreshRate"), spkd);
    edtCDKDRefreshRate = minutesEdit(gym, d, QStringLiteral("CDKDRefreshRate"), cdkd);
    edtCWGRefreshRate = minutesEdit(gym, d, QStringLiteral("CWGRefreshRate"), cwg);
    rates->addRow(spkd, edtSPKDRefreshRate);
    rates->addRow(cdkd, edtCDKDRefreshRate);
    rates->addRow(cwg, edtCWGRefreshRate);
    gymLayout->addLayout(rates);
    gymLayout->addWidget(
        flagBox(QStringLiteral("收取押金后是否打印押金单"), gym, d, QStringLiteral("isDYYJD")));
    gymLayout->addWidget(flagBox(QStringLiteral("结账缺省填入实收金额"), gym, d,
                                 QStringLiteral("isDefaultCheckMoney")));
    // MainForm stores "0" to "3", one value per start screen.
    gymLayout->addWidget(radioGroup(QStringLiteral("系统主界面"), gym, d,
                                    QStringLiteral("MainForm"),
                                    {QStringLiteral("0 系统图"), QStringLiteral("1 手牌开单"),
                                     QStringLiteral("2 场地开单"), QStringLiteral("3 刷卡入场")}));
    gymLayout->addWidget(flagBox(QStringLiteral("用户登录后是否弹出预警信息"), gym, d,
                                 QStringLiteral("isOpenEarlyWarning")));
    grid->addWidget(gym, 0, 1);

    auto* other = new QGroupBox(QStringLiteral("其它"), tab);
    auto* otherForm = new QFormLayout(other);
    cmbRptPrintDevice = new QComboBox(other);
    cmbRptPrintDevice->setObjectName(QStringLiteral("cmbRptPrintDevice"));
    otherForm->addRow(QStringLiteral("报表缺省打印机"), cmbRptPrintDevice);
    // This combo is never written back: btnOKClick sets no RptPrintDevice, so a save leaves the
    // stored printer as it was.
    framework::markUnbound(cmbRptPrintDevice,
                           QStringLiteral("shows the stored printer; there is nothing to choose"));
    grid->addWidget(other, 1, 1);
    return tab;
}

// Builds the second tab as three checkable groups; their ticks are not bound to the row but mapped
// through deviceSwitches.
QWidget* TSys_LocalConfigfrm::devicesTab() {
    auto* tab = new QWidget;
    auto* layout = new QVBoxLayout(tab);
    DataSet* d = qryLocalConfig;

    grpGX = new QGroupBox(QStringLiteral("启用顾显"), tab);
    grpGX->setObjectName(QStringLiteral("grpGX"));
    // An unticked checkable QGroupBox disables the widgets inside it, so the tick alone switches
    // the group's editors.
    grpGX->setCheckable(true);
    QFormLayout* gx = groupBody(grpGX);
    // Placed on the group's inner body widget, as is every editor on this tab.
    cmbCustomerDisplayModel = new QComboBox(gx->parentWidget());
    cmbCustomerDisplayModel->setObjectName(QStringLiteral("cmbCustomerDisplayModel"));
    // The column keeps the code "1" or "2", and the list shows the model's name.
    framework::bindComboBox(cmbCustomerDisplayModel, d, QStringLiteral("CustomerDisplayModel"),
                            {{QStringLiteral("1"), QStringLiteral("川田科技DIY-POS PD-LED8")},
                             {QStringLiteral("2"), QStringLiteral("中科英泰CD109/110")}});
    cmbCustomerDisplayCom = new QComboBox(gx->parentWidget());
    cmbCustomerDisplayCom->setObjectName(QStringLiteral("cmbCustomerDisplayCom"));
    framework::bindComboBox(cmbCustomerDisplayCom, d, QStringLiteral("CustomerDisplayCom"),
                            ports());
    gx->addRow(QStringLiteral("设备型号"), cmbCustomerDisplayModel);
    gx->addRow(QStringLiteral("端口号"), cmbCustomerDisplayCom);
    layout->addWidget(grpGX);

    grpQX = new QGroupBox(QStringLiteral("启用钱箱"), tab);
    grpQX->setObjectName(QStringLiteral("grpQX"));
    grpQX->setCheckable(true);
    QFormLayout* qx = groupBody(grpQX);
    edtCashBoxPath = buttonEdit(qx->parentWidget(), d, QStringLiteral("CashBoxPath"),
                                [this] { edtCashBoxPathButtonClick(); });
    // Its icon chooses a file: a typed path is read at the save.
    framework::keepTypedCode(edtCashBoxPath);
    qx->addRow(QStringLiteral("钱箱程序"), edtCashBoxPath);
    layout->addWidget(grpQX);

    grpSMY = new QGroupBox(QStringLiteral("启用身份证扫描仪"), tab);
    grpSMY->setObjectName(QStringLiteral("grpSMY"));
    grpSMY->setCheckable(true);
    QFormLayout* smy = groupBody(grpSMY);
    cmbCardInterface = new QComboBox(smy->parentWidget());
    cmbCardInterface->setObjectName(QStringLiteral("cmbCardInterface"));
    // CardInterface keeps a code from "1" to "7" for the listed reader makes.
    framework::bindComboBox(cmbCardInterface, d, QStringLiteral("CardInterface"),
                            {{QStringLiteral("1"), QStringLiteral("华视")},
                             {QStringLiteral("2"), QStringLiteral("神思")},
                             {QStringLiteral("3"), QStringLiteral("国腾")},
                             {QStringLiteral("4"), QStringLiteral("普天")},
                             {QStringLiteral("5"), QStringLiteral("新中新")},
                             {QStringLiteral("6"), QStringLiteral("神盾")},
                             {QStringLiteral("7"), QStringLiteral("精伦")}});
    smy->addRow(QStringLiteral("设备型号"), cmbCardInterface);
    layout->addWidget(grpSMY);
    layout->addStretch(1);

    // Ticking a group sends the operator to its first editor.
    connect(grpGX, &QGroupBox::clicked, this, [this](bool on) {
        // QGroupBox::clicked fires only on a user click, not on the setChecked calls in FormShow,
        // so loading the row never moves focus.
        if (on)
            cmbCustomerDisplayModel->setFocus();
    });
    connect(grpQX, &QGroupBox::clicked, this, [this](bool on) {
        if (on)
            edtCashBoxPath->setFocus();
    });
    connect(grpSMY, &QGroupBox::clicked, this, [this](bool on) {
        if (on)
            cmbCardInterface->setFocus();
    });
    return tab;
}

void TSys_LocalConfigfrm::FormShow() {
    TBaseDialog_frm::FormShow();
    // Each showing starts on the first tab.
    pgcOptions->setCurrentIndex(0);
    qryLocalConfig->setParam(QStringLiteral("MC_NM"), PubDM() ? PubDM()->machineName() : QString());
    try {
        qryLocalConfig->open();
    } catch (const db::DbError& e) {
        framework::showDatabaseError(e);
        return;
    }
    // The stored printer text is shown; there is nothing to choose from.
    cmbRptPrintDevice->clear();
    cmbRptPrintDevice->addItem(qryLocalConfig->text(QStringLiteral("RptPrintDevice")));
    // A tick is on only for a stored "y"; any other value leaves the group unticked.
    for (const DeviceSwitch& d : deviceSwitches())
        d.box->setChecked(qryLocalConfig->text(QLatin1String(d.field)) == QLatin1String("y"));
    // With no row for this machine nothing enters edit, and a later save finds no current row and
    // reports a failure.
    if (qryLocalConfig->hasCurrent())
        qryLocalConfig->edit();
}

void TSys_LocalConfigfrm::edtstoreCodeButtonClick() {
    // Lists stores whose isStop is not 'y' (a NULL counts as 'n'), with NULL OrderIDs first; the
    // first picked value, the code, goes into storeCode.
    if (PickFromSql(QStringLiteral("select storeCode, storeName From Sp_store "
                                   "where COALESCE(isStop,'n') = 'n' order by OrderID NULLS FIRST"),
                    {QStringLiteral("仓库编码"), QStringLiteral("仓库名称")}, {0, 1}))
        qryLocalConfig->setValue(QStringLiteral("storeCode"), PickValues.value(0).toString());
}

void TSys_LocalConfigfrm::edtStoreSpaceCodeButtonClick() {
    QString sql = QStringLiteral("select StoreSpaceCode, StoreSpaceName From Sp_storeSpace "
                                 "where COALESCE(isStop,'n') = 'n'");
    QVariantMap binds;
    // The store code currently in the box, trimmed, narrows the spaces to that store; an empty box
    // lists every space not stopped.
    const QString store = edtstoreCode->text().trimmed();
    if (!store.isEmpty()) {
        sql += QStringLiteral(" and storeCode = :store");
        // The code is bound as a parameter, not spliced into the SQL text.
        binds.insert(QStringLiteral("store"), store);
    }
    if (PickFromSql(sql, {QStringLiteral("仓位编码"), QStringLiteral("仓位名称")}, {0, 1}, binds))
        qryLocalConfig->setValue(QStringLiteral("StoreSpaceCode"), PickValues.value(0).toString());
}

namespace {

// The folders and the programs among the rows of a file chooser's model.
class ProgramsOnly : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        // With any other source model, every row is offered.
        if (!files)
            return true;
        const QFileInfo info = files->fileInfo(files->index(row, 0, parent));
        // Folders stay listed so the operator can browse into them.
        return info.isDir() || info.isExecutable();
    }
};

} // namespace

// Opens in the cash-drawer folder and returns the first selected path, or an empty string on
// cancel.
QString TSys_LocalConfigfrm::chooseCashBoxProgram() {
    framework::FileChooserDialog dialog(this, QStringLiteral("钱箱程序"),
                                        devices::cashDrawerFolder());
    // Only one existing file can be chosen.
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(QStringLiteral("钱箱程序(*)"));
    // Only folders and programs are offered. (The permission flags of QDir::Filters hide every
    // entry of the dialog's file model, so the programs are picked out by a proxy.)
    dialog.setProxyModel(new ProgramsOnly(&dialog));
    // The program lies in TooL/ (checkCashDrawerProgram), and it is only ever started.
    dialog.allowOwnFiles();
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

void TSys_LocalConfigfrm::edtCashBoxPathButtonClick() {
    const QString path = chooseCashBoxProgram();
    // Nothing is set on cancel, or when there is no row to write into.
    if (path.isEmpty() || !qryLocalConfig->hasCurrent())
        return;
    // Said at once; the save refuses the same program again.
    if (const devices::CashDrawerProgram program = devices::checkCashDrawerProgram(path);
        !program.accepted()) {
        ShowInfoMsg(program.message);
        return;
    }
    // Enters edit before setValue, as btnOKClick does before writing the flags.
    if (!qryLocalConfig->isEditing())
        qryLocalConfig->edit();
    qryLocalConfig->setValue(QStringLiteral("CashBoxPath"), path);
}

void TSys_LocalConfigfrm::btnOKClick() {
    // Whatever runs the save (保存, Ctrl+S): a code or number still being typed is taken
    // first, and a refused one stops it.
    if (!framework::takeTypedInput(this))
        return;
    // A drawer switched on needs a program inside TooL/ (the checkout checks again before it
    // starts one); a refusal keeps the dialog open with the edits. A drawer switched off
    // keeps whatever path it had, unchecked, so that a vanished program never stops it being
    // switched off.
    const QString program = qryLocalConfig->text(QStringLiteral("CashBoxPath")).trimmed();
    // An empty path is not checked, so a drawer can be ticked with no program and still saved.
    if (grpQX->isChecked() && !program.isEmpty()) {
        if (const devices::CashDrawerProgram checked = devices::checkCashDrawerProgram(program);
            !checked.accepted()) {
            ShowInfoMsg(checked.message);
            // Index 1 is the devices tab, where edtCashBoxPath lives.
            pgcOptions->setCurrentIndex(1);
            edtCashBoxPath->setFocus();
            return;
        }
    }
    bool saved = false;
    // isEditing() short-circuits edit(); edit() is tried only when the row is browsing, and if it
    // returns false the post is skipped.
    if (qryLocalConfig->hasCurrent() && (qryLocalConfig->isEditing() || qryLocalConfig->edit())) {
        // The ticks reach the row only here, just before post, so they are stored in the same post
        // as the bound columns.
        for (const DeviceSwitch& d : deviceSwitches()) {
            const QString flag = d.box->isChecked() ? QStringLiteral("y") : QStringLiteral("n");
            qryLocalConfig->setValue(QLatin1String(d.field), flag);
        }
        saved = qryLocalConfig->post();
    }
    if (!saved) {
        const QString why = qryLocalConfig->lastError();
        // A refusal without text has been told already (a typed number the edit refused).
        if (why.isEmpty() && qryLocalConfig->lastFailure() == DataSet::Failure::Refused)
            return;
        // The message is either the generic save-failed text or "保存失败!" with the database's reason
        // on the next line.
        ShowInfoMsg(why.isEmpty() ? saveFailedText() : QStringLiteral("保存失败!\n") + why);
        return; // the dialog stays open with the edits
    }
    // A reload failure is reported, but the row is already saved, so the dialog still says so and
    // closes.
    try {
        if (TPubDM* dm = PubDM())
            dm->reloadLocalConfig();
    } catch (const db::DbError& e) {
        framework::showDatabaseError(e);
    }
    ShowInfoMsg(savedText());
    accept();
}

bool TSys_LocalConfigfrm::hasUnsavedWork() const {
    // Bound editors are covered by the base check; the ticks, which are unbound, are compared
    // here.
    if (TBaseDialog_frm::hasUnsavedWork())
        return true;
    // The device switches are kept in the row only by 保存.
    if (!qryLocalConfig->hasCurrent())
        return false;
    // E.g. grpQX ticked while isCashBox holds "n" counts as unsaved work.
    for (const DeviceSwitch& d : deviceSwitches())
        if (d.box->isChecked() !=
            (qryLocalConfig->text(QLatin1String(d.field)) == QLatin1String("y")))
            return true;
    return false;
}

// Built on each call from the group pointers set in devicesTab, so it needs the constructor to
// have finished.
std::array<TSys_LocalConfigfrm::DeviceSwitch, 3> TSys_LocalConfigfrm::deviceSwitches() const {
    return {{{grpSMY, "isCardInterFace"}, {grpQX, "isCashBox"}, {grpGX, "isCustomerDisplay"}}};
}

} // namespace vadu::admin
