/*
 * Builds the reward-and-penalty document page on the shared personnel document base. The
 * constructor labels the amount and kind fields, locks the kind, then calls buildPage, which calls
 * back into addMemberFields to place the kind combo and the amount edit. Picking a type from the
 * list that typePickerSql fills runs typePicked, which copies the type's kind word and amount into
 * the document. gridColumns and the header's sumFields choose what the list grid shows and totals.
 */
#include "staff/documents/THR_repufrm.h"

#include "framework/dataset/FieldBinders.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace vadu::staff {

THR_repufrm::THR_repufrm(QWidget* parent) : PersonnelDocumentPage(rewardPenaltyKind(), parent) {
    MainData->setDisplayLabels({{QStringLiteral("rpMoney"), QStringLiteral("奖惩金额")},
                                {QStringLiteral("rpType"), QStringLiteral("奖惩类别")}});
    // The kind is set only by picking a type in typePicked, so the operator cannot change it on
    // its own.
    MainData->field(QStringLiteral("rpType")).setReadOnly(true);
    buildPage();
    // edtType and edtQueryType exist only once buildPage has run, so they can be renamed only
    // after it.
    edtType->setObjectName(QStringLiteral("edtrpCode"));
    edtQueryType->setObjectName(QStringLiteral("edtJCLB"));
}

void THR_repufrm::addMemberFields(QGridLayout* grid, int& row) {
    // The kind goes on the row before `row` in columns 3 and 4, and the amount goes on `row`
    // itself, after which `row` is advanced by one.
    grid->addWidget(new QLabel(QStringLiteral("奖惩类别"), G3), row - 1, 3, Qt::AlignRight);
    auto* kindBox = new QComboBox(G3);
    // Each item's stored value is the word itself, the same word the picker SQL yields for rpType.
    framework::bindComboBox(kindBox, MainData, QStringLiteral("rpType"),
                            {{QStringLiteral("奖"), QStringLiteral("奖")},
                             {QStringLiteral("惩"), QStringLiteral("惩")}});
    grid->addWidget(kindBox, row - 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("奖惩金额"), G3), row, 0, Qt::AlignRight);
    auto* money = new QLineEdit(G3);
    money->setObjectName(QStringLiteral("edtrpMoney"));
    framework::bindTypedNumber(money, MainData, QStringLiteral("rpMoney"),
                               framework::moneyRule(QStringLiteral("奖惩金额")));
    grid->addWidget(money, row, 1);
    setFocusEdit(QStringLiteral("rpMoney"), money);
    ++row;
}

QString THR_repufrm::typePickerSql() const {
    // The CASE turns rpType '1' into 奖 and any other value, NULL included, into 惩. COALESCE makes
    // a missing amount 0, and NULLS FIRST lists types without an OrderID first.
    return QStringLiteral("SELECT rpCode, rpName, CASE WHEN rpType = '1' THEN '奖' ELSE '惩' END "
                          "AS rpType, COALESCE(rpMoney, 0) AS rpMoney FROM HR_repuType "
                          "ORDER BY OrderID NULLS FIRST");
}

QStringList THR_repufrm::typePickerCaptions() const {
    return {QStringLiteral("奖惩类别编码"), QStringLiteral("奖惩类别名称"),
            QStringLiteral("奖惩类型"), QStringLiteral("奖惩金额")};
}

void THR_repufrm::typePicked(const QVariantList& values) {
    PersonnelDocumentPage::typePicked(values);
    // The list shows the kind of the type as its word.
    setDocumentValue(QStringLiteral("rpType"), values.value(2));
    // The indices follow the picker SELECT: 2 is the kind word and 3 the amount. A shorter list
    // gives an empty kind and an amount of 0.0.
    setDocumentValue(QStringLiteral("rpMoney"), values.value(3).toDouble());
}

QStringList THR_repufrm::gridColumns() const {
    return {QStringLiteral("rpDate"),         QStringLiteral("pnl"),
            QStringLiteral("pname"),          QStringLiteral("secName"),
            QStringLiteral("rpName"),         QStringLiteral("rpType"),
            QStringLiteral("rpMoney"),        QStringLiteral("shUser"),
            QStringLiteral("shdate"),         QStringLiteral("CreateUser"),
            QStringLiteral("CreateDateTime"), QStringLiteral("Memo")};
}

} // namespace vadu::staff
