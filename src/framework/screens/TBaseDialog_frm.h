#pragma once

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

    // Esc and 取消 (关闭) come here. With typed values not saved (a changed row of a dataset
    // that writes a table) it asks
    // "数据未保存,是否保存?": Yes presses 确定 (保存), whose handler saves and closes or keeps
    // the dialog with the refusal; No drops the values and closes; 取消 stays. Without such
    // values it closes at once; a row left in edit unchanged is cancelled.
    void reject() override;

public slots:
    virtual void btnCancelClick();

protected:
    // Whether the dialog holds typed values that closing would lose.
    virtual bool hasUnsavedWork() const;

private:
    bool closing_ = false;
};

// Places a dialog at the centre of its parent's window (or of the screen without one).
void centreOnParent(QWidget* dialog);

} // namespace vadu
