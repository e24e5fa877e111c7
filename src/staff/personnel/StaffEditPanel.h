#pragma once

#include <QString>

class QFrame;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QWidget;

namespace vadu::framework {
class BoundEditors;
class HobbyChecklists;
class PictureSlot;
} // namespace vadu::framework

namespace vadu::staff {

// A picture of the staff record with its buttons.
struct PictureButtons {
    framework::PictureSlot* area = nullptr;
    QPushButton* load = nullptr;
    QPushButton* remove = nullptr;
};

// The edit panel G1 of "人事档案", bound to the staff rows: the head (title, creation
// stamp, the staff number edtPnl with btnPnl, btnBack) above the four tabs of pageControl:
// 基本信息 (the staff row's fields and the staff photo), 详细信息 (more fields, the QR-code
// picture and the hobbies), 生活彩照 and 个人简历. The page connects the buttons and the
// edits' behaviour.
struct StaffEditPanel {
    QFrame* frame = nullptr;
    QLineEdit* number = nullptr;
    QPushButton* numberButton = nullptr;
    QPushButton* back = nullptr;
    QTabWidget* tabs = nullptr;
    QLineEdit* name = nullptr;
    QLineEdit* identity = nullptr;
    QLineEdit* mobile = nullptr;
    PictureButtons photo;   // 员工照片
    PictureButtons twoCode; // 二维码
    PictureButtons lifePhoto;
    QPushButton* takeLifePhoto = nullptr;
    framework::HobbyChecklists* hobbies = nullptr;
    QPlainTextEdit* resume = nullptr;
};
// The editors are made through `edits`, which keeps them by field and outlives the panel.
StaffEditPanel buildStaffEditPanel(framework::BoundEditors& edits);

} // namespace vadu::staff
