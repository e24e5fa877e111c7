#pragma once

#include "frontdesk/billlock/BillLock.h"
#include "shell/ScreenCatalogue.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QVariantMap>
#include <functional>
#include <vector>

namespace vadu::test {

// A bill dialog of the order desk as the tests stand it in: records its inputs and runs a
// probe while it is "open".
class StandInDialog : public QDialog {
public:
    StandInDialog(QWidget* owner, QVariantMap in, std::function<void()> during)
        : QDialog(owner), inputs(std::move(in)), during_(std::move(during)) {}
    int exec() override {
        if (during_)
            during_();
        return QDialog::Accepted;
    }
    QVariantMap inputs;

private:
    std::function<void()> during_;
};

struct Opened {
    QString className;
    QVariantMap inputs;
    bool lockedMeanwhile = false;
};

inline const char* const kBillDialogs[] = {"TSY_SPKDDlg", "TSY_ItemXDDlg", "TSY_ItemJZDlg"};

// Registers stand-ins for the order desk's bill dialogs; each opening is logged with whether
// its bill was locked while it was open, then `during` runs.
inline void registerStandIns(std::vector<Opened>* log, std::function<void()> during = {}) {
    auto& catalogue = shell::ScreenCatalogue::instance();
    for (const char* name : kBillDialogs) {
        const QString cls = QString::fromLatin1(name);
        catalogue.registerBillDialog(cls, [=](QWidget* owner, const QVariantMap& in) {
            auto* d = new StandInDialog(owner, in, [=] {
                const QString bill = in.value("CheckVouCode", in.value("OrderVouCode")).toString();
                log->push_back({cls, in, !bill.isEmpty() && frontdesk::isBillLocked(bill)});
                if (during)
                    during();
            });
            return d;
        });
    }
}

inline void unregisterStandIns() {
    auto& catalogue = shell::ScreenCatalogue::instance();
    for (const char* name : kBillDialogs)
        catalogue.registerBillDialog(QString::fromLatin1(name), {});
}

// Closes the next modal dialog as soon as it is open and reports its class name (empty when
// none opened); for dialogs the screens create themselves. Its timers go with it.
class ModalCloser {
public:
    ModalCloser() {
        QTimer::singleShot(0, &context_, [this] { close(); });
    }
    const QString& closed() const { return closed_; }

private:
    void close() {
        if (QWidget* w = QApplication::activeModalWidget()) {
            closed_ = QString::fromLatin1(w->metaObject()->className());
            w->close();
        } else if (++tries_ < 50) {
            QTimer::singleShot(10, &context_, [this] { close(); });
        }
    }
    QObject context_;
    QString closed_;
    int tries_ = 0;
};

} // namespace vadu::test
