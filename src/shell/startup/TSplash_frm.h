#pragma once

#include <QImage>
#include <QWidget>

namespace vadu::shell {

// The splash screen: a borderless 914 x 633 window in the middle of the screen showing one
// picture, stretched to the window. It has no behaviour of its own. It is an ordinary window
// (not kept on top), so the start-up dialogs, owned by it, show in front of it.
class TSplash_frm : public QWidget {
    Q_OBJECT

public:
    explicit TSplash_frm(QWidget* parent = nullptr);

    // Shows the window and paints it at once.
    void showNow();

    // The program's own splash picture.
    static QImage drawPicture(const QSize& size);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
};

} // namespace vadu::shell
