#pragma once

#include <QString>
#include <functional>

class QFormLayout;
class QLineEdit;
class QWidget;

namespace vadu {

class TBase_frm;

// A query-panel row: a code box, a "..." button that runs `pick` (a pick list on `picker`) and
// a read-only name box. A pick fills code and name from the picker's first two values; typing
// a code clears the name. Returns the code box. A code box given an object name (the name
// report templates read it by) gives the name box that name followed by "M".
QLineEdit* addPickCodeBox(QWidget* owner, QFormLayout* form, const QString& label,
                          TBase_frm* picker, std::function<bool()> pick,
                          const QString& objectName = QString());

} // namespace vadu
