#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <initializer_list>
#include <utility>

class QButtonGroup;
class QGridLayout;
class QLineEdit;
class QObject;

namespace vadu {
class TBase_frm;
}
namespace vadu::stock {
class PickerEdit;
}
namespace vadu::framework {
class DataSet;
class DateFilter;
} // namespace vadu::framework

namespace vadu::frontdesk {

// The conditions of a list statement, appended with " AND ", each value bound.
class ListConditions {
public:
    ListConditions(QString& sql, QVariantMap& binds) : sql_(sql), binds_(binds) {}

    void add(const QString& condition, const QString& name, const QVariant& value);
    // The member filters the rental and booking lists share (alias a for the list's table,
    // `nameColumn` for the member's name): card kind 1 to 3 (0 any), card number, member
    // name beginning with the text, registering user, card type. Empty values add nothing.
    void addMemberFilters(int cardKind, const QString& cardCode, const QString& memberName,
                          const QString& nameColumn, const QString& createUser,
                          const QString& cardTypeCode);

private:
    QString& sql_;
    QVariantMap& binds_;
};

// Opens a list's dataset again on a statement and its bound values. Throws db::DbError.
void reopenList(framework::DataSet* list, const std::pair<QString, QVariantMap>& query);

// The member rows of a list's query panel, at `row` and the row after it: the card kinds
// "全部", "储值卡", "计次卡", "时段卡" (ids 0 to 3, 全部 checked) under `kindCaption`, then
// "会员卡号" and "会员姓名". The button group belongs to `owner`. Named for report templates
// grpMemType, edtMemberCode and edtKeRenName.
struct MemberFilterRows {
    QButtonGroup* kinds;
    QLineEdit* cardCode;
    QLineEdit* memberName;
};
MemberFilterRows addMemberFilterRows(QObject* owner, QGridLayout* form, int row,
                                     const QString& kindCaption);
// The date rows of a booking list's query panel, rows 0 to 2 of `form`: "预订日期" and "至",
// "取消日期" and "至", "预订区间"; named edtStartDate, edtEndDate, edtDzBegDate, edtDzEndDate
// and edtYDQJ.
struct BookingDateRows {
    framework::DateFilter* bookedFrom;
    framework::DateFilter* bookedTo;
    framework::DateFilter* cancelledFrom;
    framework::DateFilter* cancelledTo;
    framework::DateFilter* covering;
};
BookingDateRows addBookingDateRows(QWidget* parent, QGridLayout* form);
// One row per picker from `row` on, each with its label; the name boxes are read-only. The
// code box takes the row's name (the one report templates read it by), the name box that name
// followed by "M".
struct PickerRow {
    const char* label;
    const char* name;
    stock::PickerEdit* picker;
};
void addPickerRows(QGridLayout* form, int row, std::initializer_list<PickerRow> pickers);

// A query-panel picker: the pick list of `sql` (code and name columns) fills the box's code
// and name.
void pickInto(TBase_frm* page, stock::PickerEdit* box, const QString& sql,
              const QStringList& captions, const QVariantMap& binds = {});
// The pickers of "登记用户" (users) and "卡类型" (card types in use) of the list pages.
void connectUserPicker(TBase_frm* page, stock::PickerEdit* box);
void connectCardTypePicker(TBase_frm* page, stock::PickerEdit* box);

} // namespace vadu::frontdesk
