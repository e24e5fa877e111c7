#pragma once

#include <QGroupBox>
#include <QHash>
#include <QString>

class QLabel;
class QLineEdit;
class QCheckBox;
class QPushButton;

namespace vadu::frontdesk {

// The member panel pnlInfo of the admission page, group "会员信息": the photo imgKeRen and
// read-only boxes over the member's row, shown after an admission; "Cancel" hides it.
class MemberInfoPanel : public QGroupBox {
    Q_OBJECT

public:
    explicit MemberInfoPanel(QWidget* parent = nullptr);

    // Fills the boxes and the photo from the card's member row (HY_MemberView, HY_Photo).
    // Throws db::DbError.
    void showMember(const QString& cardCode);
    // The text of a box by its field name (tests).
    QString fieldText(const QString& field) const;

    QLabel* imgKeRen;
    QPushButton* btnCancel;
    QCheckBox* chkOverdraft;

private:
    QHash<QString, QLineEdit*> boxes_;
};

} // namespace vadu::frontdesk
