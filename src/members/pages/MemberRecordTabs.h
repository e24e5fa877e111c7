#pragma once

#include "framework/pages/BoundEditors.h"
#include "members/pages/ShownFields.h"

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;

namespace vadu::framework {
class HobbyChecklists;
class PictureSlot;
} // namespace vadu::framework

namespace vadu::members {

// The layouts of the member record: each builder makes its editors through `edits` and
// answers the widgets the page wires to its actions.

// A picture of the record (its HY_Photo column) with its buttons; `take` only on the life
// photo tab.
struct RecordPicture {
    QString column;
    QString loadCaption; // the file dialog's caption
    framework::PictureSlot* picture = nullptr;
    QPushButton* load = nullptr;
    QPushButton* drop = nullptr;
    QPushButton* take = nullptr;
};

// The title line over the tabs: the caption, the registration time and user, 返回.
struct RecordTitle {
    QHBoxLayout* line;
    QPushButton* back;
};
RecordTitle buildRecordTitle(framework::BoundEditors& edits, const QString& caption,
                             QWidget* parent);

// 基本信息 of a kind's page ("2" shows the uses, "2" and "3" the membership fees), three
// fields to a line, the member photo at the right.
struct BasicTab {
    QWidget* widget;
    QLineEdit* memberName;
    QLineEdit* idNumber;
    QToolButton* pickCardType;
    QToolButton* writeCard;
    QLineEdit* password;
    RecordPicture photo;
};
BasicTab buildBasicTab(framework::BoundEditors& edits, const QString& kind, QWidget* parent);

// 详细信息: contacts and personal details, the QR code at the right, the hobbies below.
struct DetailTab {
    QWidget* widget;
    RecordPicture twoCode;
    framework::HobbyChecklists* hobbies;
};
DetailTab buildDetailTab(framework::BoundEditors& edits, QWidget* parent);

// 生活彩照: the life photo with its buttons (load, delete, take with the camera).
struct PhotoTab {
    QWidget* widget;
    RecordPicture photo;
};
PhotoTab buildPhotoTab(QWidget* parent);

} // namespace vadu::members
