/*
 * Builds the read-only member panel of the admission page and fills it from one card's member row.
 * The constructor lays out a box for each kBoxes entry plus the overdraft limit, and keys every
 * box by field name in boxes_. showMember formats each column of the card's row with shown, writes
 * it into its box and loads the photo; fieldText reads a box back.
 */
#include "frontdesk/pages/MemberInfoPanel.h"

#include "db/Dialect.h"
#include "db/Sql.h"
#include "framework/numbers/KindFormat.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

namespace vadu::frontdesk {

namespace {

// (caption, field) of the boxes in the order shown.
const std::pair<const char*, const char*> kBoxes[] = {
    {"会员姓名", "MemberName"},
    {"卡类型", "CardTypeName"},
    {"会员卡号", "CardCode"},
    {"卡状态", "CardStatusName"},
    {"卡余额", "CardYuE"},
    {"卡积分", "CardJiFen"},
    {"累计充值", "CZMoneyTotal"},
    {"累计消费", "XFMoneyTotal"},
    {"累计积分", "JiFenTotal"},
    {"发卡日期", "FkDate"},
    {"启用日期", "CardStartDate"},
    {"有效日期", "CardEndDate"},
    {"会籍顾问", "ConsultantPame"},
    {"私人教练", "TrainerPname"},
    {"最后消费时间", "LastXFDateTime"},
    {"销售员", "SalePname"},
    {"卡余次", "CardTime"},
    {"充值次数", "CZTimeTotal"},
    {"消费次数", "XFTimeTotal"},
    {"本期会费", "CardShipFree"},
    {"累计会费", "ShipFreeTotal"},
};

QString shown(const QVariant& v, const QString& field) {
    // Amounts, counts and points as their columns show them (a new card's empty balance and
    // points are 0.00 and 0).
    if (db::ColumnKinds::instance().kindOf(field))
        return framework::columnText(field, v, true);
    if (v.isNull())
        return {};
    // The format is chosen by the field's suffix. CardStartDate ends in Date and shows as
    // yyyy-MM-dd. LastXFDateTime ends in Time, so it skips this branch and shows date and seconds.
    if (field.endsWith(QLatin1String("Date")) || field == QLatin1String("FkDate")) {
        const QDate d = db::readDate(v);
        return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : v.toString();
    }
    if (field.endsWith(QLatin1String("DateTime"))) {
        const QDateTime t = db::readDateTime(v);
        return t.isValid() ? t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : v.toString();
    }
    return v.toString();
}

} // namespace

MemberInfoPanel::MemberInfoPanel(QWidget* parent) : QGroupBox(QStringLiteral("会员信息"), parent) {
    setObjectName(QStringLiteral("pnlInfo"));
    auto* layout = new QGridLayout(this);
    imgKeRen = new QLabel(this);
    imgKeRen->setObjectName(QStringLiteral("imgKeRen"));
    imgKeRen->setFixedSize(120, 150);
    imgKeRen->setFrameShape(QFrame::Box);
    imgKeRen->setAlignment(Qt::AlignCenter);
    layout->addWidget(imgKeRen, 0, 0, 6, 1, Qt::AlignTop);
    // Boxes fill the grid three per row. Entry i goes to row i / 3, with its label at column 1 +
    // (i % 3) * 2 and the box beside it, so the 21 entries take rows 0 to 6 right of the photo.
    int i = 0;
    for (const auto& [caption, field] : kBoxes) {
        const int row = i / 3;
        const int col = 1 + (i % 3) * 2;
        layout->addWidget(new QLabel(QString::fromUtf8(caption), this), row, col, Qt::AlignRight);
        auto* box = new QLineEdit(this);
        box->setReadOnly(true);
        box->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(box, row, col + 1);
        boxes_.insert(QString::fromLatin1(field), box);
        ++i;
    }
    // last is the row after the boxes, (21 + 2) / 3 = 7; rounding up keeps a part-filled final row
    // from being overwritten.
    const int last = (i + 2) / 3;
    chkOverdraft = new QCheckBox(QStringLiteral("允许透支 额度"), this);
    chkOverdraft->setEnabled(false);
    layout->addWidget(chkOverdraft, last, 1, 1, 1);
    auto* limit = new QLineEdit(this);
    limit->setReadOnly(true);
    limit->setFocusPolicy(Qt::NoFocus);
    // The limit box is keyed Overdraft in boxes_, so showMember fills it from that column like any
    // other box.
    boxes_.insert(QStringLiteral("Overdraft"), limit);
    layout->addWidget(limit, last, 2);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    layout->addWidget(btnCancel, last, 6, Qt::AlignRight);
    connect(btnCancel, &QPushButton::clicked, this, &QWidget::hide);
}

void MemberInfoPanel::showMember(const QString& cardCode) {
    const auto row = db::firstRow(QStringLiteral("SELECT * FROM HY_MemberView WHERE CardCode = :c"),
                                  {{"c", cardCode}});
    // With no row for the card, every box, the limit too, is cleared, so a previous member's
    // values do not stay.
    for (auto it = boxes_.begin(); it != boxes_.end(); ++it)
        it.value()->setText(row ? shown(row->value(it.key()), it.key()) : QString());
    // The check box is ticked only when isOverdraft is exactly "y".
    chkOverdraft->setChecked(row && row->value(QStringLiteral("isOverdraft")).toString() ==
                                        QLatin1String("y"));
    // The old photo is cleared first. A decoded photo is scaled into the 120 by 150 label, keeping
    // its proportions.
    imgKeRen->clear();
    const QVariant photo = db::scalar(
        QStringLiteral("SELECT Photo1 FROM HY_Photo WHERE CardCode = :c"), {{"c", cardCode}});
    QImage image;
    if (!photo.isNull() && image.loadFromData(photo.toByteArray()))
        imgKeRen->setPixmap(QPixmap::fromImage(image).scaled(imgKeRen->size(), Qt::KeepAspectRatio,
                                                             Qt::SmoothTransformation));
}

QString MemberInfoPanel::fieldText(const QString& field) const {
    const QLineEdit* box = boxes_.value(field);
    return box ? box->text() : QString();
}

} // namespace vadu::frontdesk
