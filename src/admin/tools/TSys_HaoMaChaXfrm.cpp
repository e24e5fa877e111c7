/*
 * Builds the 号码查询 dialog as four tabs, each made by makeTab with a code input, a red hint and a
 * read-only memo; the last three tabs also get a name input and a 查询 button. The mobile tab has no
 * button: its search runs as the user types, once the trimmed text is 7 characters long. The other
 * three tabs share runSearch. It is reached from the button or from Enter in either input, and it
 * hands both texts to the matching lookup function and fills the memo line by line. A database
 * error from any lookup is shown in a message box and leaves the memo empty.
 */
#include "admin/tools/TSys_HaoMaChaXfrm.h"

#include "admin/tools/NumberLookup.h"
#include "db/DbError.h"
#include "framework/MessageBox.h"
#include "framework/refusal/ShowRefusal.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <tuple>
#include <utility>

namespace vadu::admin {

namespace {

// The user cannot edit the results in the memo.
QPlainTextEdit* makeMemo(QWidget* parent) {
    auto* memo = new QPlainTextEdit(parent);
    memo->setReadOnly(true);
    return memo;
}

// Hints are shown in red beside the code input.
QLabel* hint(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("color: #d00000;"));
    return label;
}

// A tab with a code input (and its hint), an optional name input, a 查询 button and a memo.
QWidget* makeTab(const QString& codeLabel, QLineEdit** code, const QString& hintText,
                 const QString& nameLabel, QLineEdit** name, QPushButton** search,
                 QPlainTextEdit** memo) {
    // The page has no parent here; QTabWidget::addTab takes ownership of it.
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    *code = new QLineEdit(page);
    grid->addWidget(new QLabel(codeLabel, page), 0, 0);
    grid->addWidget(*code, 0, 1);
    grid->addWidget(hint(hintText, page), 0, 2);
    // Row 0 holds the code input. With a name input, that input takes row 1 and the memo moves to
    // row 2, so the memo is always in the row after the inputs.
    int row = 1;
    // A null `name` gives a tab with the code input alone: no name input and no button, and
    // `search` is never written, so it may be null.
    if (name) {
        *name = new QLineEdit(page);
        grid->addWidget(new QLabel(nameLabel, page), row, 0);
        grid->addWidget(*name, row, 1);
        *search = new QPushButton(QStringLiteral("查询"), page);
        grid->addWidget(*search, row, 2, Qt::AlignLeft);
        ++row;
    }
    *memo = makeMemo(page);
    // The memo spans all three columns.
    grid->addWidget(*memo, row, 0, 1, 3);
    // Column 2 (hint and button) and the memo row take the spare space, so the inputs keep their
    // natural width and the memo grows with the dialog.
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(row, 1);
    return page;
}

} // namespace

