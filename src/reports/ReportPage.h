#pragma once

#include "framework/pages/DayColumns.h"
#include "framework/pages/TBase_WorkFrm.h"
#include "reports/PickLists.h"
#include "reports/procedures/ReportTable.h"

#include <QDate>
#include <functional>
#include <optional>
#include <vector>

class QButtonGroup;
namespace vadu::framework {
class EntryDateEdit;
}
class QGridLayout;
class QGroupBox;
class QLineEdit;

namespace vadu::stock {
class PickerEdit;
}

namespace vadu::framework {
class DataGrid;
class GridFooter;
class TickDateEdit;
} // namespace vadu::framework

namespace vadu::reports {

// A code edit with its pick button and the name edit beside it (`<code>M`, for the eye).
struct CodePair {
    stock::PickerEdit* picker = nullptr;
    QLineEdit* code = nullptr;
    QLineEdit* name = nullptr;
    QString text() const; // the code as typed or picked
};

// A radio group on the query panel; itemIndex() is the checked item (0 at start).
class RadioGroup;

// A declared result column: field name, display label (grid caption and the name templates
// read it by), kind and width (0: fitted). Number is a column of the schema, shown as its
// column's kind shows it (two decimals when the schema gives it none). A computed column takes
// the kind of what it computes from here: Money is an amount (its read rounds it to cents),
// Rate a percentage shown with two decimals.
struct ReportColumn {
    enum Kind { Text, Number, Money, Rate, Integer, DateTime };
    QString field;
    QString label;
    Kind kind = Text;
    int width = 0;
};

// The shared shape of the report pages. A report page reads rows, shows them in grids with
// totals in the footers and hands them to its printed templates; it never writes.
//
// The constructor gives the query panel a form; the page adds its filters in order (mandatory
// dates, optional tick-box pairs, code and name pairs with their pick lists, the item picker
// pair, plain edits, radio groups such as grpMemType). On the first show the seven editing
// actions are hidden, the default dates set from the workstation's calendar, and the query
// run once (runQuery). 打印, 设计, 导出 and the grid menu are those of the page base;
// the page's datasets are offered to templates under their report names.
//
// Runs: rule A fills a dataset from a report procedure (runProcedure); rule B composes a
// SELECT with bound conditions (ReportConditions, openQuery); rule C builds day columns
// (runDayColumns); rule D refreshes following queries from the leading one (setFollowers).
// A failing query shows the database's message in an error box and leaves the grid empty.
class ReportPage : public framework::TBase_WorkFrm {
    Q_OBJECT

public:
    enum class DefaultDates { Today, MonthToDate };

    ReportPage(const QString& caption, QWidget* parent = nullptr);

    // --- filters (one row of the query panel each, in call order) ------------------------
    // A mandatory date: edtRptBegDate unless named otherwise.
    framework::EntryDateEdit* addDate(const QString& label,
                                      const QString& name = QStringLiteral("edtRptBegDate"));
    // A mandatory pair "label … 至 …": edtRptBegDate and edtRptEndDate.
    void addDatePair(const QString& label);
    // An optional pair of tick-box pickers, ticked independently; `tickedByDefault` ticks
    // both when the page opens.
    std::pair<framework::TickDateEdit*, framework::TickDateEdit*>
    addOptionalDatePair(const QString& label, const QString& beginName, const QString& endName,
                        bool tickedByDefault = false);
    // A code and name pair with its pick list; `narrowBy` is the type edit whose code narrows
    // the list (wristbands, lockers and venues).
    CodePair addCodePair(const QString& label, const QString& codeName, PickList list,
                         QLineEdit* narrowBy = nullptr);
    // The item picker pair edtItemCode / edtItemName.
    CodePair addItemPair(const QString& label);
    QLineEdit* addEdit(const QString& label, const QString& name);
    RadioGroup* addRadioGroup(const QString& label, const QString& name, const QStringList& items);
    // grpMemType: 全部, 储值卡, 计次卡, 时段卡.
    RadioGroup* addMemTypeGroup();
    QGridLayout* queryForm() const { return form_; }

    framework::EntryDateEdit* edtRptBegDate = nullptr;
    framework::EntryDateEdit* edtRptEndDate = nullptr;

