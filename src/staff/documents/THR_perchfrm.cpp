/*
 * Staff change page built on the shared personnel-document page. The entry form shows the
 * department, staff type and position before the change beside those after it. The before values
 * are read-only and filled only when a staff member is picked. The after codes each come from a
 * department, staff type or position lookup, which writes both the code and its name. The query
 * panel filters on all six codes. staffPicked expects values in the order pnl, pname, then the
 * code and name of the department, staff type and position. That is the column order of
 * documentStaffPicker.
 */
#include "staff/documents/THR_perchfrm.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace vadu::staff {

namespace {

// Each lookup query returns the code in column 0 and the name in column 1, which the pick actions
// read through the column list {0, 1}.
const QString kSecSql = QStringLiteral("SELECT secCode, secName FROM HR_sec ORDER BY secCode");
const QStringList kSecCaptions = {QStringLiteral("部门编码"), QStringLiteral("部门名称")};
// NULLS FIRST puts staff types without an OrderID ahead of the ordered ones; positions are ordered
// the same way.
const QString kTypeSql = QStringLiteral(
    "SELECT pnlTypeCode, pnlTypeName FROM HR_PersonnelType ORDER BY OrderID NULLS FIRST");
const QStringList kTypeCaptions = {QStringLiteral("员工类别编码"), QStringLiteral("员工类别名称")};
const QString kZwSql =
    QStringLiteral("SELECT zwCode, zwName FROM HR_zw ORDER BY OrderID NULLS FIRST");
const QStringList kZwCaptions = {QStringLiteral("职务编码"), QStringLiteral("职务名称")};

} // namespace

THR_perchfrm::THR_perchfrm(QWidget* parent) : PersonnelDocumentPage(staffChangeKind(), parent) {
    MainData->setDisplayLabels({{QStringLiteral("secCode1"), QStringLiteral("异动前部门编号")},
                                {QStringLiteral("secCode2"), QStringLiteral("异动后部门编号")},
                                {QStringLiteral("pnlTypeCode1"), QStringLiteral("异动前员工类别")},
                                {QStringLiteral("pnlTypeCode2"), QStringLiteral("异动后员工类别")},
                                {QStringLiteral("zwCode1"), QStringLiteral("异动前职务编号")},
                                {QStringLiteral("zwCode2"), QStringLiteral("异动后职务编号")},
                                {QStringLiteral("qSecName"), QStringLiteral("异动前部门")},
                                {QStringLiteral("hSecName"), QStringLiteral("异动后部门")},
                                {QStringLiteral("qpnlTypeName"), QStringLiteral("异动前员工类别")},
                                {QStringLiteral("hpnlTypeName"), QStringLiteral("异动后员工类别")},
                                {QStringLiteral("qzwName"), QStringLiteral("异动前职务")},
                                {QStringLiteral("hzwName"), QStringLiteral("异动后职务")}});
    // The before values are copied from the staff record by the picker only.
    for (const char* field : {"secCode1", "pnlTypeCode1", "zwCode1", "qSecName", "hSecName",
                              "qpnlTypeName", "hpnlTypeName", "qzwName", "hzwName"})
        MainData->field(QString::fromLatin1(field)).setReadOnly(true);
    // The after codes stay editable; only their names are read-only, and the pick actions below
    // fill them.
    buildPage();
    edtType->setObjectName(QStringLiteral("edtchCode"));
}

