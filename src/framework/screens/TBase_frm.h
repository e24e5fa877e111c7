#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

namespace vadu::framework {
class DataSet;
}

namespace vadu {

// Root of every module screen and dialog. Esc closes the screen; the screen carries its
// business date, shift code, workstation name and the values of the last pick, and offers
// the shared database services (each forwards to the plain function of the same name in
// framework/services, which operations use without a screen).
//
// Pages shown inside the main window's tabs are embedded (Qt::Widget); dialogs are shown
// modally with exec(). Descendants override FormShow() (calling this one first) and
// closeByEscape() where Esc should do something else than cancel the dialog.
class TBase_frm : public QDialog {
    Q_OBJECT

public:
    explicit TBase_frm(QWidget* parent = nullptr);

    // Per-screen context, empty until the first call that sets it.
    QString BusinessDate; // "yyyy-MM-dd"
    QString ShiftCode;
    QString MachineName;
    QVariantList PickValues;

    // Shows the pick list over the rows of `sql` (values bound from `binds`) with only the
    // fields at `indexes` visible, each captioned by the entry of `captions` at its position.
    // True when a row was picked: its values at `indexes` (null as empty text) are then in
    // PickValues; otherwise PickValues holds the indexes.
    bool PickFromSql(const QString& sql, const QStringList& captions, const QList<int>& indexes,
                     const QVariantMap& binds = {});
    // The same over a dataset the caller has open (no captions set; the fields are hidden
    // and shown only when it has rows; the dataset stays open).
    bool PickFromQuery(framework::DataSet& query, const QList<int>& indexes);

    void WriteOperationLog(const QString& moduleName, const QString& actionCode,
                           const QString& memo = QString());
    QString GetNextBillNo(const QString& code);
    // Sets BusinessDate (the server's date, the day before until the business day's start
    // time), ShiftCode and MachineName. With an unusable start time shows the box titled
    // "提示", sets only BusinessDate and answers false.
    bool GetBusinessDate();
    // GetBusinessDate, ending the program when it answers false (the front-desk screens).
    bool GetBusinessDateOrEndProgram();
    QString ReadUserSetIni(const QString& section, const QString& key);
    bool SqlHasRows(const QString& sql, const QVariantMap& binds = {});
    QString GetDefaultPrinter();
    QString GetIniSetValue(const QString& code);
    bool HasFunctionRight(const QString& flag);
    void DelayMs(int ms);

    // The input method per user (Sys_user.SU_IME) is kept but has no effect here: the
    // desktop session chooses the input method.
    void ApplyUserIme() {}

protected:
    // Runs once each time the screen is shown.
    virtual void FormShow() {}
    // Esc: by default closes the dialog with Cancel.
    virtual void closeByEscape();

    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

// The screen (page or dialog) that `widget` lies in, `widget` itself when it is one; nullptr
// for a widget on no screen.
TBase_frm* screenOf(const QWidget* widget);

} // namespace vadu
