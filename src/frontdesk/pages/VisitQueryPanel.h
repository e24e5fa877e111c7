#pragma once

#include "frontdesk/operations/VisitLists.h"

#include <QWidget>
#include <functional>

class QButtonGroup;
class QFormLayout;
class QLineEdit;

namespace vadu {
class TBase_frm;
}

namespace vadu::framework {
class DateFilter;
}

namespace vadu::frontdesk {

// The filters of the visit lists' query panel: the two dates, card number, name, user, the
// card kind and the card type, wristband, locker and venue boxes, each code box with its pick
// list and a read-only name beside it. The controls carry the names report templates read
// them by: edtStartDate, edtEndDate, edtMemberCode, edtKeRenName, edtDJYH, edtCardType,
// edtSPLX, edtSPH, edtCWGLX, edtCWG, edtCDLX, edtCD (a code box's name box: the name and
// "M").
class VisitQueryPanel : public QWidget {
    Q_OBJECT

public:
    // `picker` runs the pick lists (the page's PickFromSql).
    VisitQueryPanel(TBase_frm* picker, QWidget* parent = nullptr);

    VisitFilter filter() const;
    // Both date filters today and ticked.
    void resetDates(const QDate& today);

    framework::DateFilter* dateFrom;
    framework::DateFilter* dateTo;
    QLineEdit* edtCardCode;
    QLineEdit* edtMemberName;
    QLineEdit* edtCreateUser;
    QButtonGroup* grpMemType;
    QLineEdit* edtCardType;
    QLineEdit* edtShouPaiType;
    QLineEdit* edtShouPai;
    QLineEdit* edtChuWuGuiType;
    QLineEdit* edtChuWuGui;
    QLineEdit* edtChangDiType;
    QLineEdit* edtChangDi;

private:
    // The type box (returned) and item box of a resource kind, the item's pick list limited
    // to the chosen type; named `typeName` and `itemName` for report templates.
    QLineEdit* addResourceBoxes(QFormLayout* form, const QString& resource, const QString& what,
                                const QString& itemLabel, QLineEdit** itemBox,
                                const QString& typeName, const QString& itemName);
    // A code box with its pick button and name box, added as one row of the form.
    QLineEdit* addCodeBox(QFormLayout* form, const QString& label, std::function<bool()> pick,
                          const QString& objectName);

    TBase_frm* picker_;
};

} // namespace vadu::frontdesk
