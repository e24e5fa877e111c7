#pragma once

#include <QPixmap>
#include <QWidget>

namespace vadu::shell {

// The main window's client area behind the tab pages (imgMain): the background picture
// stretched over it, or a plain gradient when there is no picture.
class BackgroundView : public QWidget {
    Q_OBJECT
public:
    explicit BackgroundView(QWidget* parent = nullptr);
    // Loads the picture; a missing or unreadable file is skipped silently (false).
    bool loadPicture(const QString& path);
    bool hasPicture() const { return !picture_.isNull(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap picture_;
};

} // namespace vadu::shell
