/*
 * Builds the query form of the checked-out bills page and turns its current state into a
 * CheckedOutFilter. The constructor lays out two date filters, two radio groups whose button ids
 * are the filter's numeric codes, two free-text edits and eight pick boxes. Each pick box gets a
 * closure that, when run, asks picker_ to choose from a list produced by SQL. The wristband,
 * locker and venue pickers read their type box's text at pick time and narrow their list through
 * narrowedPickSql. filter() only copies raw widget values; trimming and empty checks happen later,
 * in checkedOutListSql.
 */
#include "orderdesk/checkouts/CheckedOutQueryPanel.h"

#include "framework/pages/DateFilter.h"
#include "framework/pages/PickCodeBox.h"
#include "framework/pages/TBasePage_frm.h"
#include "framework/screens/TBase_frm.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>

namespace vadu::orderdesk {

CheckedOutQueryPanel::CheckedOutQueryPanel(TBase_frm* picker, QWidget* parent)
    : QWidget(parent), picker_(picker) {
    auto* form = new QFormLayout(this);
    form->setContentsMargins(4, 4, 4, 4);
    edtStartDate = new framework::DateFilter(QStringLiteral("结账日期"), this);
    edtEndDate = new framework::DateFilter(QStringLiteral("至"), this);
    edtStartDate->setObjectName(QStringLiteral("edtStartDate"));
    edtEndDate->setObjectName(QStringLiteral("edtEndDate"));
    auto* dates = new QHBoxLayout;
    dates->addWidget(edtStartDate);
    dates->addWidget(edtEndDate);
    // Both date filters share a single form row.
    form->addRow(dates);
    // Button ids follow list position, so the first button is 0 (no filter) and the other three
    // are 1 to 3, the codes CheckedOutFilter expects.
    grpMemType = addRadios(form, QStringLiteral("会员类型"),
                           {QStringLiteral("全部"), QStringLiteral("储值卡"),
                            QStringLiteral("计次卡"), QStringLiteral("时段卡")});
    grpvouType = addRadios(form, QStringLiteral("开单类型"),
                           {QStringLiteral("全部"), QStringLiteral("手牌开单"),
                            QStringLiteral("场地开单"), QStringLiteral("超市销售")});
    edtMemberCode = new QLineEdit(this);
    edtMemberCode->setObjectName(QStringLiteral("edtMemberCode"));
    form->addRow(QStringLiteral("会员卡号"), edtMemberCode);
    edtKeRenName = new QLineEdit(this);
    edtKeRenName->setObjectName(QStringLiteral("edtKeRenName"));
    form->addRow(QStringLiteral("会员姓名"), edtKeRenName);

    // Makes a pick closure over a fixed query. The SQL and captions are copied into the closure,
    // so it outlives these arguments.
    const auto plain = [this](const QString& sql, const QString& codeCaption,
                              const QString& nameCaption) {
        return [this, sql, codeCaption, nameCaption] {
            return picker_->PickFromSql(sql, {codeCaption, nameCaption}, {0, 1});
        };
    };
    // Makes a pick closure for a list that a type box narrows. typeEdit points at the member field
    // rather than at the edit, and it is dereferenced only when the pick runs, so it sees the type
    // text current at that moment.
    const auto narrowed = [this](const QString& table, const QString& code, const QString& name,
                                 const QString& type, QLineEdit** typeEdit,
                                 const QString& codeCaption, const QString& nameCaption) {
        return [=, this] {
            QVariantMap binds;
            // Fresh SQL and binds are built on every pick, so a type changed since the last pick
            // takes effect.
            const QString sql =
                narrowedPickSql(table, code, name, type, (*typeEdit)->text(), binds);
            return picker_->PickFromSql(sql, {codeCaption, nameCaption}, {0, 1}, binds);
        };
    };
    edtDJYH = addPicker(form, QStringLiteral("登记用户"), QStringLiteral("edtDJYH"),
                        plain(QStringLiteral("SELECT SU_ID, SU_NM FROM Sys_user ORDER BY SU_ID"),
                              QStringLiteral("用户ID"), QStringLiteral("用户名称")));
    edtCardType = addPicker(form, QStringLiteral("卡类型"), QStringLiteral("edtCardType"),
                            plain(QStringLiteral("SELECT CardTypeCode, CardTypeName FROM "
                                                 "HY_CardType ORDER BY OrderID NULLS FIRST"),
                                  QStringLiteral("卡类型编码"), QStringLiteral("卡类型名称")));
    edtSPLX = addPicker(form, QStringLiteral("手牌类型"), QStringLiteral("edtSPLX"),
                        plain(QStringLiteral("SELECT ShouPaiTypeCode, ShouPaiTypeName FROM "
                                             "Bas_ShouPaiType ORDER BY OrderID NULLS FIRST"),
                              QStringLiteral("手牌类型编码"), QStringLiteral("手牌类型名称")));
    // This list is narrowed by the text in edtSPLX, the wristband type box above.
    edtSPH = addPicker(form, QStringLiteral("手牌号"), QStringLiteral("edtSPH"),
                       narrowed(QStringLiteral("Bas_ShouPai"), QStringLiteral("ShouPaiCode"),
                                QStringLiteral("ShouPaiName"), QStringLiteral("ShouPaiTypeCode"),
                                &edtSPLX, QStringLiteral("手牌编码"), QStringLiteral("手牌名称")));
    edtCWGLX = addPicker(form, QStringLiteral("储物柜类型"), QStringLiteral("edtCWGLX"),
                         plain(QStringLiteral("SELECT ChuWuGuiTypeCode, ChuWuGuiTypeName FROM "
                                              "Bas_ChuWuGuiType ORDER BY OrderID NULLS FIRST"),
                               QStringLiteral("储物柜类型编码"), QStringLiteral("储物柜类型名称")));
    edtCWG =
        addPicker(form, QStringLiteral("储物柜"), QStringLiteral("edtCWG"),
                  narrowed(QStringLiteral("Bas_ChuWuGui"), QStringLiteral("ChuWuGuiCode"),
                           QStringLiteral("ChuWuGuiName"), QStringLiteral("ChuWuGuiTypeCode"),
                           &edtCWGLX, QStringLiteral("储物柜编码"), QStringLiteral("储物柜名称")));
    edtCDLX = addPicker(form, QStringLiteral("场地类型"), QStringLiteral("edtCDLX"),
                        plain(QStringLiteral("SELECT ChangDiTypeCode, ChangDiTypeName FROM "
                                             "Bas_ChangDiType ORDER BY OrderID NULLS FIRST"),
                              QStringLiteral("场地类型编码"), QStringLiteral("场地类型名称")));
    edtCD = addPicker(form, QStringLiteral("场地"), QStringLiteral("edtCD"),
                      narrowed(QStringLiteral("Bas_ChangDi"), QStringLiteral("ChangDiCode"),
                               QStringLiteral("ChangDiName"), QStringLiteral("ChangDiTypeCode"),
                               &edtCDLX, QStringLiteral("场地编码"), QStringLiteral("场地名称")));
}

QString CheckedOutQueryPanel::narrowedPickSql(const QString& table, const QString& codeColumn,
                                              const QString& nameColumn, const QString& typeColumn,
                                              const QString& typeCode, QVariantMap& binds) {
    QString sql =
        QStringLiteral("SELECT %1, %2 FROM %3 WHERE 1 = 1").arg(codeColumn, nameColumn, table);
    // Only the trimmed type code is bound; the table and column names are spliced into the text.
    // For example, Bas_ChuWuGui narrowed by type T gives "SELECT ChuWuGuiCode, ChuWuGuiName FROM
    // Bas_ChuWuGui WHERE 1 = 1 AND ChuWuGuiTypeCode = :typeCode ORDER BY OrderID NULLS FIRST" with
    // typeCode = T.
    if (!typeCode.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND %1 = :typeCode").arg(typeColumn);
        binds.insert(QStringLiteral("typeCode"), typeCode.trimmed());
    }
    return sql + QStringLiteral(" ORDER BY OrderID NULLS FIRST");
}

QLineEdit* CheckedOutQueryPanel::addPicker(QFormLayout* form, const QString& label,
                                           const QString& name, std::function<bool()> pick) {
    // Delegates to addPickCodeBox with this panel and picker_, and the edit it returns becomes the
    // panel's member.
    return addPickCodeBox(this, form, label, picker_, std::move(pick), name);
}

QButtonGroup* CheckedOutQueryPanel::addRadios(QFormLayout* form, const QString& label,
                                              const QStringList& items) {
    auto* group = new QButtonGroup(this);
    auto* row = new QHBoxLayout;
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items.at(i), this);
        // The id equals the button's position, and filter() reads it back as the filter code.
        group->addButton(b, i);
        row->addWidget(b);
        // Only the first button starts checked, so every group opens on its no-filter choice;
        // QButtonGroup is exclusive by default.
        b->setChecked(i == 0);
    }
    // The stretch keeps the buttons packed to the left.
    row->addStretch(1);
    form->addRow(label, row);
    return group;
}

