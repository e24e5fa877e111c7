#include "framework/MessageBox.h"
#include "framework/PrinterChoice.h"
#include "support/ModalOpened.h"

#include <QPrinter>
#include <QPrinterInfo>
#include <QWidget>
#include <QtTest>

using namespace vadu;

class TstPrinterChoice : public QObject {
    Q_OBJECT

private slots:
    // A desk without a printer is told so before any print dialog opens (Qt's dialog would
    // offer an enabled 打印 that does nothing and says nothing).
    void noPrinterIsSaidBeforeTheDialog() {
        if (!QPrinterInfo::availablePrinterNames().isEmpty())
            QSKIP("this machine has a printer");
        QWidget window;
        window.show();
        ScriptedMessages messages;
        QPrinter printer;
        bool chosen = true;
        const QString opened =
            test::modalOpenedBy([&] { chosen = framework::choosePrinter(&printer, &window); });
        QCOMPARE(opened, QString());
        QVERIFY(!chosen);
        QCOMPARE(messages.texts(), QStringList{"没有可用的打印机,无法打印!"});
    }
};

QTEST_MAIN(TstPrinterChoice)
#include "tst_printer_choice.moc"
