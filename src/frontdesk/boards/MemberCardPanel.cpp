/*
 * A floating panel that shows one member's card record beside the pointer and starts hidden. The
 * constructor builds read-only edits from two field lists into one map keyed by column name, and
 * adds a photo label and a group for fees and counts. showFor reads the member view's row for a
 * card and fills each edit from the column of the same name. It then shows or hides the group by
 * member type and places the panel inside its parent page with placeBeside. shown reads an edit's
 * text back by column name.
 */
#include "frontdesk/boards/MemberCardPanel.h"

#include "db/DbError.h"
#include "db/Sql.h"
#include "framework/numbers/KindFormat.h"
#include "frontdesk/pages/MemberPhoto.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vadu::frontdesk {

namespace {

using FieldList = std::vector<std::pair<const char*, const char*>>;

// Two label/edit pairs a row.
void addFields(QWidget* owner, QGridLayout* grid, const FieldList& fields,
               std::map<QString, QLineEdit*>& into) {
    // n counts the pairs: pair n goes to grid row n/2, with its label in column 0 or 2 and its
    // edit in column 1 or 3. For example, the third pair (n = 2) lands on row 1, columns 0 and 1.
    int n = 0;
    for (const auto& [field, label] : fields) {
        auto* l = new QLabel(QString::fromUtf8(label), owner);
        // The label's object name is "lbl" plus the column; showFor finds the count labels by this
        // name.
        l->setObjectName(QStringLiteral("lbl") + QLatin1String(field));
        auto* e = new QLineEdit(owner);
        e->setReadOnly(true);
        e->setMinimumWidth(110);
        e->setObjectName(QStringLiteral("edt") + QLatin1String(field));
        grid->addWidget(l, n / 2, (n % 2) * 2);
        grid->addWidget(e, n / 2, (n % 2) * 2 + 1);
        // Keyed by column name so showFor can fill each edit from its record column. A repeated
        // name would replace the earlier edit in the map.
        into[QLatin1String(field)] = e;
        ++n;
    }
}

} // namespace

