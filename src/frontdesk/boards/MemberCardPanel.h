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

    // Reads the member of a card from the membership view and shows the panel beside the
    // pointer `pointer` (page coordinates), clear of it, so that the tile under the pointer
    // still takes its clicks. False, and the panel hidden, when there is no such member or the
    // read failed.
    bool showFor(const QString& cardCode, const QPoint& pointer);
    // Where a panel of `panel` size goes on a page of `page` size beside the pointer: below
    // and right of it, or on the side where it fits, never over the pointer while the page
    // has room beside it.
    static QPoint placeBeside(const QPoint& pointer, const QSize& panel, const QSize& page);
    // The value shown for a field of the membership view (tests).
    QString shown(const QString& field) const;

private:
    std::map<QString, QLineEdit*> fields_;
    QLabel* photo_;
};

} // namespace vadu::frontdesk
