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

public slots:
    virtual void btnCancelClick();
};

// Places a dialog at the centre of its parent's window (or of the screen without one).
void centreOnParent(QWidget* dialog);

} // namespace vadu
