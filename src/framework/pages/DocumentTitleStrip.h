#pragma once

#include <QPixmap>
#include <QString>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QToolButton;
class QWidget;

namespace vadu::framework {

// The red round "已审核" stamp an audited document shows on its edit panel.
QPixmap auditStampPixmap();

// The strip at the top of a document's edit panel: the title, the read-only values of
// "登记时间:", "登记用户:", "审核用户:" and "审核时间:" (`values`, in that order), the audited
// stamp GImg (hidden) and the back button btnBack.
struct DocumentTitleStrip {
    QHBoxLayout* layout = nullptr;
    QLabel* values[4] = {};
    QLabel* stamp = nullptr;
    QPushButton* back = nullptr;
};
DocumentTitleStrip buildDocumentTitleStrip(QWidget* panel, const QString& title);

// The head of a record's edit panel without audit: the back arrow, the title, and the
// read-only "登记时间:" and "登记用户:" values.
struct RecordTitleStrip {
    QHBoxLayout* layout = nullptr;
    QToolButton* back = nullptr;
    QLabel* created = nullptr;
    QLabel* createUser = nullptr;
};
RecordTitleStrip buildRecordTitleStrip(QWidget* panel, const QString& title);

} // namespace vadu::framework
