#pragma once

#include "framework/screens/TBaseDialog_frm.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace vadu::admin {

// "号码查询": finds the region of a mobile number, an area code, a postcode or an ID-card
// number in the region dictionaries. Four tabs, each with its inputs and a memo of results;
// only 关闭 is shown.
class TSys_HaoMaChaXfrm : public TBaseDialog_frm {
    Q_OBJECT

public:
    explicit TSys_HaoMaChaXfrm(QWidget* parent = nullptr);

    QTabWidget* rzpgcntrl1;
    QLineEdit* edtMobile;
    QPlainTextEdit* memMobile;
    QLineEdit* edtQuHao;
    QLineEdit* edtQuHaoCity;
    QPlainTextEdit* memQuHao;
    QLineEdit* edtYouBian;
    QLineEdit* edtYouBianName;
    QPlainTextEdit* memYouBian;
    QLineEdit* edtIdNumber;
    QLineEdit* edtIdName;
    QPlainTextEdit* memIdNumber;

    void rzpgcntrl1Change(int index);
    void searchAreaCode();
    void searchPostcode();
    void searchIdNumber();

protected:
    void FormShow() override;

private:
    void mobileChanged(const QString& text);
    // Runs a two-input search: both inputs empty asks for a condition, otherwise fills memo.
    void runSearch(QLineEdit* code, QLineEdit* name, QPlainTextEdit* memo,
                   QStringList (*lookup)(const QString&, const QString&));
};

} // namespace vadu::admin
