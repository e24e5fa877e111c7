#pragma once

#include "framework/pages/TBase_WorkFrm.h"

#include <QMap>

class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace vadu::admin {

// "通用信息": free notice texts, one tab per page, read and edited at the front desk. 保存
// stores every tab's text in one pass (asking the page's 保存 right as it stands now); 设置
// maintains the pages themselves.
class TSys_TongYongfrm : public framework::TBase_WorkFrm {
    Q_OBJECT

public:
    explicit TSys_TongYongfrm(QWidget* parent = nullptr);

    QTabWidget* pageControl;
    QPushButton* dxbtnSave;
    QPushButton* dxBarButton1;

    void LoadHintPages();
    void AddHintPage(int id, const QString& name, const QString& text);
    // The memo of a page, nullptr when there is none.
    QPlainTextEdit* memoOf(int id) const { return memos_.value(id); }

    void dxbtnSaveClick();
    // The page's save, for the question about its work on close and exit: 保存 stores the texts.
    void actSaveExecute() override { dxbtnSaveClick(); }
    void dxBarButton1Click();

protected:
    void FormShow() override;

private:
    QMap<int, QPlainTextEdit*> memos_;
};

} // namespace vadu::admin
