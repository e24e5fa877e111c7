/*
 * Implements the root screen. The constructor sets the font and installs the shared navigation and
 * Enter keys, FormShow runs on each show the program asks for, and plain Esc goes to
 * closeByEscape. Both pick methods fill PickValues with the index list first and then call
 * pickRow. pickRow settles a pending typed-code lookup without any window, or else shows
 * TDoHelp_frm modally, and copies the picked row's values. GetBusinessDate turns readBusinessDay's
 * failure into a warning box, and the remaining methods forward to the plain service functions.
 */
#include "framework/screens/TBase_frm.h"

#include "framework/MessageBox.h"
#include "framework/ProgramEnd.h"
#include "framework/dataset/DataSet.h"
#include "framework/pickers/TypedCodePick.h"
#include "framework/routines/SharedRoutines.h"
#include "framework/screens/EnterPressesButton.h"
#include "framework/screens/NavigationKeys.h"
#include "framework/screens/TDoHelp_frm.h"
#include "framework/services/BusinessDate.h"
#include "framework/services/DatabaseServices.h"

#include <QKeyEvent>

namespace vadu {

TBase_frm::TBase_frm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("窗口基类"));
    QFont f = font();
    // Several families are listed so that a font with the Chinese glyphs is found on whichever
    // platform runs the program.
    f.setFamilies({QStringLiteral("SimSun"), QStringLiteral("宋体"),
                   QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Zen Hei")});
    f.setPointSize(9);
    setFont(f);
    // This runs for every screen built; the navigation keys' installation does nothing after its
    // first call.
    framework::installNavigationKeys();
    framework::installEnterPressesButtons();
}

TBase_frm* screenOf(const QWidget* widget) {
    // The walk starts at the widget itself, so a screen passed in answers with itself, and nested
    // screens yield the innermost one.
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (const auto* screen = qobject_cast<const TBase_frm*>(w))
            return const_cast<TBase_frm*>(screen);
    }
    return nullptr;
}

void TBase_frm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A spontaneous show from the window system, such as restoring a minimised window, does not
    // rerun FormShow.
    if (!event->spontaneous())
        FormShow();
}

void TBase_frm::keyPressEvent(QKeyEvent* event) {
    // Only Esc with no modifiers is taken here; any other combination goes to QDialog's handling.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        closeByEscape();
        // The event is accepted so that it does not travel on to the parent widget.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TBase_frm::closeByEscape() {
    reject();
}

namespace {

void fillPickValues(QVariantList& values, const framework::DataSet& ds, const QList<int>& indexes) {
    values.clear();
    for (int index : indexes) {
        const QVariant v = ds.valueAt(ds.currentRow(), index);
        // A null value is stored as empty text, so callers reading PickValues get a string rather
        // than a null variant.
        values << (v.isNull() ? QVariant(QString()) : v);
    }
}

// Shows the pick list over `query`; when a row is picked, its values at `indexes` go to
// `values`. While a typed code is looked up, the row of that code is picked without showing
// the list (none when the list does not offer it).
bool pickRow(QWidget* owner, framework::DataSet& query, const QList<int>& indexes,
             QVariantList& values) {
    if (framework::TypedCodeLookup* typed = framework::TypedCodeLookup::pending()) {
        // A typed code is matched against the first index's field, or against field 0 when no
        // indexes were given.
        const int row = typed->rowOf(query, indexes.value(0, 0));
        // A code that is not offered, or a failed move, is no pick; PickValues then still holds
        // the indexes.
        if (row < 0 || !query.moveTo(row))
            return false;
        fillPickValues(values, query, indexes);
        return true;
    }
    TDoHelp_frm pick(owner);
    pick.setDataSet(&query);
    // A cancelled list, or a dataset left with no current row, counts as no pick.
    if (pick.exec() != QDialog::Accepted || !query.hasCurrent())
        return false;
    fillPickValues(values, query, indexes);
    return true;
}

QVariantList indexList(const QList<int>& indexes) {
    QVariantList list;
    for (int i : indexes)
        list << i;
    return list;
}

} // namespace

bool TBase_frm::PickFromSql(const QString& sql, const QStringList& captions,
                            const QList<int>& indexes, const QVariantMap& binds) {
    // PickValues is reset before the pick, so a failed pick leaves the indexes there rather than
    // the previous pick's values.
    PickValues = indexList(indexes);
    framework::DataSet query(this);
    query.setSql(sql);
    for (auto it = binds.begin(); it != binds.end(); ++it)
        query.setParam(it.key(), it.value());
    query.open();
    for (int i = 0; i < query.fieldCount(); ++i) {
        framework::Field& f = query.field(i);
        // Captions are taken by field position, not by their place in indexes. With indexes {1,3}
        // and captions {"", "编号", "", "名称"}, fields 1 and 3 are shown, labelled 编号 and 名称; a
        // visible field past the end of captions keeps its own label.
        f.setVisible(indexes.contains(i));
        if (f.isVisible() && i < captions.size())
            f.setDisplayLabel(captions[i]);
    }
    return pickRow(this, query, indexes, PickValues);
}

bool TBase_frm::PickFromQuery(framework::DataSet& query, const QList<int>& indexes) {
    PickValues = indexList(indexes);
    // An empty dataset keeps its fields' visibility unchanged.
    if (!query.isEmpty())
        for (int i = 0; i < query.fieldCount(); ++i)
            query.field(i).setVisible(indexes.contains(i));
    return pickRow(this, query, indexes, PickValues);
}

void TBase_frm::WriteOperationLog(const QString& moduleName, const QString& actionCode,
                                  const QString& memo) {
    vadu::WriteOperationLog(moduleName, actionCode, memo);
}

QString TBase_frm::GetNextBillNo(const QString& code) {
    return vadu::GetNextBillNo(code);
}

bool TBase_frm::GetBusinessDate() {
    const BusinessDay day = readBusinessDay();
    // BusinessDate is set even on failure, to the calendar date readBusinessDay returned.
    BusinessDate = day.businessDate;
    if (!day.ok) {
        ShowPlainMsg(badStartTimeMessage(), QMessageBox::Warning);
        return false;
    }
    // On failure the function returns before this point, so ShiftCode and MachineName keep
    // whatever they held before.
    ShiftCode = day.shiftCode;
    MachineName = day.machineName;
    return true;
}

bool TBase_frm::GetBusinessDateOrEndProgram() {
    if (GetBusinessDate())
        return true;
    // EndProgram runs only after the warning box; false still reaches callers that continue past
    // this call.
    EndProgram();
    return false;
}

QString TBase_frm::ReadUserSetIni(const QString& section, const QString& key) {
    return vadu::ReadUserSetIni(section, key);
}

bool TBase_frm::SqlHasRows(const QString& sql, const QVariantMap& binds) {
    return vadu::SqlHasRows(sql, binds);
}

QString TBase_frm::GetDefaultPrinter() {
    return vadu::GetDefaultPrinter();
}

QString TBase_frm::GetIniSetValue(const QString& code) {
    return vadu::GetIniSetValue(code);
}

bool TBase_frm::HasFunctionRight(const QString& flag) {
    return vadu::HasFunctionRight(flag);
}

void TBase_frm::DelayMs(int ms) {
    vadu::DelayMs(ms);
}

} // namespace vadu