TSys_HaoMaChaXfrm::TSys_HaoMaChaXfrm(QWidget* parent) : TBaseDialog_frm(parent) {
    setObjectName(QStringLiteral("TSys_HaoMaChaXfrm"));
    setWindowTitle(QStringLiteral("号码查询"));
    auto* layout = new QVBoxLayout(RzPanel1);
    rzpgcntrl1 = new QTabWidget(RzPanel1);
    layout->addWidget(rzpgcntrl1);
    // These buttons are needed only for the connections below, so they stay local; makeTab fills
    // them in.
    QPushButton* btnQuHao = nullptr;
    QPushButton* btnYouBian = nullptr;
    QPushButton* btnId = nullptr;
    // The mobile tab passes a null name pointer, so it gets no name input and no button.
    rzpgcntrl1->addTab(makeTab(QStringLiteral("手机号码"), &edtMobile,
                               QStringLiteral("*只需填写号码前七位"), {}, nullptr, nullptr,
                               &memMobile),
                       QStringLiteral("手机号码归属"));
    rzpgcntrl1->addTab(makeTab(QStringLiteral("电话区号"), &edtQuHao,
                               QStringLiteral("*支持模糊匹配"), QStringLiteral("城市"),
                               &edtQuHaoCity, &btnQuHao, &memQuHao),
                       QStringLiteral("电话区号归属"));
    rzpgcntrl1->addTab(makeTab(QStringLiteral("邮政编码"), &edtYouBian,
                               QStringLiteral("*支持模糊匹配"), QStringLiteral("市县"),
                               &edtYouBianName, &btnYouBian, &memYouBian),
                       QStringLiteral("邮政编码归属"));
    rzpgcntrl1->addTab(makeTab(QStringLiteral("身份证号"), &edtIdNumber,
                               QStringLiteral("*只需填写号码前六位"), QStringLiteral("市县"),
                               &edtIdName, &btnId, &memIdNumber),
                       QStringLiteral("身份证号归属"));
    // Up to 11 characters may be typed, but only a trimmed length of exactly 7 starts a search.
    edtMobile->setMaxLength(11);
    // Nothing is saved here, so only the cancel button stays, relabelled 关闭.
    btnOK->hide();
    btnCancel->setText(QStringLiteral("关闭"));
    // Enter in an input searches; it never closes the dialog.
    for (QPushButton* b : findChildren<QPushButton*>()) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    // Every keystroke in the mobile input runs mobileChanged again.
    connect(edtMobile, &QLineEdit::textChanged, this, &TSys_HaoMaChaXfrm::mobileChanged);
    connect(rzpgcntrl1, &QTabWidget::currentChanged, this, &TSys_HaoMaChaXfrm::rzpgcntrl1Change);
    // Each two-input tab wires its button and the Enter key of both its inputs to one search slot.
    // The loop copies the pointers, so it must run after makeTab has set them.
    for (auto [button, edits, slot] : {std::tuple{btnQuHao, std::pair{edtQuHao, edtQuHaoCity},
                                                  &TSys_HaoMaChaXfrm::searchAreaCode},
                                       std::tuple{btnYouBian, std::pair{edtYouBian, edtYouBianName},
                                                  &TSys_HaoMaChaXfrm::searchPostcode},
                                       std::tuple{btnId, std::pair{edtIdNumber, edtIdName},
                                                  &TSys_HaoMaChaXfrm::searchIdNumber}}) {
        connect(button, &QPushButton::clicked, this, slot);
        connect(edits.first, &QLineEdit::returnPressed, this, slot);
        connect(edits.second, &QLineEdit::returnPressed, this, slot);
    }
    resize(560, 420);
}

void TSys_HaoMaChaXfrm::FormShow() {
    TBaseDialog_frm::FormShow();
    // Each showing starts on the mobile tab with the focus in its input.
    rzpgcntrl1->setCurrentIndex(0);
    edtMobile->setFocus();
}

void TSys_HaoMaChaXfrm::rzpgcntrl1Change(int index) {
    // The entries follow tab order. Tab 2 (postcode) focuses its name input; the other tabs focus
    // their code input.
    QLineEdit* const focus[] = {edtMobile, edtQuHao, edtYouBianName, edtIdNumber};
    // This guards against -1, which QTabWidget reports when it has no current tab.
    if (index >= 0 && index < 4)
        focus[index]->setFocus();
}

void TSys_HaoMaChaXfrm::mobileChanged(const QString& text) {
    // The memo is cleared on every change, so text of any other length leaves no old result
    // behind.
    memMobile->clear();
    // For example, "1380013" (7 characters) searches, while "13800138000" (11) shows nothing.
    // Surrounding spaces do not count toward the length.
    if (text.trimmed().size() != 7)
        return;
    try {
        // The result lines are joined with newlines into one text.
        memMobile->setPlainText(lookupMobile(text).join(QLatin1Char('\n')));
    } catch (const db::DbError& e) {
        framework::showDatabaseError(e);
    }
}

void TSys_HaoMaChaXfrm::runSearch(QLineEdit* code, QLineEdit* name, QPlainTextEdit* memo,
                                  QStringList (*lookup)(const QString&, const QString&)) {
    // One input may be blank, but not both. When the condition is refused, the memo keeps its
    // earlier content.
    if (code->text().trimmed().isEmpty() && name->text().trimmed().isEmpty()) {
        ShowInfoMsg(QStringLiteral("请输入查询条件!"));
        return;
    }
    memo->clear();
    try {
        // Both texts go to the lookup untrimmed, exactly as typed.
        const QStringList lines = lookup(code->text(), name->text());
        for (const QString& line : lines) {
            memo->appendPlainText(line);
            // The memo repaints between lines, but user input is not handled until the loop ends.
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
    } catch (const db::DbError& e) {
        framework::showDatabaseError(e);
    }
}

void TSys_HaoMaChaXfrm::searchAreaCode() {
    runSearch(edtQuHao, edtQuHaoCity, memQuHao, &lookupAreaCode);
}

void TSys_HaoMaChaXfrm::searchPostcode() {
    runSearch(edtYouBian, edtYouBianName, memYouBian, &lookupPostcode);
}

void TSys_HaoMaChaXfrm::searchIdNumber() {
    runSearch(edtIdNumber, edtIdName, memIdNumber, &lookupIdNumber);
}

} // namespace vadu::admin
