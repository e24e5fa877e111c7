#include "frontdesk/pages/ListFilters.h"

#include "framework/screens/TBase_frm.h"
#include "stock/widgets/PickerEdit.h"

#include <QLineEdit>

namespace vadu::frontdesk {

void ListConditions::add(const QString& condition, const QString& name, const QVariant& value) {
    sql_ += QStringLiteral(" AND ") + condition;
    binds_.insert(name, value);
}

void ListConditions::addMemberFilters(int cardKind, const QString& cardCode,
                                      const QString& memberName, const QString& nameColumn,
                                      const QString& createUser, const QString& cardTypeCode) {
    if (cardKind >= 1 && cardKind <= 3)
        add(QStringLiteral("a.MemberType = :kind"), QStringLiteral("kind"),
            QString::number(cardKind));
    if (!cardCode.trimmed().isEmpty())
        add(QStringLiteral("a.CardCode = :card"), QStringLiteral("card"), cardCode.trimmed());
    if (!memberName.trimmed().isEmpty())
        add(nameColumn + QStringLiteral(" LIKE :name"), QStringLiteral("name"),
            memberName.trimmed() + QLatin1Char('%'));
    if (!createUser.trimmed().isEmpty())
        add(QStringLiteral("a.CreateUser = :user"), QStringLiteral("user"), createUser.trimmed());
    if (!cardTypeCode.trimmed().isEmpty())
        add(QStringLiteral("a.CardTypeCode = :ctype"), QStringLiteral("ctype"),
            cardTypeCode.trimmed());
}

void pickInto(TBase_frm* page, stock::PickerEdit* box, const QString& sql,
              const QStringList& captions, const QVariantMap& binds) {
    if (page->PickFromSql(sql, captions, {0, 1}, binds)) {
        box->edit()->setText(page->PickValues.value(0).toString());
        box->nameEdit()->setText(page->PickValues.value(1).toString());
    }
}

void connectUserPicker(TBase_frm* page, stock::PickerEdit* box) {
    QObject::connect(box, &stock::PickerEdit::buttonClicked, page, [page, box] {
        pickInto(page, box, QStringLiteral("Select SU_ID,SU_NM from Sys_user"),
                 {QStringLiteral("用户ID"), QStringLiteral("用户名称")});
    });
}

void connectCardTypePicker(TBase_frm* page, stock::PickerEdit* box) {
    QObject::connect(box, &stock::PickerEdit::buttonClicked, page, [page, box] {
        pickInto(page, box,
                 QStringLiteral("select CardTypeCode,CardTypeName From HY_CardType where "
                                "COALESCE(isStop,'n') ='n' order by OrderID"),
                 {QStringLiteral("卡类型编码"), QStringLiteral("卡类型名称")});
    });
}

} // namespace vadu::frontdesk
