#pragma once

#include "framework/refusal/WriteRight.h"
#include "framework/screens/TBase_frm.h"

class QFrame;
class QPushButton;

namespace vadu {

// Base of the OK/Cancel dialogs: a content panel (RzPanel1) for the descendant's controls
// and, at the bottom right, "确定" (btnOK, no behaviour here: each dialog connects its own
// handler, which checks, writes and accepts; a press reaches it only once what was typed is
// taken: framework::takeTypedInput) and "取消" (btnCancel, closes with Cancel). The
// caption bar has no close button; only the buttons or Esc close the dialog.
class TBaseDialog_frm : public TBase_frm {
    Q_OBJECT

public:
    explicit TBaseDialog_frm(QWidget* parent = nullptr);

    QFrame* RzPanel1;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    // Esc, 取消 (关闭) and the frame's close come here. With work not saved (hasUnsavedWork)
    // it asks "数据未保存,是否保存?": Yes runs the dialog's own save (saveUnsavedWork), which
    // closes it or keeps it with the refusal; No drops the values and closes; 取消 stays.
    // Without such work it closes at once; a row left in edit unchanged is cancelled.
    void reject() override;

    // The right the dialog's writes are made under, asked by each operation it runs: the one
    // its opener set (the action or function right that opened it), else the right that opens
    // the page it was opened over, else none.
    framework::WriteRight writeRight() const;
    void setWriteRight(const framework::WriteRight& right) { writeRight_ = right; }

public slots:
    virtual void btnCancelClick();

protected:
    // Whether the dialog holds work that closing would lose: a changed row of a dataset that
    // writes a table, or a typed or refused value in a grid over one.
    virtual bool hasUnsavedWork() const;
    // Yes to "数据未保存,是否保存?": the dialog's own save. By default a press of 确定 (once
    // what was typed is taken), whose handler saves and closes the dialog itself or keeps it
    // with the refusal: false. A dialog that saves another way (a toolbar's 保存, lines written
    // as they are left) runs that save and answers true when nothing is left unsaved: the
    // dialog then closes.
    virtual bool saveUnsavedWork();

private:
    // Closes as a rejected dialog, past the question.
    void closeWithoutAsking();

    bool closing_ = false;
    framework::WriteRight writeRight_;
};

// Places a dialog at the centre of its parent's window (or of the screen without one).
void centreOnParent(QWidget* dialog);

} // namespace vadu
