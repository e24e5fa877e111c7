/*
 * Builds the query panel's form and turns its controls into a VisitFilter. Each code box comes
 * from addCodeBox with a pick callback that runs SQL through the picker page's PickFromSql. The
 * wristband, locker and venue rows come in pairs from addResourceBoxes, whose item list is
 * narrowed by the code in the type box at the moment of picking. Every control gets an object name
 * because report templates find controls by those names. filter() reads each control as it stands
 * and turns the card-kind radio group into a member type of "1" to "3", or none for 全部.
 */
#include "frontdesk/pages/VisitQueryPanel.h"

#include "framework/pages/DateFilter.h"
#include "framework/pages/PickCodeBox.h"
#include "framework/screens/TBase_frm.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

namespace vadu::frontdesk {

namespace {

// Pick list over a resource or type table ordered by OrderID; code and name in the first
// two columns. Table and column names are fixed here, never typed.
bool pickRows(TBase_frm* picker, const QString& sql, const QString& codeCaption,
              const QString& nameCaption, const QVariantMap& binds = {}) {
    // Captions go to columns 0 and 1, so a query's first two selected columns must be the code and
    // the name. binds pass through unchanged.
    return picker->PickFromSql(sql, {codeCaption, nameCaption}, {0, 1}, binds);
}

} // namespace

VisitQueryPanel::VisitQueryPanel(TBase_frm* picker, QWidget* parent)
    : QWidget(parent), picker_(picker) {
    auto* form = new QFormLayout(this);
    form->setContentsMargins(4, 4, 4, 4);
    // Both date filters are set to today and ticked on every show by resetDates.
    dateFrom = new framework::DateFilter(QStringLiteral("日期"), this);
    dateTo = new framework::DateFilter(QStringLiteral("至"), this);
    dateFrom->setObjectName(QStringLiteral("edtStartDate"));
    dateTo->setObjectName(QStringLiteral("edtEndDate"));
    auto* dates = new QHBoxLayout;
    dates->addWidget(dateFrom);
    dates->addWidget(dateTo);
    form->addRow(QStringLiteral("登记日期"), dates);
    edtCardCode = new QLineEdit(this);
    edtCardCode->setObjectName(QStringLiteral("edtMemberCode"));
    form->addRow(QStringLiteral("会员卡号"), edtCardCode);
    edtMemberName = new QLineEdit(this);
    edtMemberName->setObjectName(QStringLiteral("edtKeRenName"));
    form->addRow(QStringLiteral("会员姓名"), edtMemberName);
    edtCreateUser = addCodeBox(
        form, QStringLiteral("登记用户"),
        [this] {
            // The user list has no binds and is ordered by SU_ID alone.
            return picker_->PickFromSql(
                QStringLiteral("SELECT SU_ID, SU_NM FROM Sys_user ORDER BY SU_ID"),
                {QStringLiteral("用户ID"), QStringLiteral("用户名称")}, {0, 1});
        },
        QStringLiteral("edtDJYH"));

    // Each button's id is its position in kindNames: 0 全部, 1 储值卡, 2 计次卡, 3 时段卡. filter() sends ids
    // 1 to 3 as the member type.
    grpMemType = new QButtonGroup(this);
    grpMemType->setObjectName(QStringLiteral("grpMemType"));
    auto* kinds = new QHBoxLayout;
    const QStringList kindNames{QStringLiteral("全部"), QStringLiteral("储值卡"),
                                QStringLiteral("计次卡"), QStringLiteral("时段卡")};
    for (int i = 0; i < kindNames.size(); ++i) {
        auto* b = new QRadioButton(kindNames.at(i), this);
        grpMemType->addButton(b, i);
        kinds->addWidget(b);
        // 全部 starts checked, so checkedId() begins at 0 rather than -1.
        if (i == 0)
            b->setChecked(true);
    }
    form->addRow(QStringLiteral("会员类型"), kinds);

    edtCardType = addCodeBox(
        form, QStringLiteral("卡类型"),
        [this] {
            // Card types are listed by OrderID, rows without an OrderID first, then by code.
            return pickRows(picker_,
                            QStringLiteral("SELECT CardTypeCode, CardTypeName FROM HY_CardType "
                                           "ORDER BY OrderID NULLS FIRST, CardTypeCode"),
                            QStringLiteral("卡类型编码"), QStringLiteral("卡类型名称"));
        },
        QStringLiteral("edtCardType"));
    // For "ShouPai", the type box edtSPLX lists Bas_ShouPaiType and the item box edtSPH lists
    // Bas_ShouPai.
    edtShouPaiType = addResourceBoxes(form, QStringLiteral("ShouPai"), QStringLiteral("手牌"),
                                      QStringLiteral("手牌号"), &edtShouPai,
                                      QStringLiteral("edtSPLX"), QStringLiteral("edtSPH"));
    edtChuWuGuiType = addResourceBoxes(form, QStringLiteral("ChuWuGui"), QStringLiteral("储物柜"),
                                       QStringLiteral("储物柜"), &edtChuWuGui,
                                       QStringLiteral("edtCWGLX"), QStringLiteral("edtCWG"));
    edtChangDiType = addResourceBoxes(form, QStringLiteral("ChangDi"), QStringLiteral("场地"),
                                      QStringLiteral("场地"), &edtChangDi,
                                      QStringLiteral("edtCDLX"), QStringLiteral("edtCD"));
}

QLineEdit* VisitQueryPanel::addResourceBoxes(QFormLayout* form, const QString& resource,
                                             const QString& what, const QString& itemLabel,
                                             QLineEdit** itemBox, const QString& typeName,
                                             const QString& itemName) {
    // Tables Bas_<resource>Type and Bas_<resource> with columns <resource>TypeCode,
    // <resource>TypeName, <resource>Code, <resource>Name: fixed names, never typed.
    const QString table = QStringLiteral("Bas_") + resource;
    // For "ShouPai" this is "ShouPaiTypeCode". It is both the type list's code column and the item
    // table's filter column.
    const QString typeCol = resource + QStringLiteral("TypeCode");
    QLineEdit* typeBox = addCodeBox(
        form, what + QStringLiteral("类型"),
        [=, this] {
            return pickRows(
                picker_,
                QStringLiteral("SELECT %1, %2TypeName FROM %3Type ORDER BY OrderID NULLS FIRST, %1")
                    .arg(typeCol, resource, table),
                what + QStringLiteral("类型编码"), what + QStringLiteral("类型名称"));
        },
        typeName);
    // The item's list is limited to the type chosen in the type box.
    *itemBox = addCodeBox(
        form, itemLabel,
        [=, this] {
            // The type is read when the pick button is pressed, not when the box is built, so the
            // type chosen just before picking narrows the list.
            const QString type = typeBox->text().trimmed();
            QString sql = QStringLiteral("SELECT %1Code, %1Name FROM %2").arg(resource, table);
            QVariantMap binds;
            // With an empty type box every item of the table is listed.
            if (!type.isEmpty()) {
                sql += QStringLiteral(" WHERE %1 = :type").arg(typeCol);
                // The typed type reaches the SQL only as the :type bind value; only the fixed
                // names are spliced into the text.
                binds.insert(QStringLiteral("type"), type);
            }
            // For "ShouPai" with type "01" this gives "SELECT ShouPaiCode, ShouPaiName FROM
            // Bas_ShouPai WHERE ShouPaiTypeCode = :type ORDER BY OrderID NULLS FIRST, ShouPaiCode"
            // with type bound to "01".
            sql += QStringLiteral(" ORDER BY OrderID NULLS FIRST, %1Code").arg(resource);
            return pickRows(picker_, sql, what + QStringLiteral("编码"),
                            what + QStringLiteral("名称"), binds);
        },
        itemName);
    return typeBox;
}

QLineEdit* VisitQueryPanel::addCodeBox(QFormLayout* form, const QString& label,
                                       std::function<bool()> pick, const QString& objectName) {
    // The box, its pick button and its name box are built by addPickCodeBox, with this panel as
    // their parent.
    return addPickCodeBox(this, form, label, picker_, std::move(pick), objectName);
}

void VisitQueryPanel::resetDates(const QDate& today) {
    for (framework::DateFilter* f : {dateFrom, dateTo}) {
        f->setDate(today);
        f->setTicked(true);
    }
}

VisitFilter VisitQueryPanel::filter() const {
    VisitFilter f;
    f.dateFrom = dateFrom->value();
    f.dateTo = dateTo->value();
    f.cardCode = edtCardCode->text();
    f.memberName = edtMemberName->text();
    f.createUser = edtCreateUser->text();
    // Only ids 1 to 3 set memberType. Id 0 (全部), or -1 when nothing is checked, leaves it empty.
    const int kind = grpMemType->checkedId();
    if (kind >= 1 && kind <= 3)
        f.memberType = QString::number(kind);
    // The box texts go into the filter untrimmed, unlike the type that the item pick list reads,
    // which is trimmed.
    f.cardTypeCode = edtCardType->text();
    f.shouPaiTypeCode = edtShouPaiType->text();
    f.shouPaiCode = edtShouPai->text();
    f.chuWuGuiTypeCode = edtChuWuGuiType->text();
    f.chuWuGuiCode = edtChuWuGui->text();
    f.changDiTypeCode = edtChangDiType->text();
    f.changDiCode = edtChangDi->text();
    return f;
}

} // namespace vadu::frontdesk
