#pragma once

#include <QWidget>

namespace vadu::shell {

// The picture at the top of the login, lock-screen and approval dialogs: the program's name
// over a blue gradient with a dumbbell, and the dialog's own title.
class LoginBanner : public QWidget {
    Q_OBJECT
public:
    explicit LoginBanner(const QString& title, QWidget* parent = nullptr, int height = 96);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString title_;
    int height_;
};

// Draws a dumbbell of the given width centred at `centre` (shared with the background).
void paintDumbbell(class QPainter& p, const QPointF& centre, double width, const QColor& colour);

} // namespace vadu::shell