void THR_perchfrm::addMemberFields(QGridLayout* grid, int& row) {
    // The suffix and prefix choose the before or after fields; for example, after gives
    // pnlTypeCode2 and hpnlTypeName, before gives pnlTypeCode1 and qpnlTypeName. Only the after
    // group gets pick actions; the before group passes an empty std::function.
    auto group = [&](const QString& title, bool after) {
        auto* box = new QGroupBox(title, G3);
        auto* inner = new QGridLayout(box);
        const QString suffix = after ? QStringLiteral("2") : QStringLiteral("1");
        const QString prefix = after ? QStringLiteral("h") : QStringLiteral("q");
        // The action opens the lookup. Only when a row is chosen does it write PickValues 0 to the
        // code field and PickValues 1 to the name field.
        auto pick = [this](const QString& sql, const QStringList& captions, const QString& code,
                           const QString& name) {
            // [=] copies the SQL, the captions and the field names, so the action stays valid
            // after this call returns.
            return [=, this] {
                if (pickForDocument(sql, captions, {0, 1})) {
                    setDocumentValue(code, PickValues.value(0));
                    setDocumentValue(name, PickValues.value(1));
                }
            };
        };
        // Within the group, row 0 holds the staff type, row 1 the position and row 2 the
        // department.
        QLineEdit* type = addPickerRow(
            inner, 0, 0, QStringLiteral("员工类别"), QStringLiteral("pnlTypeCode") + suffix,
            prefix + QStringLiteral("pnlTypeName"),
            after ? std::function<void()>(pick(kTypeSql, kTypeCaptions,
                                               QStringLiteral("pnlTypeCode2"),
                                               QStringLiteral("hpnlTypeName")))
                  : std::function<void()>(),
            after);
        QLineEdit* zw = addPickerRow(
            inner, 1, 0, QStringLiteral("职务名称"), QStringLiteral("zwCode") + suffix,
            prefix + QStringLiteral("zwName"),
            after ? std::function<void()>(pick(kZwSql, kZwCaptions, QStringLiteral("zwCode2"),
                                               QStringLiteral("hzwName")))
                  : std::function<void()>(),
            after);
        // prefix + "SecName" gives qSecName or hSecName with a capital S, matching the display
        // labels set in the constructor.
        QLineEdit* sec = addPickerRow(
            inner, 2, 0, QStringLiteral("部门名称"), QStringLiteral("secCode") + suffix,
            prefix + QStringLiteral("SecName"),
            after ? std::function<void()>(pick(kSecSql, kSecCaptions, QStringLiteral("secCode2"),
                                               QStringLiteral("hSecName")))
                  : std::function<void()>(),
            after);
        // Only the after editors are kept in members; the before editors are reachable only
        // through the layout.
        if (after) {
            edtPnlTypeCode2 = type;
            edtdbZwCode2 = zw;
            edtSecCode2 = sec;
        }
        return box;
    };
    // Both groups sit on the same grid row, each spanning three columns: before in columns 0–2,
    // after in columns 3–5.
    grid->addWidget(group(QStringLiteral("异动前信息"), false), row, 0, 1, 3);
    grid->addWidget(group(QStringLiteral("异动后信息"), true), row, 3, 1, 3);
    ++row;
}

void THR_perchfrm::addMemberQueryFields(QGridLayout* grid, int& row) {
    edtYDQBM = addQueryPicker(grid, row++, QStringLiteral("异动前部门"), kSecSql, kSecCaptions,
                              "edtYDQBM");
    edtYDQLB = addQueryPicker(grid, row++, QStringLiteral("异动前类别"), kTypeSql, kTypeCaptions,
                              "edtYDQLB");
    edtYDQZW =
        addQueryPicker(grid, row++, QStringLiteral("异动前职务"), kZwSql, kZwCaptions, "edtYDQZW");
    edtYDHBM = addQueryPicker(grid, row++, QStringLiteral("异动后部门"), kSecSql, kSecCaptions,
                              "edtYDHBM");
    edtYDHLB = addQueryPicker(grid, row++, QStringLiteral("异动后类别"), kTypeSql, kTypeCaptions,
                              "edtYDHLB");
    edtYDHZW =
        addQueryPicker(grid, row++, QStringLiteral("异动后职务"), kZwSql, kZwCaptions, "edtYDHZW");
}

// Chains one match per code column, before and after, taken from the query pickers' text.
void THR_perchfrm::appendMemberFilters(framework::SqlFilter& filter) const {
    filter.equals(QStringLiteral("a.secCode1"), edtYDQBM->text())
        .equals(QStringLiteral("a.secCode2"), edtYDHBM->text())
        .equals(QStringLiteral("a.pnlTypeCode1"), edtYDQLB->text())
        .equals(QStringLiteral("a.pnlTypeCode2"), edtYDHLB->text())
        .equals(QStringLiteral("a.zwCode1"), edtYDQZW->text())
        .equals(QStringLiteral("a.zwCode2"), edtYDHZW->text());
}

// The index maps the picker's values onto the document: 0–1 to pnl and pname, then code and name
// pairs for the department, staff type and position. QVariantList::value gives an invalid QVariant
// for any index past the end, so a shorter list clears the remaining fields.
void THR_perchfrm::staffPicked(const QVariantList& values) {
    const char* fields[8] = {"pnl",          "pname",        "secCode1", "qSecName",
                             "pnlTypeCode1", "qpnlTypeName", "zwCode1",  "qzwName"};
    for (int i = 0; i < 8; ++i)
        setDocumentValue(QString::fromLatin1(fields[i]), values.value(i));
}

// Unlike the dismissal and leave grids, this one shows no CreateUser or CreateDateTime columns.
QStringList THR_perchfrm::gridColumns() const {
    return {
        QStringLiteral("chDate"),       QStringLiteral("pnl"),          QStringLiteral("pname"),
        QStringLiteral("chName"),       QStringLiteral("qSecName"),     QStringLiteral("hSecName"),
        QStringLiteral("qpnlTypeName"), QStringLiteral("hpnlTypeName"), QStringLiteral("qzwName"),
        QStringLiteral("hzwName"),      QStringLiteral("shUser"),       QStringLiteral("shdate"),
        QStringLiteral("Memo")};
}

} // namespace vadu::staff
