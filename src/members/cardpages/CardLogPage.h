#pragma once

#include "db/Dialect.h"
#include "framework/pages/TBase_WorkFrm.h"
#include "framework/screens/TBaseDialog_frm.h"

#include <QDate>
#include <QVariantMap>

class QGridLayout;
class QLabel;
class QLineEdit;

namespace vadu::framework {
class DataGrid;
class DateFilter;
} // namespace vadu::framework

namespace vadu::members {

// The conditions of the card log pages' query panel, as typed.
struct CardLogFilter {
    QDate from, to; // invalid: not ticked
    QString cardCode;
    QString memberName; // the name begins with it
    QString userId;
    QString cardTypeCode;
};

// Appends the bound conditions of a filter to a statement over a log `a` joined with the
// member `b` (a.vouDate, a.CardCode, b.MemberName, a.CreateUser, a.CardTypeCode).
void appendCardLogFilter(const CardLogFilter& filter, const db::Dialect& dialect, QString& sql,
                         QVariantMap& binds);

// Base of the recharge, transfer and maintenance list pages: a read-only list of a card log
// (MainData, left alone by the generic actions) with a grid and its footers, and a query panel
// of date range, card number, member name, registering user and card type. Today's rows show
// when the page opens, newest number first.
class CardLogPage : public framework::TBase_WorkFrm {
    Q_OBJECT

public:
    CardLogPage(const QString& caption, QWidget* parent);

    framework::DataGrid* DataGridDBTableView1;
    framework::DateFilter* edtStartDate;
    framework::DateFilter* edtEndDate;
    QLineEdit* edtMemberCode;
    QLineEdit* edtKeRenName;
    QLineEdit* edtDJYH;
    QLineEdit* edtDJYHM;
    QLineEdit* edtCardType;
    QLineEdit* edtCardTypeM;

    CardLogFilter filter() const;
    // The list statement with the panel's conditions; values in `binds`.
    QString listSql(QVariantMap* binds) const;

protected:
    // Runs the list statement with the panel's conditions.
    void readQuery(const TakenCriteria& criteria) override;
    // The select list of the ledger columns `columns` (of HY_Cardio a, with MemberName of b,
    // CardTypeName of c and SU_NM of d), in the order shown.
    static QString ledgerSelect(const QStringList& columns);
    void FormShow() override;
    // The statement up to its WHERE conditions ("... WHERE <page's own>").
    virtual QString baseSql(QVariantMap& binds) const = 0;
    // Conditions of the page's own panel fields, after the common ones.
    virtual void appendOwnFilter(QString& sql, QVariantMap& binds) const {
        Q_UNUSED(sql)
        Q_UNUSED(binds)
    }
    // Builds the query panel (the date label, whether stopped card types are offered) and
    // returns its grid and next row for the page's own fields.
    QGridLayout* buildQueryPanel(const QString& dateLabel, bool stoppedTypes, int* nextRow);
    // The grid of the list with its footer: the row count and one sum label per set of
    // fields (returned, so that a page can show the one that fits).
    QList<QLabel*> buildGrid(const QList<QStringList>& sumSets);
    // Opens a card dialog modally, its writes made under the right of `openedBy`, and
    // refreshes the list when it ends with OK.
    void openDialog(TBaseDialog_frm* dialog, PageAction openedBy);
};

} // namespace vadu::members
