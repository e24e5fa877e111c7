#pragma once

#include "orderdesk/checkouts/CheckedOutQuery.h"

#include <QWidget>

class QButtonGroup;
class QFormLayout;
class QLineEdit;

namespace vadu {
class TBase_frm;
}

namespace vadu::framework {
class DateFilter;
class TBasePage_frm;
} // namespace vadu::framework

namespace vadu::orderdesk {

// The query panel of the checked-out bills: 结账日期 from and to, the card kind, the bill kind,
// 会员卡号, 会员姓名, and pick lists for 登记用户, 卡类型, wristband, locker and venue (each of the
// last three narrowed by its type when one is chosen). A pick fills the code and, beside it,
// the name.
class CheckedOutQueryPanel : public QWidget {
    Q_OBJECT

public:
    CheckedOutQueryPanel(TBase_frm* picker, QWidget* parent = nullptr);

    CheckedOutFilter filter() const;
    void installIn(framework::TBasePage_frm* page);

    framework::DateFilter* edtStartDate;
    framework::DateFilter* edtEndDate;
    QButtonGroup* grpMemType;
    QButtonGroup* grpvouType;
    QLineEdit* edtMemberCode;
    QLineEdit* edtKeRenName;
    QLineEdit* edtDJYH;
    QLineEdit* edtCardType;
    QLineEdit* edtSPLX;
    QLineEdit* edtSPH;
    QLineEdit* edtCWGLX;
    QLineEdit* edtCWG;
    QLineEdit* edtCDLX;
    QLineEdit* edtCD;

    // The SQL and bound values of a picker: `typeCode` narrows the wristbands, lockers or
    // venues to one type when not empty.
    static QString narrowedPickSql(const QString& table, const QString& codeColumn,
                                   const QString& nameColumn, const QString& typeColumn,
                                   const QString& typeCode, QVariantMap& binds);

private:
    QLineEdit* addPicker(QFormLayout* form, const QString& label, const QString& name,
                         std::function<bool()> pick);
    QButtonGroup* addRadios(QFormLayout* form, const QString& label, const QStringList& items);

    TBase_frm* picker_;
};

} // namespace vadu::orderdesk
