#include "framework/screens/TBaseDialog_frm.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace vadu {

TBaseDialog_frm::TBaseDialog_frm(QWidget* parent) : TBase_frm(parent) {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* layout = new QVBoxLayout(this);
    RzPanel1 = new QFrame(this);
    RzPanel1->setObjectName(QStringLiteral("RzPanel1"));
    RzPanel1->setFrameShape(QFrame::StyledPanel);
    layout->addWidget(RzPanel1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOK = new QPushButton(QStringLiteral("确定"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    for (QPushButton* b : {btnOK, btnCancel}) {
        b->setAutoDefault(false);
        b->setMinimumWidth(80);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    connect(btnCancel, &QPushButton::clicked, this, &TBaseDialog_frm::btnCancelClick);
}

void TBaseDialog_frm::btnCancelClick() {
    reject();
}

void centreOnParent(QWidget* dialog) {
    if (!dialog->testAttribute(Qt::WA_Resized))
        dialog->adjustSize();
    QRect area;
    if (QWidget* p = dialog->parentWidget())
        area = p->window()->frameGeometry();
    else if (QScreen* s = QGuiApplication::primaryScreen())
        area = s->availableGeometry();
    if (area.isValid())
        dialog->move(area.center() - QPoint(dialog->width() / 2, dialog->height() / 2));
}

} // namespace vadu