void CheckedOutQueryPanel::installIn(framework::TBasePage_frm* page) {
    QWidget* fields = page->queryFields();
    // Reparents the panel into the page's query-fields widget before placing it.
    setParent(fields);
    // Appends the panel to the fields' box layout when there is one; otherwise it creates a
    // vertical layout on the fields to hold it.
    if (auto* box = qobject_cast<QBoxLayout*>(fields->layout()))
        box->addWidget(this);
    else
        (new QVBoxLayout(fields))->addWidget(this);
}

CheckedOutFilter CheckedOutQueryPanel::filter() const {
    CheckedOutFilter f;
    f.from = edtStartDate->value();
    f.to = edtEndDate->value();
    // checkedId is -1 when no button is checked, and max maps that to 0, which means no filter.
    f.memberType = std::max(0, grpMemType->checkedId());
    f.vouType = std::max(0, grpvouType->checkedId());
    // Text goes over untrimmed, because checkedOutListSql trims it and skips empty values.
    f.cardCode = edtMemberCode->text();
    f.memberName = edtKeRenName->text();
    f.createUser = edtDJYH->text();
    f.cardTypeCode = edtCardType->text();
    f.shouPaiTypeCode = edtSPLX->text();
    f.shouPaiCode = edtSPH->text();
    f.chuWuGuiTypeCode = edtCWGLX->text();
    f.chuWuGuiCode = edtCWG->text();
    f.changDiTypeCode = edtCDLX->text();
    f.changDiCode = edtCD->text();
    return f;
}

} // namespace vadu::orderdesk
