#pragma once

#include "devices/cards/StripeLibrary.h"

#include <QDialog>

class QLineEdit;

namespace vadu::devices {

// The small window that waits for a swipe on a keyboard-wedge stripe reader: the reader
// types the stripe's text and Enter into its box.
class SwipeCardDialog : public QDialog {
    Q_OBJECT
public:
    explicit SwipeCardDialog(QWidget* parent = nullptr);
    QString cardText() const;

private:
    QLineEdit* edit_;
};

// A stripe reader that works as a keyboard: reading waits for the swipe in SwipeCardDialog
// (an empty or cancelled swipe fails); such a reader cannot write.
class KeyboardStripe : public StripeLibrary {
public:
    int Init_com(const QString& settings) override;
    int Wcard(const QString& text, int mode) override;
    int Rcard(CardTextBuffer& buffer, int mode) override;
    void close_com() override;
};

} // namespace vadu::devices
