#include "admin/billrules/TSys_DanJuGuiZeDlg.h"

#include "admin/billrules/BillRules.h"
#include "db/DbError.h"
#include "db/procedures/BillNo.h"
#include "framework/CommonTexts.h"
#include "framework/MessageBox.h"
#include "framework/dataset/FieldBinders.h"
#include "framework/refusal/ShowRefusal.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace vadu::admin {

TSys_DanJuGuiZeDlg::TSys_DanJuGuiZeDlg(QWidget* parent)
    : framework::TBase_PageDetailfrm(QStringLiteral("单据规则"), parent) {
    actInset->setVisible(false);
    actInset->setEnabled(false);
    auto* grid = new QGridLayout;
    edtBillName = new QLineEdit(rzPnl);
    edtBillName->setObjectName(QStringLiteral("edtBillName"));
    edtBillName->setMaxLength(40);
    edtBillNo = new QLineEdit(rzPnl);
    edtBillNo->setObjectName(QStringLiteral("edtBillNo"));
    edtBillNo->setMaxLength(4);
    edtBillNo->setReadOnly(true);
    edtBillDigits = new QLineEdit(rzPnl);
    edtBillDigits->setObjectName(QStringLiteral("edtBillDigits"));
    // Room for what a clerk may type by mistake ("2.5", "1e1"): the whole text is read and
    // refused by name, never cut to a number it was not.
    edtBillDigits->setMaxLength(8);
    cmbRule = new QComboBox(rzPnl);
    cmbRule->setObjectName(QStringLiteral("cmbRule"));
    cmbRule->addItems(billRuleNames());
    grid->addWidget(fieldLabel(QStringLiteral("单据名称"), true), 0, 0);
    grid->addWidget(edtBillName, 0, 1);
    grid->addWidget(fieldLabel(QStringLiteral("单据编号"), true), 1, 0);
    grid->addWidget(edtBillNo, 1, 1);
    grid->addWidget(fieldLabel(QStringLiteral("流水位数"), true), 2, 0);
    grid->addWidget(edtBillDigits, 2, 1);
    grid->addWidget(fieldLabel(QStringLiteral("规则组合")), 3, 0);
    grid->addWidget(cmbRule, 3, 1);
    auto* notice = new QLabel(QStringLiteral("1.单据编号最大4位 用来区分不同类型的单据!\n"
                                             "2.流水位数不能超过6位! \n"
                                             "3.规则组合 用户可根据实际需要自己设定!\n"
                                             "4.单据规则如正式运营后 建议不要再次修改!"),
                              rzPnl);
    notice->setObjectName(QStringLiteral("lblNotice"));
    notice->setStyleSheet(QStringLiteral("color: #1f4e99;"));
    grid->addWidget(notice, 0, 2, 4, 1, Qt::AlignTop);
    grid->setColumnMinimumWidth(1, 220);
    grid->setHorizontalSpacing(12);
    contentLayout()->addLayout(grid);
    contentLayout()->addStretch(1);
}

void TSys_DanJuGuiZeDlg::FormShow() {
    TBase_PageDetailfrm::FormShow();
    if (!EditQuery)
        return;
    // Every box the operator changes is bound, so that a change after a save puts the rule
    // into edit again (and Ctrl+S saves it, Esc asks). The code is fixed and only shown.
    framework::bindLineEdit(edtBillName, EditQuery, QStringLiteral("bill_nm"));
    edtBillNo->setText(EditQuery->text(QStringLiteral("bill_no")));
    framework::bindLineEdit(edtBillDigits, EditQuery, QStringLiteral("bill_l"));
    std::vector<std::pair<QString, QString>> rules;
    for (int position = 0; position < billRuleNames().size(); ++position)
        rules.emplace_back(billRuleAt(position), billRuleNames().at(position));
    framework::bindComboBox(cmbRule, EditQuery, QStringLiteral("bill_r"), rules);
    // A rule of another form opens on the date rule, which a save stores.
    cmbRule->setCurrentIndex(billRulePosition(EditQuery->text(QStringLiteral("bill_r")).trimmed()));
    if (OpenMode == QLatin1String("Edit")) {
        EditQuery->setReadOnly(false);
        EditQuery->edit();
    }
}

void TSys_DanJuGuiZeDlg::actSaveExecute() {
    if (!EditQuery || !EditQuery->isEditing() || !saveRightGranted())
        return;
    try {
        BillRuleInput in;
        in.previousCode = EditQuery->originalValue(QStringLiteral("bill_no")).toString();
        in.code = edtBillNo->text().trimmed();
        in.name = edtBillName->text().trimmed();
        in.digits = edtBillDigits->text().trimmed();
        if (const framework::Check refused = checkBillRuleSave(in)) {
            framework::showRefusal(*refused);
            return;
        }
        const QString rule = billRuleAt(cmbRule->currentIndex());
        EditQuery->setValue(QStringLiteral("bill_nm"), in.name);
        EditQuery->setValue(
            QStringLiteral("bill_l"),
            qlonglong(framework::parseTypedNumber(in.digits, billDigitsRule()).value));
        EditQuery->setValue(QStringLiteral("bill_r"), rule);
        EditQuery->setValue(QStringLiteral("cal_bill_nm"), billRuleName(rule));
        if (!EditQuery->post()) {
            const QString why = EditQuery->lastError();
            ShowWarningMsg(why.isEmpty() ? saveFailedText() : QStringLiteral("保存失败!\n") + why);
            return;
        }
        // This workstation draws its next numbers by the new rule at once (others within a
        // minute, when their cached rules expire).
        db::forgetBillRules();
        ShowInfoMsg(savedText());
    } catch (const db::DbError& e) {
        framework::showDatabaseError(e, saveFailedText());
    } catch (const std::exception& e) {
        framework::showDatabaseError(QString::fromUtf8(e.what()), saveFailedText());
    }
}

} // namespace vadu::admin
