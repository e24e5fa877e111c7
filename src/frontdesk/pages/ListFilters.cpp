/*
 * Helpers the front-desk list pages share to build their query panels and rerun their lists.
 * ListConditions appends bound " AND " conditions to a statement and a value map it holds by
 * reference. reopenList reruns a dataset on what was built. The add...Rows functions lay the
 * filter widgets out on a grid, and the picker functions fill a code box and its name box from a
 * pick list.
 */
#include "frontdesk/pages/ListFilters.h"
#include "db/Database.h"

#include "db/LikePattern.h"
#include "framework/dataset/DataSet.h"
#include "framework/pages/DateFilter.h"
#include "framework/screens/TBase_frm.h"
#include "stock/widgets/PickerEdit.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace vadu::frontdesk {

// Each call adds one condition and one bound value. QVariantMap::insert replaces an earlier value
// of the same name, so two conditions sharing a placeholder are both bound to the last value.
void ListConditions::add(const QString& condition, const QString& name, const QVariant& value) {
    sql_ += QStringLiteral(" AND ") + condition;
    binds_.insert(name, value);
}

void ListConditions::addMemberFilters(int cardKind, const QString& cardCode,
                                      const QString& memberName, const QString& nameColumn,
                                      const QString& createUser, const QString& cardTypeCode) {
    // Kinds 1 to 3 are bound as the text "1" to "3"; 0 or any other number adds nothing. Example:
    // kind 2 with card " A01 " gives " AND a.MemberType = :kind AND a.CardCode = :card", with kind
    // "2" and card "A01".
    if (cardKind >= 1 && cardKind <= 3)
        add(QStringLiteral("a.MemberType = :kind"), QStringLiteral("kind"),
            QString::number(cardKind));
    if (!cardCode.trimmed().isEmpty())
        add(QStringLiteral("a.CardCode = :card"), QStringLiteral("card"), cardCode.trimmed());
    // The name is matched as a prefix: the dialect writes the LIKE over nameColumn, and likePrefix
    // turns the trimmed text into the bound pattern.
    if (!memberName.trimmed().isEmpty())
        add(db::Database::dialect().like(nameColumn, QStringLiteral(":name")),
            QStringLiteral("name"), db::likePrefix(memberName.trimmed()));
    if (!createUser.trimmed().isEmpty())
        add(QStringLiteral("a.CreateUser = :user"), QStringLiteral("user"), createUser.trimmed());
    if (!cardTypeCode.trimmed().isEmpty())
        add(QStringLiteral("a.CardTypeCode = :ctype"), QStringLiteral("ctype"),
            cardTypeCode.trimmed());
}

void reopenList(framework::DataSet* list, const std::pair<QString, QVariantMap>& query) {
    // The dataset is closed before its statement changes, and its old parameters are cleared, so
    // values from an earlier query with other filters never reach the new one.
    list->close();
    list->setSql(query.first);
    list->clearParams();
    for (auto it = query.second.cbegin(); it != query.second.cend(); ++it)
        list->setParam(it.key(), it.value());
    list->open();
}

BookingDateRows addBookingDateRows(QWidget* parent, QGridLayout* form) {
    const auto filter = [parent](const char* caption, const char* name) {
        auto* f = new framework::DateFilter(QString::fromUtf8(caption), parent);
        f->setObjectName(QLatin1String(name));
        return f;
    };
    // Each date row spans two grid columns: the from filter takes columns 0 and 1 and its 至 filter
    // takes 2 and 3. The covering filter stands alone on row 2.
    const BookingDateRows rows{filter("预订日期", "edtStartDate"), filter("至", "edtEndDate"),
                               filter("取消日期", "edtDzBegDate"), filter("至", "edtDzEndDate"),
                               filter("预订区间", "edtYDQJ")};
    form->addWidget(rows.bookedFrom, 0, 0, 1, 2);
    form->addWidget(rows.bookedTo, 0, 2, 1, 2);
    form->addWidget(rows.cancelledFrom, 1, 0, 1, 2);
    form->addWidget(rows.cancelledTo, 1, 2, 1, 2);
    form->addWidget(rows.covering, 2, 0, 1, 2);
    return rows;
}

MemberFilterRows addMemberFilterRows(QObject* owner, QGridLayout* form, int row,
                                     const QString& kindCaption) {
    QWidget* panel = form->parentWidget();
    MemberFilterRows out{new QButtonGroup(owner), new QLineEdit(panel), new QLineEdit(panel)};
    out.kinds->setObjectName(QStringLiteral("grpMemType"));
    out.cardCode->setObjectName(QStringLiteral("edtMemberCode"));
    out.memberName->setObjectName(QStringLiteral("edtKeRenName"));
    auto* kinds = new QHBoxLayout;
    // Button ids follow the list order, 0 to 3; these are the numbers addMemberFilters takes as
    // cardKind, where 0 adds nothing.
    int id = 0;
    for (const char* k : {"全部", "储值卡", "计次卡", "时段卡"}) {
        auto* rb = new QRadioButton(QString::fromUtf8(k), panel);
        out.kinds->addButton(rb, id++);
        kinds->addWidget(rb);
    }
    out.kinds->button(0)->setChecked(true);
    form->addWidget(new QLabel(kindCaption, panel), row, 0);
    form->addLayout(kinds, row, 1, 1, 3);
    form->addWidget(new QLabel(QStringLiteral("会员卡号"), panel), row + 1, 0);
    form->addWidget(out.cardCode, row + 1, 1);
    form->addWidget(new QLabel(QStringLiteral("会员姓名"), panel), row + 1, 2);
    form->addWidget(out.memberName, row + 1, 3);
    return out;
}

void addPickerRows(QGridLayout* form, int row, std::initializer_list<PickerRow> pickers) {
    // row starts at the caller's value and is advanced once per picker, so the pickers take
    // consecutive rows in the order given.
    for (auto [label, name, picker] : pickers) {
        picker->edit()->setObjectName(QLatin1String(name));
        picker->nameEdit()->setObjectName(QLatin1String(name) + QLatin1Char('M'));
        picker->nameEdit()->setReadOnly(true);
        form->addWidget(new QLabel(QString::fromUtf8(label), form->parentWidget()), row, 0);
        form->addWidget(picker, row, 1, 1, 3);
        ++row;
    }
}

void pickInto(TBase_frm* page, stock::PickerEdit* box, const QString& sql,
              const QStringList& captions, const QVariantMap& binds) {
    // Only an accepted pick overwrites the boxes: column 0 goes into the code box and column 1
    // into the name box. A cancelled pick leaves their earlier text.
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
        // Only card types whose isStop is null or 'n' are offered, ordered by OrderID with unset
        // orders first.
        pickInto(page, box,
                 QStringLiteral("select CardTypeCode,CardTypeName From HY_CardType where "
                                "COALESCE(isStop,'n') ='n' order by OrderID NULLS FIRST"),
                 {QStringLiteral("卡类型编码"), QStringLiteral("卡类型名称")});
    });
}

} // namespace vadu::frontdesk
