#pragma once

#include <QLabel>

namespace vadu::orderdesk {

// A total that opens its drill-down when clicked.
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

} // namespace vadu::orderdesk
