/*
 * Tests the simulated fingerprint device through its signals. An enrolment needs the set number of
 * good presses of one finger and reports each press's quality and image. It ends with one Enroll
 * signal carrying success and the template text. The captured image can be saved as a JPEG and
 * painted, and the engine's init result can be forced.
 */
#include "devices/fingerprint/SimulatedFingerprint.h"

#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace vadu::devices;

class TstFingerprint : public QObject {
    Q_OBJECT

private slots:
    void enrolment() {
        auto owned = std::make_unique<SimulatedFingerprint>();
        SimulatedFingerprint* device = owned.get();
        setFingerprintDevice(std::move(owned));
        // The setter takes ownership, and fingerprintDevice returns the installed object.
        QCOMPARE(&fingerprintDevice(), device);
        QSignalSpy quality(device, &FingerprintDevice::FeatureInfo);
        QSignalSpy images(device, &FingerprintDevice::ImageReceived);
        QSignalSpy enrolled(device, &FingerprintDevice::Enroll);

        QCOMPARE(device->InitEngine(), 0);
        device->CancelEnroll();
        device->setEnrollCount(2);
        device->BeginEnroll();
        device->press(1); // a poor press does not count
        device->press(0);
        QCOMPARE(enrolled.count(), 0);
        device->press(0);
        // All three presses raised quality and image signals, the poor one included, and the first
        // press's quality value is 1.
        QCOMPARE(quality.count(), 3);
        QCOMPARE(quality.at(0).at(0).toInt(), 1);
        QCOMPARE(images.count(), 3);
        QCOMPARE(enrolled.count(), 1);
        QVERIFY(enrolled.at(0).at(0).toBool());
        QVERIFY(!enrolled.at(0).at(1).toString().isEmpty());
        QCOMPARE(device->TemplateText(), enrolled.at(0).at(1).toString());
        QVERIFY(!device->enrolling());

        QTemporaryDir dir;
        const QString file = dir.filePath("C0001One.Jpg");
        QVERIFY(device->SaveJPG(file));
        QVERIFY(!QImage(file).isNull());
        QImage panel(80, 100, QImage::Format_RGB32);
        panel.fill(Qt::white);
        const QImage blank = panel.copy();
        QPainter painter(&panel);
        device->PrintImageAt(painter, panel.rect());
        painter.end();
        // PrintImageAt drew onto the white panel.
        QVERIFY(panel != blank);

        // Two presses of different fingers do not make one fingerprint.
        device->BeginEnroll();
        device->press(0, 1);
        // The second press is a different finger, so the enrolment ends with a failed Enroll
        // signal.
        device->press(0, 2, false);
        QCOMPARE(enrolled.count(), 2);
        QVERIFY(!enrolled.at(1).at(0).toBool());

        device->setInitResult(-1);
        QCOMPARE(device->InitEngine(), -1);
    }
};

QTEST_MAIN(TstFingerprint)
#include "tst_fingerprint.moc"
