#pragma once

#include <QFrame>
#include <map>

class QGroupBox;
class QLabel;
class QLineEdit;

namespace vadu::frontdesk {

// The member card panel `PgcHint` of the bill boards: the member of a tile's bill, read-only,
// with the count and fee group `GJiCi` by the card's kind and the member's photo. Shown at a
// point of its parent page, kept inside the page; its close button hides it.
class MemberCardPanel : public QFrame {
    Q_OBJECT

public:
    explicit MemberCardPanel(QWidget* page);

    QGroupBox* GJiCi;

    // Reads the member of a card from the membership view and shows the panel at `at` (page
    // coordinates). False, and the panel hidden, when there is no such member or the read
    // failed.
    bool showFor(const QString& cardCode, const QPoint& at);
    // The value shown for a field of the membership view (tests).
    QString shown(const QString& field) const;

private:
    std::map<QString, QLineEdit*> fields_;
    QLabel* photo_;
};

} // namespace vadu::frontdesk