MemberCardPanel::MemberCardPanel(QWidget* page) : QFrame(page) {
    // The object name must match the style sheet's id selector, which colours and borders this
    // frame alone.
    setObjectName(QStringLiteral("PgcHint"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral("#PgcHint { background: #f4f7fb; border: 1px solid #3e83ab; }"));
    auto* layout = new QVBoxLayout(this);
    auto* head = new QHBoxLayout;
    head->addWidget(new QLabel(QStringLiteral("<b>会员信息</b>"), this));
    head->addStretch(1);
    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    close->setObjectName(QStringLiteral("btnCloseHint"));
    // Closing only hides the panel; the next showFor refills every field.
    connect(close, &QPushButton::clicked, this, &QWidget::hide);
    head->addWidget(close);
    layout->addLayout(head);

    auto* body = new QHBoxLayout;
    auto* grid = new QGridLayout;
    addFields(this, grid,
              {{"MemberName", "会员姓名"},
               {"CardCode", "会员卡号"},
               {"CardTypeName", "卡类型"},
               {"CardStatusName", "卡状态"},
               {"CardStartDate", "启用日期"},
               {"LastXFDateTime", "最后消费时间"},
               {"ConsultantPame", "会籍顾问"},
               {"SalePname", "销售员"},
               {"Overdraft", "允许透支 额度"},
               {"FkDate", "发卡日期"},
               {"CardEndDate", "有效日期"},
               {"TrainerPname", "私人教练"},
               {"CardYuE", "卡余额"},
               {"CardJiFen", "卡积分"},
               {"CZMoneyTotal", "累计充值"},
               {"XFMoneyTotal", "累计消费"},
               {"JiFenTotal", "累计积分"}},
              fields_);
    body->addLayout(grid);
    photo_ = new QLabel(this);
    photo_->setFixedSize(100, 120);
    photo_->setFrameShape(QFrame::Box);
    photo_->setScaledContents(true);
    body->addWidget(photo_, 0, Qt::AlignTop);
    layout->addLayout(body);

    // The group's edits go into the same map as the main grid's, so showFor fills them together.
    // Their labels are children of the group, which is where showFor searches for them.
    GJiCi = new QGroupBox(this);
    addFields(GJiCi, new QGridLayout(GJiCi),
              {{"CardShipFree", "本期会费"},
               {"ShipFreeTotal", "累计会费"},
               {"CardTime", "卡余次"},
               {"CZTimeTotal", "充值次数"},
               {"XFTimeTotal", "消费次数"}},
              fields_);
    layout->addWidget(GJiCi);
    adjustSize();
    // Starts hidden; only a successful showFor shows it.
    hide();
}

QString MemberCardPanel::shown(const QString& field) const {
    const auto it = fields_.find(field);
    // Yields an empty string for a column that is in neither field list.
    return it == fields_.end() ? QString() : it->second->text();
}

QPoint MemberCardPanel::placeBeside(const QPoint& pointer, const QSize& panel, const QSize& page) {
    // Room for the pointer's arrow below and right of its hot spot, a small gap elsewhere.
    constexpr int kAfter = 24;
    constexpr int kBefore = 8;
    // One axis: after the pointer when it fits, else before it, else as far as the page
    // allows; the second value tells whether the pointer is clear on this axis.
    const auto axis = [](int at, int size, int room) -> std::pair<int, bool> {
        // The first choice is after the pointer. Example: pointer x 300, width 400, page 600. Here
        // 724 > 600 and -108 < 0, so x becomes max(0, 200) = 200 and the axis is not clear.
        if (at + kAfter + size <= room)
            return {at + kAfter, true};
        if (at - kBefore - size >= 0)
            return {at - kBefore - size, true};
        return {std::max(0, room - size), false};
    };
    auto [x, xClear] = axis(pointer.x(), panel.width(), page.width());
    auto [y, yClear] = axis(pointer.y(), panel.height(), page.height());
    // Only when neither axis is clear is the panel forced below the pointer, so it never covers
    // the pointer's spot.
    if (!xClear && !yClear) {
        // The page is too small either way: keep the pointer's own spot free on one side.
        y = pointer.y() + kAfter;
    }
    return {x, y};
}

bool MemberCardPanel::showFor(const QString& cardCode, const QPoint& pointer) {
    // Hidden first, so an empty card, a missing row or a database error returns false with nothing
    // showing.
    hide();
    if (cardCode.trimmed().isEmpty())
        return false;
    std::optional<QSqlRecord> m;
    try {
        m = db::firstRow(QStringLiteral("SELECT * FROM HY_MemberView WHERE CardCode = :c"),
                         {{"c", cardCode.trimmed()}});
        if (!m)
            return false;
        showMemberPhoto(photo_, cardCode);
    } catch (const db::DbError&) {
        return false;
    }
    // Amounts, counts and points as their columns show them; a new card's empty balance is 0.
    for (auto& [field, edit] : fields_)
        edit->setText(framework::columnText(field, m->value(field), true));
    // A stored-value card has no count or fee group; a period card shows only its fees.
    const QString kind = m->value(QStringLiteral("MemberType")).toString();
    // MemberType "1" hides the whole group. Only "2" shows the three count fields and their
    // labels, so any other type, such as "3", shows the fees alone.
    GJiCi->setVisible(kind != QLatin1String("1"));
    const bool count = kind == QLatin1String("2");
    for (const char* f : {"CardTime", "CZTimeTotal", "XFTimeTotal"}) {
        fields_[QLatin1String(f)]->setVisible(count);
        if (auto* l = GJiCi->findChild<QLabel*>(QStringLiteral("lbl") + QLatin1String(f)))
            l->setVisible(count);
    }
    // The size is taken after fields are hidden or shown, because placement depends on it. The
    // pointer must be in the parent page's coordinates, and without a parent the panel goes at the
    // pointer itself.
    adjustSize();
    const QWidget* page = parentWidget();
    move(page ? placeBeside(pointer, size(), page->size()) : pointer);
    show();
    raise();
    if (auto* close = findChild<QPushButton*>(QStringLiteral("btnCloseHint")))
        close->setFocus();
    return true;
}

} // namespace vadu::frontdesk