    void setDefaultDates(DefaultDates dates) { defaultDates_ = dates; }
    // Sets the dates the page opens with (called by the first show).
    virtual void applyDefaultDates();

    // --- datasets and grids -------------------------------------------------------------
    // Declares result columns on a dataset (labels, formats, visibility of the hidden ones).
    static void declareColumns(framework::DataSet* dataSet,
                               const std::vector<ReportColumn>& columns);
    // A read-only grid over a dataset added to the page (stretch 1, or fixed `height`),
    // showing `fields` in this order with their declared widths.
    framework::DataGrid* addGrid(framework::DataSet* dataSet, const QStringList& fields,
                                 int height = 0);
    // The same read-only grid, for a page that lays its grids out itself.
    static framework::DataGrid* makeGrid(framework::DataSet* dataSet, const QStringList& fields,
                                         QWidget* parent);

    // Fixed widths of some columns of a grid, set again after every run; the other columns
    // are fitted to their content (except on day-column grids, whose widths are their own).
    void setColumnWidths(framework::DataGrid* grid,
                         const std::vector<std::pair<QString, int>>& widths);
    // Fits the columns of the grid of a dataset after a run (see setColumnWidths).
    void layoutGrid(framework::DataSet* dataSet);

    // Where a procedure runs: in place on the shared connection, or aside on a worker
    // thread while the page keeps repainting and shows the progress window once the run
    // takes longer than half a second (ProcedureAside.h).
    enum class ProcedureRun { InPlace, Aside };

    // Rule A: fills the dataset with a procedure's rows. On a database error shows it and
    // leaves the dataset without rows; answers whether the rows came.
    bool runProcedure(framework::DataSet* dataSet, const std::function<ReportTable()>& call,
                      ProcedureRun run = ProcedureRun::InPlace);
    // Puts a table's rows into a dataset (its columns become the dataset's fields).
    static void showTable(framework::DataSet* dataSet, const ReportTable& table);

    // Rule B: reopens the dataset with a statement and its bound values; shows a database
    // error and leaves the dataset without rows.
    bool openQuery(framework::DataSet* dataSet, const QString& sql, const QVariantMap& binds);

    // Rule C: refuses ranges over 30 days (information box, the grid keeps its rows and
    // columns); otherwise rebuilds the grid's columns (`leading`, one per day with the field
    // prefix, `trailing`), runs the call behind the progress window (aside, on a worker
    // thread, when asked) and, with a footer, sums every day column. Answers whether it ran.
    bool runDayColumns(framework::DataGrid* grid, const QDate& begin, const QDate& end,
                       const std::vector<framework::GridColumn>& leading, const QString& dayPrefix,
                       const std::vector<framework::GridColumn>& trailing,
                       const std::function<ReportTable()>& call,
                       framework::GridFooter* footer = nullptr,
                       ProcedureRun run = ProcedureRun::InPlace);

    // Rule D: `refresh` runs whenever the leading dataset's current row changes; while
    // reopenLead() runs it is held back, then called once.
    void setFollowers(framework::DataSet* lead, std::function<void()> refresh);
    void reopenLead(const std::function<void()>& open);

    // Shows the query panel sized to its filters.
    void actQueryExecute() override;

protected:
    void FormShow() override;

private:
    void addRow(const QString& label, QWidget* field);

    QGridLayout* form_;
    DefaultDates defaultDates_ = DefaultDates::Today;
    std::vector<framework::TickDateEdit*> tickedByDefault_;
    std::vector<framework::TickDateEdit*> optionalDates_;
    std::function<void()> followers_;
    std::vector<std::pair<framework::DataGrid*, std::vector<std::pair<QString, int>>>> widths_;
    std::vector<framework::DataGrid*> dayGrids_;
    bool followersHeld_ = false;
};

class RadioGroup : public QWidget {
    Q_OBJECT

public:
    RadioGroup(const QStringList& items, QWidget* parent);
    int itemIndex() const;
    void setItemIndex(int index);
    QButtonGroup* buttons() const { return buttons_; }

private:
    QButtonGroup* buttons_;
};

} // namespace vadu::reports
