#include "admin/notices/TSys_TongYongfrm.h"

#include "admin/notices/NoticeTexts.h"
#include "admin/notices/TSys_HotelHintDlg.h"
#include "db/DbError.h"
#include "framework/CommonTexts.h"
#include "framework/MessageBox.h"
#include "framework/dataset/UnsavedWork.h"
#include "framework/refusal/ShowRefusal.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vadu::admin {

TSys_TongYongfrm::TSys_TongYongfrm(QWidget* parent)
    : TBase_WorkFrm(QStringLiteral("通用信息"), parent) {
    setObjectName(QStringLiteral("TSys_TongYongfrm"));
    MainData->setSql(QStringLiteral("SELECT * FROM sys_TongYongHint ORDER BY Hint_ID"));
    MainData->setUpdateTable(QStringLiteral("sys_TongYongHint"), {QStringLiteral("Hint_ID")});
    MainData->setTag(1); // the page and its dialog handle it, not the generic actions
    MainData->setReadOnly(true);

    auto* buttons = new QHBoxLayout;
    dxbtnSave = new QPushButton(QStringLiteral("保存"), pnlMain);
    dxBarButton1 = new QPushButton(QStringLiteral("设置"), pnlMain);
    buttons->addWidget(dxbtnSave);
    buttons->addWidget(dxBarButton1);
    buttons->addStretch(1);
    mainLayout()->addLayout(buttons);
    pageControl = new QTabWidget(pnlMain);
    mainLayout()->addWidget(pageControl, 1);

    connect(dxbtnSave, &QPushButton::clicked, this, &TSys_TongYongfrm::dxbtnSaveClick);
    connect(dxBarButton1, &QPushButton::clicked, this, &TSys_TongYongfrm::dxBarButton1Click);
}

void TSys_TongYongfrm::FormShow() {
    for (PageAction a : {Inset, Edit, Delete, Cancel, Query, ShenHe, FanShen, Export, Print})
        setActionVisible(a, false);
    setActionVisible(Save, false);
    LoadHintPages();
}

void TSys_TongYongfrm::LoadHintPages() {
    while (pageControl->count() > 0) {
        QWidget* page = pageControl->widget(0);
        pageControl->removeTab(0);
        delete page;
    }
    memos_.clear();
    try {
        MainData->close();
        MainData->open();
    } catch (const db::DbError& e) {
        framework::showDatabaseError(e);
        return;
    }
    for (int r = 0; r < MainData->rowCount(); ++r) {
        AddHintPage(
            MainData->valueAt(r, MainData->fieldIndex(QStringLiteral("Hint_ID"))).toInt(),
            MainData->valueAt(r, MainData->fieldIndex(QStringLiteral("Hint_Nm"))).toString(),
            MainData->valueAt(r, MainData->fieldIndex(QStringLiteral("Hint_Memo"))).toString());
    }
    if (pageControl->count() > 0)
        pageControl->setCurrentIndex(0);
}

void TSys_TongYongfrm::AddHintPage(int id, const QString& name, const QString& text) {
    auto* memo = new QPlainTextEdit(text);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setFrameShape(QFrame::Box);
    memo->setStyleSheet(QStringLiteral("QPlainTextEdit { border: 1px solid palette(mid); }"));
    memo->setProperty("Hint_ID", id);
    // The page's save stores what is typed here: a changed text is work of the page.
    framework::takeAsLoaded(memo);
    pageControl->addTab(memo, name);
    memos_.insert(id, memo);
}

void TSys_TongYongfrm::dxbtnSaveClick() {
    // The texts are the page's data: storing them needs its 保存 as the rights stand now.
    if (memos_.isEmpty() || !rightGrantedNow(Save))
        return;
    std::vector<NoticeText> texts;
    for (auto it = memos_.cbegin(); it != memos_.cend(); ++it)
        texts.push_back({it.key(), it.value()->toPlainText()});
    try {
        saveNoticeTexts(texts);
    } catch (const db::DbError& e) {
        framework::showDatabaseError(e, saveFailedText());
        return;
    }
    for (QPlainTextEdit* memo : std::as_const(memos_))
        framework::takeAsLoaded(memo);
    ShowInfoMsg(savedText());
}

void TSys_TongYongfrm::dxBarButton1Click() {
    // The pages are read again after the dialog: texts typed and not saved are asked about
    // first (是 saves them, 否 drops them, 取消 stays without opening the dialog).
    if (!settleBeforeLeaving())
        return;
    TSys_HotelHintDlg dialog(this);
    dialog.setPageRights(pageRights());
    dialog.EditQuery = MainData;
    dialog.exec();
    MainData->setReadOnly(true);
    LoadHintPages();
}

} // namespace vadu::admin
