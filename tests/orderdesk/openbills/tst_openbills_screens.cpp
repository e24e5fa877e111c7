#include "OpenBillsFixture.h"
#include "db/Sql.h"
#include "framework/Clock.h"
#include "framework/MessageBox.h"
#include "framework/PubDM.h"
#include "framework/dataset/DataGrid.h"
#include "frontdesk/billlock/BillLock.h"
#include "frontdesk/pages/VisitQueryPanel.h"
#include "orderdesk/OrderdeskScreens.h"
#include "orderdesk/openbills/ShopSaleBill.h"
#include "orderdesk/openbills/TSY_SPKDDlg.h"
#include "orderdesk/openbills/TSY_XDJZ.h"
#include "shell/ScreenCatalogue.h"
#include "shell/mainwindow/ShopSale.h"
#include "support/PageFixtures.h"
#include "support/Screenshots.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QBuffer>
#include <QDateEdit>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

using namespace vadu;
using namespace vadu::orderdesk;

namespace {

// An order-desk dialog as the tests stand it in: records its inputs and whether its bill
// was locked while it was open.
class StandInDialog : public QDialog {
public:
    StandInDialog(QWidget* owner, QVariantMap in, std::function<void()> during)
        : QDialog(owner), during_(std::move(during)) {
        Q_UNUSED(in);
    }
    int exec() override {
        if (during_)
            during_();
        return QDialog::Accepted;
    }

private:
    std::function<void()> during_;
};

struct Opened {
    QString className;
    QVariantMap inputs;
    bool lockedMeanwhile = false;
};

const char* const kDialogs[] = {"TSY_SPKDDlg", "TSY_ItemXDDlg", "TSY_ItemJZDlg"};

void registerStandIns(std::vector<Opened>* log) {
    auto& catalogue = shell::ScreenCatalogue::instance();
    for (const char* name : kDialogs) {
        const QString cls = QString::fromLatin1(name);
        catalogue.registerBillDialog(cls, [=](QWidget* owner, const QVariantMap& in) {
            return new StandInDialog(owner, in, [=] {
                const QString bill = in.value("CheckVouCode", in.value("OrderVouCode")).toString();
                log->push_back({cls, in, !bill.isEmpty() && frontdesk::isBillLocked(bill)});
            });
        });
    }
}

void unregisterStandIns() {
    for (const char* name : kDialogs)
        shell::ScreenCatalogue::instance().registerBillDialog(QString::fromLatin1(name), {});
}

using test::shoot;

QStringList treeChildren(const QTreeWidget* tree, int top) {
    QStringList out;
    const QTreeWidgetItem* root = tree->topLevelItem(top);
    for (int i = 0; root && i < root->childCount(); ++i)
        out << root->child(i)->text(0);
    return out;
}

QStringList listCodes(const TSY_SPKDDlg& dlg) {
    QStringList out;
    for (const OpeningRow& r : dlg.listRows())
        out << r.ShouPaiCode;
    return out;
}

QStringList listedBills(const TSY_XDJZ& page) {
    QStringList out;
    for (int r = 0; r < page.MainData->rowCount(); ++r)
        out << page.MainData->valueAt(r, page.MainData->fieldIndex("vouCode")).toString();
    return out;
}

void selectTreeNode(QTreeWidget* tree, const QString& code) {
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        for (int j = 0; j < tree->topLevelItem(i)->childCount(); ++j)
            if (tree->topLevelItem(i)->child(j)->text(0) == code)
                tree->setCurrentItem(tree->topLevelItem(i)->child(j));
}

void typeAndEnter(QLineEdit* box, const QString& text) {
    box->setText(text);
    emit box->returnPressed();
}

// The ordering dialog in shop-sale mode as the tests stand it in: it writes its sale when it
// is shown and leaves the sale's number in its property OrderVouCode; `order` then puts a line
// on it.
class ShopSaleStandIn : public QDialog {
public:
    ShopSaleStandIn(QWidget* owner, QVariantMap in, std::function<void(const QString&)> order)
        : QDialog(owner), inputs(std::move(in)), order_(std::move(order)) {}
    int exec() override {
        const frontdesk::DeskOutcome sale = CreateShopSale({"PC1", "01", "admin"});
        setProperty("OrderVouCode", sale.vouCode);
        if (order_)
            order_(sale.vouCode);
        return QDialog::Rejected;
    }
    QVariantMap inputs;

private:
    std::function<void(const QString&)> order_;
};

// A role without the ordering right and its user.
void addClerkWithoutOrderingRight() {
    db::execute("INSERT INTO Sys_Roles (SR_ID, SR_NM, isItemXiaDan, isCheckOut) "
                "VALUES ('11', '实习', 'n', 'y')");
    db::execute("INSERT INTO Sys_user (SU_ID, SU_NM, SR_ID, SU_ST, SU_PS) "
                "VALUES ('u3', '丙', '11', 'n', '')");
}

class TstOpenBillsScreens : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TestDatabase> fixture_;
    std::unique_ptr<TPubDM> dm_;
    std::unique_ptr<test::FixedRights> rights_;
    std::unique_ptr<FixedClock> clock_;
    std::unique_ptr<ScriptedMessages> boxes_;
    std::vector<Opened> opened_;

private slots:
    void init() {
        fixture_ = std::make_unique<test::TestDatabase>();
        dm_ = std::make_unique<TPubDM>();
        QVERIFY(dm_->openLogin("admin"));
        rights_ = std::make_unique<test::FixedRights>();
        clock_ = std::make_unique<FixedClock>(QDateTime(QDate(2026, 12, 12), QTime(10, 0)));
        boxes_ = std::make_unique<ScriptedMessages>(true);
        opened_.clear();
        registerStandIns(&opened_);
    }
    void cleanup() {
        unregisterStandIns();
        boxes_.reset();
        clock_.reset();
        rights_.reset();
        dm_.reset();
        fixture_.reset();
    }

    // The tree holds the free wristbands of each type (an unset status counts as free), never
    // the main one, the used or the stopped; a wristband is in the tree or in the list.
    void openingTreeAndList() {
        test::seedBoards(4, 3);
        test::seedMore();
        db::execute("UPDATE Bas_ShouPai SET Status = NULL WHERE ShouPaiCode = 'S002'");
        db::execute("UPDATE Bas_ShouPai SET Status = 'ZY' WHERE ShouPaiCode = 'S003'");
        db::execute("UPDATE Bas_ShouPai SET isStop = 'y' WHERE ShouPaiCode = 'S004'");
        TSY_SPKDDlg dlg;
        dlg.MainShouPaiCode = "S001";
        dlg.show();
        QCOMPARE(dlg.windowTitle(), QString("手牌开单 - 主手牌号：S001"));
        QCOMPARE(dlg.tvFree->topLevelItemCount(), 2);
        QCOMPARE(dlg.tvFree->topLevelItem(0)->text(0), QString("男宾手牌"));
        QCOMPARE(treeChildren(dlg.tvFree, 0), QStringList{"S002"});
        QCOMPARE(treeChildren(dlg.tvFree, 1), QStringList{"W001"});
        QCOMPARE(listCodes(dlg), QStringList{"S001"});
        QCOMPARE(dlg.mtTab->item(0, 1)->text(), QString("男宾手牌"));
        QCOMPARE(dlg.lblRows->text(), QString("行数：1"));

        // Typed codes: refusals keep the list; a free one of the tree moves into the list.
        const struct {
            const char* typed;
            const char* box;
        } refused[] = {{"", "请输入手牌号!"},
                       {"X1", "手牌号[X1]不存在,请查证!"},
                       {"S004", "手牌号[S004]已停用,请查证!"},
                       {"S003", "手牌号[S003]已使用,请查证!"}};
        for (const auto& r : refused) {
            typeAndEnter(dlg.edtSPH, r.typed);
            QCOMPARE(boxes_->lastText(), QString::fromUtf8(r.box));
        }
        QCOMPARE(listCodes(dlg), QStringList{"S001"});
        // Typed by keys, a wristband the list of free ones does not offer is refused with its
        // reason when the box is left by Tab or Enter, and kept there with the focus.
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        for (const Qt::Key leave : {Qt::Key_Tab, Qt::Key_Return}) {
            for (const auto& [typed, reason] : {std::pair{"X1", "手牌号[X1]不存在,请查证!"},
                                                {"S003", "手牌号[S003]已使用,请查证!"}}) {
                boxes_->clear();
                dlg.edtSPH->setFocus();
                dlg.edtSPH->selectAll();
                QTest::keyClicks(dlg.edtSPH, QString::fromLatin1(typed));
                QTest::keyClick(dlg.edtSPH, leave);
                QCOMPARE(boxes_->texts(), QStringList{QString::fromUtf8(reason)});
                QCOMPARE(dlg.edtSPH->text(), QString::fromLatin1(typed));
                QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(dlg.edtSPH));
            }
        }
        QCOMPARE(listCodes(dlg), QStringList{"S001"});
        typeAndEnter(dlg.edtSPH, "W001");
        QCOMPARE(listCodes(dlg), (QStringList{"S001", "W001"}));
        QCOMPARE(dlg.mtTab->item(1, 1)->text(), QString("女宾手牌"));
        QVERIFY(treeChildren(dlg.tvFree, 1).isEmpty());
        // Freed after the tree was filled: not in the tree, so nothing is added.
        db::execute("UPDATE Bas_ShouPai SET Status = 'KX' WHERE ShouPaiCode = 'S003'");
        boxes_->clear();
        typeAndEnter(dlg.edtSPH, "S003");
        QVERIFY(boxes_->shown().empty());
        QCOMPARE(listCodes(dlg), (QStringList{"S001", "W001"}));
        // The add button takes the selected wristband node.
        selectTreeNode(dlg.tvFree, "S002");
        dlg.btnAddClick();
        QCOMPARE(listCodes(dlg), (QStringList{"S001", "W001", "S002"}));
        QCOMPARE(dlg.lblRows->text(), QString("行数：3"));
        // The main row stays; another returns to its type's node.
        dlg.mtTab->setCurrentCell(0, 0);
        dlg.btnDelClick();
        dlg.mtTab->setCurrentCell(1, 0);
        dlg.btnDelClick();
        QCOMPARE(listCodes(dlg), (QStringList{"S001", "S002"}));
        QCOMPARE(treeChildren(dlg.tvFree, 1), QStringList{"W001"});
        // The wristband without a status, free in the tree, is free when typed as well.
        dlg.mtTab->setCurrentCell(1, 0);
        dlg.btnDelClick();
        QCOMPARE(treeChildren(dlg.tvFree, 0), QStringList{"S002"});
        boxes_->clear();
        typeAndEnter(dlg.edtSPH, "S002");
        QVERIFY2(boxes_->shown().empty(), qPrintable(boxes_->texts().join('|')));
        QCOMPARE(listCodes(dlg), (QStringList{"S001", "S002"}));
        QVERIFY(treeChildren(dlg.tvFree, 0).isEmpty());

        dlg.btnOKClick();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(dlg.openedBills().size(), 2);
        QVERIFY(!dlg.openedGroup().isEmpty());
        QCOMPARE(test::wristbandStatus("S002"), QString("ZY"));
    }

    // The member lookup: refused cards detach, a changed card box blocks the opening, a
    // number never looked up is ignored, an accepted member reaches the bill.
    void openingMember() {
        test::seedBoards(3, 3);
        test::addCard("M1", 50);
        test::addCard("M2", 80);
        test::addCard("M3", 0, "n", 0, "2");
        test::setCardEnd("M1", QDate(2020, 1, 1));
        test::addCard("M4", 10);
        // A card without an end date is refused as expired: M2 and M4 are valid for years.
        db::execute("UPDATE HY_Member SET CardEndDate = :d WHERE CardCode IN ('M2', 'M4')",
                    {{"d", db::toDbDate(QDate(2030, 12, 31))}});
        QImage face(24, 30, QImage::Format_RGB32);
        face.fill(Qt::darkCyan);
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(face.save(&buffer, "JPEG"));
        db::execute("INSERT INTO HY_Photo (CardCode, Photo1) VALUES ('M4', :p)", {{"p", jpeg}});
        {
            TSY_SPKDDlg dlg;
            dlg.MainShouPaiCode = "S001";
            dlg.show();
            const struct {
                const char* card;
                const char* box;
            } refused[] = {{"NO", "无效的会员卡号,请重新输入!"},
                           {"M1", "会员卡号[M1]已过有效期[2020-01-01]!"},
                           {"M3", "会员卡号[M3]已禁用,暂不能使用!"}};
            for (const auto& r : refused) {
                typeAndEnter(dlg.edtCardCode, r.card);
                QCOMPARE(boxes_->lastText(), QString::fromUtf8(r.box));
                QVERIFY(!dlg.member());
                QVERIFY(dlg.edtMemberName->text().isEmpty());
            }
            // The photo: shown for a member who has one, gone for the next who has none.
            typeAndEnter(dlg.edtCardCode, "M4");
            QVERIFY(!dlg.imgMember->pixmap().isNull());
            typeAndEnter(dlg.edtCardCode, "XM2"); // the chip number
            QVERIFY(dlg.imgMember->pixmap().isNull());
            QVERIFY(dlg.member());
            QCOMPARE(dlg.edtCardCode->text(), QString("M2"));
            QCOMPARE(dlg.edtMemberName->text(), QString("会员M2"));
            QCOMPARE(dlg.edtCardYuE->text(), QString("80.00"));
            dlg.edtCardCode->setText("M9");
            dlg.btnOKClick();
            QCOMPARE(boxes_->lastText(), QString("会员卡号[M2]已更改为[M9],请查证!"));
            QCOMPARE(test::countOf("SY_OpenOrder"), 0);
            dlg.edtCardCode->setText("M2");
            dlg.btnOKClick();
            QCOMPARE(dlg.result(), int(QDialog::Accepted));
            QCOMPARE(test::billField(dlg.openedBills().first(), "CardCode"), QString("M2"));
        }
        // A card number typed without Enter and the bills opened by F4: the number is looked
        // up as Enter would; a refused one opens nothing and keeps the dialog open.
        const struct {
            const char* typed;
            const char* refusal; // empty: opened on the card
            const char* card;
            const char* wristband;
        } typedOnly[] = {{"NO", "无效的会员卡号,请重新输入!", "", "S002"},
                         {"M1", "会员卡号[M1]已过有效期[2020-01-01]!", "", "S002"},
                         {"XM4", "", "M4", "S002"},
                         {"M2", "", "M2", "S003"}};
        for (const auto& t : typedOnly) {
            const int before = test::countOf("SY_OpenOrder");
            boxes_->clear();
            TSY_SPKDDlg dlg;
            dlg.MainShouPaiCode = QString::fromLatin1(t.wristband);
            dlg.show();
            QVERIFY(QTest::qWaitForWindowActive(&dlg));
            dlg.edtCardCode->setFocus();
            QTest::keyClicks(dlg.edtCardCode, QString::fromLatin1(t.typed));
            QTest::keyClick(dlg.edtCardCode, Qt::Key_F4);
            if (*t.refusal) {
                QCOMPARE(boxes_->lastText(), QString::fromUtf8(t.refusal));
                QCOMPARE(dlg.result(), int(QDialog::Rejected));
                QVERIFY(dlg.isVisible());
                QCOMPARE(test::countOf("SY_OpenOrder"), before);
                continue;
            }
            QCOMPARE(dlg.result(), int(QDialog::Accepted));
            QCOMPARE(test::billField(dlg.openedBills().first(), "CardCode"),
                     QString::fromLatin1(t.card));
        }
    }

    // A locker taken since it was picked stops both openings before anything is written.
    void openingLockerTaken() {
        test::seedBoards(3, 3);
        db::execute("UPDATE Bas_ChuWuGui SET Status = 'LZ' WHERE ChuWuGuiCode = 'G002'");
        TSY_SPKDDlg dlg;
        dlg.MainShouPaiCode = "S001";
        dlg.show();
        dlg.mtTab->item(0, TSY_SPKDDlg::colChuWuGuiCode)->setText("G002");
        dlg.btnOKClick();
        QCOMPARE(boxes_->lastText(), QString("储物柜[G002]已占用,请查证!"));
        dlg.btnXDClick();
        QCOMPARE(boxes_->lastText(), QString("储物柜[G002]已占用,请查证!"));
        QCOMPARE(test::countOf("SY_OpenOrder"), 0);
        QVERIFY(opened_.empty());
        dlg.mtTab->item(0, TSY_SPKDDlg::colChuWuGuiCode)->setText("G003");
        QTest::keyClick(&dlg, Qt::Key_F4);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(test::lockerStatus("G003"), QString("LZ"));
    }

    // A locker typed into the list's locker cell is a pick from the free lockers when the
    // cell is left: its name is shown; an unknown code, a stopped locker and a code in the
    // wrong case are refused with their reasons, kept in the cell, and 开牌 refuses them
    // again without opening anything.
    void typedLockerCellIsAPick_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal"); // empty: taken
        QTest::newRow("free") << "G003"
                              << "";
        QTest::newRow("trimmed") << " G003 "
                                 << "";
        QTest::newRow("unknown") << "ZZ9"
                                 << "[ZZ9]不存在,请查证!";
        QTest::newRow("stopped") << "G002"
                                 << "储物柜[G002]已停用,请查证!";
        QTest::newRow("wrong case") << "g003"
                                    << "[g003]不存在,请查证!";
    }
    void typedLockerCellIsAPick() {
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        test::seedBoards(3, 3);
        db::execute("UPDATE Bas_ChuWuGui SET isStop = 'y' WHERE ChuWuGuiCode = 'G002'");
        TSY_SPKDDlg dlg;
        dlg.MainShouPaiCode = "S001";
        dlg.show();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        boxes_->clear();
        const QModelIndex cell = dlg.mtTab->model()->index(0, TSY_SPKDDlg::colChuWuGuiCode);
        dlg.mtTab->setFocus();
        dlg.mtTab->setCurrentIndex(cell);
        dlg.mtTab->edit(cell);
        auto* editor = qobject_cast<QLineEdit*>(dlg.mtTab->indexWidget(cell));
        QVERIFY(editor);
        editor->setFocus();
        QTest::keyClicks(editor, typed);
        QTest::keyClick(editor, Qt::Key_Tab);
        QCoreApplication::processEvents();
        const QString code = dlg.mtTab->item(0, TSY_SPKDDlg::colChuWuGuiCode)->text();
        const QString name = dlg.mtTab->item(0, TSY_SPKDDlg::colChuWuGuiName)->text();
        if (refusal.isEmpty()) {
            QVERIFY2(boxes_->shown().empty(), qPrintable(boxes_->lastText()));
            QCOMPARE(code, QStringLiteral("G003"));
            QCOMPARE(name, QStringLiteral("3号柜"));
            dlg.btnOKClick();
            QCOMPARE(dlg.result(), int(QDialog::Accepted));
            QCOMPARE(test::lockerStatus("G003"), QString("LZ"));
            return;
        }
        QCOMPARE(boxes_->texts(), QStringList{refusal});
        QCOMPARE(code, typed);
        QCOMPARE(name, QString());
        auto* again = qobject_cast<QLineEdit*>(dlg.mtTab->indexWidget(cell));
        QVERIFY2(again && again->text() == typed, "the cell is opened again with the typed code");
        dlg.btnOKClick();
        QCOMPARE(boxes_->lastText(), refusal);
        QCOMPARE(test::countOf("SY_OpenOrder"), 0);
        QVERIFY(dlg.isVisible());
    }

    // A database failure during the opening (here a remark too long for its column) rolls
    // everything back; the dialog stays open with its list.
    void openingFailureKeepsTheList() {
        test::seedBoards(3, 3);
        TSY_SPKDDlg dlg;
        dlg.MainShouPaiCode = "S001";
        dlg.show();
        typeAndEnter(dlg.edtSPH, "S002");
        dlg.mtTab->item(1, TSY_SPKDDlg::colChuWuGuiCode)->setText("G001");
        dlg.mm1->setPlainText(QString(2001, QChar(u'备')));
        dlg.btnOKClick();
        // The dialog's failure text, then the database's reason.
        QVERIFY2(boxes_->lastText().startsWith("开单失败!\n"), qPrintable(boxes_->lastText()));
        QVERIFY(dlg.isVisible());
        QCOMPARE(listCodes(dlg), (QStringList{"S001", "S002"}));
        QCOMPARE(test::countOf("SY_OpenOrder"), 0);
        QCOMPARE(test::countOf("SY_ChuWu"), 0);
        QCOMPARE(test::countOf("Bas_ShouPai", "Status = 'ZY'"), 0);
        QCOMPARE(test::lockerStatus("G001"), QString("KX"));
    }

    // "下单(F3)": the bills open, the last one is held while the ordering dialog is open and
    // released after it; without the right nothing is opened.
    void openingAndOrdering() {
        test::seedBoards(3, 3);
        TSY_SPKDDlg dlg;
        dlg.MainShouPaiCode = "S001";
        dlg.show();
        QVERIFY(dlg.btnXD->isEnabled());
        dlg.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        dlg.mtTab->setFocus();
        dlg.mtTab->setCurrentCell(0, TSY_SPKDDlg::colChuWuGuiCode);
        QTest::keyClick(dlg.mtTab, Qt::Key_F2);
        QVERIFY(dlg.edtSPH->hasFocus());
        typeAndEnter(dlg.edtSPH, "S003");
        QTest::keyClick(&dlg, Qt::Key_F3);
        QCOMPARE(opened_.size(), size_t(1));
        const Opened& o = opened_.front();
        QCOMPARE(o.className, QString("TSY_ItemXDDlg"));
        QCOMPARE(o.inputs.value("OrderVouCode").toString(), dlg.openedBills().last());
        QCOMPARE(o.inputs.value("OrderMergevouCode").toString(), dlg.openedGroup());
        QVERIFY(!dlg.openedGroup().isEmpty());
        QVERIFY(o.lockedMeanwhile);
        QCOMPARE(test::billField(dlg.openedBills().last(), "isLock"), QString("n"));
        QCOMPARE(dlg.result(), int(QDialog::Accepted));

        addClerkWithoutOrderingRight();
        QVERIFY(dm_->openLogin("u3"));
        TSY_SPKDDlg clerk;
        clerk.MainShouPaiCode = "S002";
        clerk.show();
        clerk.btnXDClick();
        QCOMPARE(boxes_->lastText(), QString("没有此功能的操作权限!"));
        QCOMPARE(test::countOf("SY_OpenOrder"), 2);
        QCOMPARE(test::wristbandStatus("S002"), QString("KX"));
        QCOMPARE(opened_.size(), size_t(1));
    }

    void openingScreenshot() {
        test::seedBoards(12, 6);
        test::seedMore();
        test::addCard("M2", 80);
        TSY_SPKDDlg dlg;
        dlg.MainShouPaiCode = "S001";
        dlg.show();
        typeAndEnter(dlg.edtSPH, "S005");
        typeAndEnter(dlg.edtSPH, "W001");
        dlg.mtTab->item(1, TSY_SPKDDlg::colChuWuGuiCode)->setText("G002");
        dlg.mtTab->item(1, TSY_SPKDDlg::colChuWuGuiName)->setText("2号柜");
        typeAndEnter(dlg.edtCardCode, "M2");
        dlg.mm1->setPlainText("两位客人同行");
        shoot(&dlg, "TSY_SPKDDlg");
    }

    // The list shows open bills only, merge-group bills shaded, and the selected bill's lines.
    void deskList() {
        test::seedBoards(5, 2);
        test::addCard("M1", 10);
        test::addBill("KD1", "S001", "M1", "G001");
        test::addBill("KD2", "S002");
        test::addBill("KD3", "S003");
        test::addBill("KD4", "S004");
        db::execute("UPDATE SY_OpenOrder SET MergevouCode = 'BD1' WHERE vouCode IN ('KD1', "
                    "'KD2')");
        db::execute("UPDATE SY_OpenOrder SET isLock = 'y' WHERE vouCode = 'KD3'");
        db::execute("UPDATE SY_OpenOrder SET isCheckOut = 'y' WHERE vouCode = 'KD4'");
        db::execute("INSERT INTO SY_OrderDetail (kvouCode, vouCode, ItemCode, number, price) "
                    "VALUES ('XD1', 'KD1', '001', 2, 15), ('XD2', 'KD2', '001', 1, 30)");
        TSY_XDJZ page;
        page.resize(1100, 650);
        page.show();
        QCoreApplication::processEvents();
        QCOMPARE(listedBills(page), (QStringList{"KD1", "KD2", "KD3"}));
        QCOMPARE(page.footer->text(), QString("行数：3"));
        QVERIFY(page.actShenHe->isVisible());
        QVERIFY(!page.actInset->isVisible());
        QCOMPARE(page.actShenHe->text(), QString("下单"));
        QCOMPARE(page.actFanShen->text(), QString("结账"));
        QCOMPARE(page.qryOrderDetail->rowCount(), 1);
        QCOMPARE(page.qryOrderDetail->text("kvouCode"), QString("XD1"));
        // KD2 (a merge group's) is shaded, KD3 (single) is not.
        QTableView* grid = page.DataGridDBTableView2;
        const QImage shot = grid->viewport()->grab().toImage();
        const auto pixel = [&](int row) {
            const QRect r = grid->visualRect(grid->model()->index(row, 2));
            return shot.pixelColor(r.left() + 2, r.center().y());
        };
        QCOMPARE(pixel(1), QColor(244, 244, 255));
        QVERIFY(pixel(2) != QColor(244, 244, 255));
        test::moveTo(page.MainData, "vouCode", "KD2");
        QCOMPARE(page.qryOrderDetail->text("kvouCode"), QString("XD2"));
        shoot(&page, "TSY_XDJZ");

        // The query panel's filters narrow the list; F5 refreshes with them.
        page.queryPanel->edtShouPai->setText("S003");
        page.actOKExecute();
        QCOMPARE(listedBills(page), QStringList{"KD3"});
        QVERIFY(page.qryOrderDetail->isEmpty());
        page.queryPanel->edtShouPai->clear();
        db::execute("UPDATE SY_OpenOrder SET isCancel = 'y' WHERE vouCode = 'KD1'");
        QTest::keyClick(page.edtCardNo, Qt::Key_F5);
        QCOMPARE(listedBills(page), (QStringList{"KD2", "KD3"}));
        page.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&page));
        page.DataGridDBTableView2->setFocus();
        QTest::keyClick(page.DataGridDBTableView2, Qt::Key_F2);
        QVERIFY(page.edtCardNo->hasFocus());
    }

    // A refused 日期 of the query panel stops 刷新 and F5 after 取消 closed the panel: the
    // refusal is told with the panel shown, and the list is not read with the date before.
    void refreshMeetsARefusedDate() {
        test::seedBoards(2, 0);
        test::addBill("KD1", "S001");
        test::addBill("KD2", "S002");
        db::execute("UPDATE SY_OpenOrder SET vouDate = :d",
                    {{"d", db::toDbDate(QDate(2026, 12, 10))}});
        TSY_XDJZ page;
        page.resize(1100, 650);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        page.queryPanel->dateFrom->setDate(QDate(2026, 12, 1));
        page.queryPanel->dateFrom->setTicked(true);
        page.Refresh();
        QCOMPARE(listedBills(page), (QStringList{"KD1", "KD2"}));
        page.actQuery->trigger();
        framework::EntryDateEdit* box = page.queryPanel->dateFrom->dateEdit();
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, "20230230");
        QTest::mouseClick(page.btnCanCel, Qt::LeftButton);
        db::execute("UPDATE SY_OpenOrder SET isCancel = 'y' WHERE vouCode = 'KD1'");
        const QString refusal = QStringLiteral("[20230230]不是有效的日期,请重新输入!");
        for (const QString& how : {QStringLiteral("F5"), QStringLiteral("刷新")}) {
            QTest::mouseClick(page.btnCanCel, Qt::LeftButton);
            boxes_->clear();
            if (how == QLatin1String("F5"))
                QTest::keyClick(page.edtCardNo, Qt::Key_F5);
            else
                QTest::mouseClick(page.btnRefresh, Qt::LeftButton);
            QCOMPARE(boxes_->texts(), QStringList{refusal});
            QVERIFY(!page.pnlGongYChaX->isHidden());
            QCOMPARE(listedBills(page), (QStringList{"KD1", "KD2"}));
        }
    }

    // The bill lock from the list: held around the dialog, a locked bill refused without a
    // refresh, a closed one refused with one, locks set and cleared by hand.
    void deskLockCases() {
        test::seedBoards(4, 0);
        test::addBill("KD1", "S001");
        test::addBill("KD2", "S002");
        test::addBill("KD3", "S003");
        db::execute("UPDATE SY_OpenOrder SET MergevouCode = 'BD1' WHERE vouCode = 'KD1'");
        db::execute("UPDATE SY_OpenOrder SET isLock = 'y' WHERE vouCode = 'KD3'");
        TSY_XDJZ page;
        page.show();
        QVERIFY(page.actShenHe->isEnabled());
        QVERIFY(page.actFanShen->isEnabled());

        test::moveTo(page.MainData, "vouCode", "KD1");
        page.actShenHeExecute();
        QCOMPARE(opened_.size(), size_t(1));
        QCOMPARE(opened_[0].className, QString("TSY_ItemXDDlg"));
        QCOMPARE(opened_[0].inputs.value("OrderVouCode").toString(), QString("KD1"));
        QCOMPARE(opened_[0].inputs.value("OrderMergevouCode").toString(), QString("BD1"));
        QVERIFY(opened_[0].lockedMeanwhile);
        QCOMPARE(test::billField("KD1", "isLock"), QString("n"));

        test::moveTo(page.MainData, "vouCode", "KD3");
        page.actFanShenExecute();
        QCOMPARE(boxes_->lastText(), vadu::billLockedText());
        QCOMPARE(opened_.size(), size_t(1));

        // Checked out elsewhere after the last refresh: refused, and the list refreshed.
        test::moveTo(page.MainData, "vouCode", "KD2");
        db::execute("UPDATE SY_OpenOrder SET isCheckOut = 'y' WHERE vouCode = 'KD2'");
        page.actFanShenExecute();
        QCOMPARE(boxes_->lastText(), vadu::billClosedText());
        QCOMPARE(opened_.size(), size_t(1));
        QCOMPARE(listedBills(page), (QStringList{"KD1", "KD3"}));

        // By hand: a lock left behind is cleared, and a bill locked.
        test::moveTo(page.MainData, "vouCode", "KD3");
        page.dxbrbtn5Click();
        QCOMPARE(test::billField("KD3", "isLock"), QString("n"));
        test::moveTo(page.MainData, "vouCode", "KD1");
        page.dxbrbtn4Click();
        QCOMPARE(test::billField("KD1", "isLock"), QString("y"));
        QCOMPARE(page.MainData->valueAt(0, page.MainData->fieldIndex("isLock")).toString(),
                 QString("y"));

        // With an empty list every action only refreshes.
        db::execute("UPDATE SY_OpenOrder SET isCancel = 'y'");
        page.Refresh();
        QVERIFY(page.MainData->isEmpty());
        boxes_->clear();
        page.actShenHeExecute();
        page.actFanShenExecute();
        page.dxbrbtn4Click();
        page.dxbrbtn5Click();
        QVERIFY(boxes_->shown().empty());
        QCOMPARE(opened_.size(), size_t(1));
        QCOMPARE(test::billField("KD1", "isLock"), QString("y"));
    }

    // "会员信息" shows the member of the selected bill; a bill without a card shows nothing.
    void deskMemberInfo() {
        test::seedBoards(2, 0);
        test::addCard("M1", 10);
        test::addBill("KD1", "S001", "M1");
        test::addBill("KD2", "S002");
        TSY_XDJZ page;
        page.show();
        QString shown;
        const auto closeShown = [&] {
            QTimer::singleShot(0, [&] {
                if (QWidget* w = QApplication::activeModalWidget()) {
                    shown = QString::fromLatin1(w->metaObject()->className()) + ":" +
                            w->property("CardCode").toString();
                    w->close();
                }
            });
        };
        test::moveTo(page.MainData, "vouCode", "KD2");
        closeShown();
        page.dxbrbtn3Click();
        QCoreApplication::processEvents();
        QVERIFY(shown.isEmpty());
        test::moveTo(page.MainData, "vouCode", "KD1");
        closeShown();
        page.dxbrbtn3Click();
        QCOMPARE(shown, QString("vadu::members::THY_MemDetailDlg:M1"));
    }

    // The card box: Enter checks out, '+' orders or opens a new wristband bill, keypad
    // operator keys never stay in the box.
    void deskCardBox() {
        test::seedBoards(4, 0);
        test::addCard("M1", 10);
        test::addBill("KD1", "S001", "M1");
        test::addBill("KD2", "S002");
        db::execute("UPDATE SY_OpenOrder SET isLock = 'y' WHERE vouCode = 'KD2'");
        TSY_XDJZ page;
        page.show();
        QLineEdit* box = page.edtCardNo;

        typeAndEnter(box, "");
        QCOMPARE(boxes_->lastText(), QString("请输入会员卡号或手牌号!"));
        boxes_->clear();
        typeAndEnter(box, "NOBILL");
        QVERIFY(boxes_->shown().empty());
        QVERIFY(opened_.empty());
        typeAndEnter(box, "M1");
        QCOMPARE(opened_.size(), size_t(1));
        QCOMPARE(opened_[0].className, QString("TSY_ItemJZDlg"));
        QCOMPARE(opened_[0].inputs.value("CheckVouCode").toString(), QString("KD1"));
        QVERIFY(opened_[0].lockedMeanwhile);
        typeAndEnter(box, "S002");
        QCOMPARE(boxes_->lastText(), vadu::billLockedText());
        QCOMPARE(opened_.size(), size_t(1));

        const auto plus = [&](const QString& text) {
            box->setText(text);
            QTest::keyClick(box, Qt::Key_Plus);
            QCOMPARE(box->text(), text); // the '+' never stays
        };
        plus("C1"); // a chip number is not a wristband code
        QCOMPARE(boxes_->lastText(), QString("手牌号[C1]不存在!"));
        plus("S001");
        QCOMPARE(opened_.back().className, QString("TSY_ItemXDDlg"));
        QCOMPARE(opened_.back().inputs.value("OrderVouCode").toString(), QString("KD1"));
        plus("S003");
        QCOMPARE(opened_.back().className, QString("TSY_SPKDDlg"));
        QCOMPARE(opened_.back().inputs.value("MainShouPaiCode").toString(), QString("S003"));
        QCOMPARE(opened_.size(), size_t(3));
        plus("M1");
        QCOMPARE(boxes_->lastText(), QString("手牌号[M1]不存在!"));
        plus("12");
        QCOMPARE(boxes_->lastText(), QString("手牌号[12]不存在!"));
        plus("");
        QCOMPARE(boxes_->lastText(), QString("请输入手牌号!"));
        QCOMPARE(opened_.size(), size_t(3));

        for (const char* op : {"-", "/", "*", "+"}) {
            box->setText(QString("88") + op);
            QCOMPARE(box->text(), QString("88"));
        }
    }

    // The shop-sale entry: the ordering dialog in mode "CS" makes the sale; one left unpaid
    // goes with its line and frees the venue the line took.
    void shopSaleOpenedAndClosed() {
        test::seedBoards(0, 0);
        test::seedMore();
        QVariantMap given;
        shell::ScreenCatalogue::instance().registerBillDialog(
            "TSY_ItemXDDlg", [&](QWidget* owner, const QVariantMap& in) {
                given = in;
                return new ShopSaleStandIn(owner, in, [](const QString& sale) {
                    db::execute("INSERT INTO SY_OrderDetail (kvouCode, vouCode, ItemCode, number, "
                                "price, ChangDiCode) VALUES ('XD1', :v, '001', 1, 50, 'V01')",
                                {{"v", sale}});
                    db::execute("UPDATE Bas_ChangDi SET Status = 'ZY', vouCode = :v WHERE "
                                "ChangDiCode = 'V01'",
                                {{"v", sale}});
                });
            });
        QWidget owner;
        const QString sale = runShopSaleDialog(&owner);
        QVERIFY(sale.startsWith("CS"));
        QCOMPARE(given.value("OrderMode").toString(), QString("CS"));
        QCOMPARE(given.value("OrderVouCode").toString(), QString());
        QCOMPARE(test::countOf("SY_OpenOrder"), 1);
        QVERIFY(shell::discardUnpaidShopSale(sale));
        QCOMPARE(test::countOf("SY_OpenOrder"), 0);
        QCOMPARE(test::countOf("SY_OrderDetail"), 0);
        QCOMPARE(test::statusOf("Bas_ChangDi", "ChangDiCode", "V01"), QString("KX"));

        unregisterStandIns();
        QVERIFY(runShopSaleDialog(&owner).isEmpty());
    }

    // With the order desk's own dialogs registered: the list and the wristband opening hand
    // the bill, held, to the real ordering dialog, and get it back released.
    void realOrderingDialog() {
        unregisterStandIns();
        orderdesk::registerScreens();
        test::seedBoards(3, 0);
        test::addBill("KD1", "S001");
        QStringList seen;
        const auto closeShown = [&] {
            QTimer::singleShot(0, [&] {
                if (QWidget* w = QApplication::activeModalWidget()) {
                    seen << QString::fromLatin1(w->metaObject()->className()) + ":" +
                                w->property("OrderVouCode").toString() + ":" +
                                test::billField(w->property("OrderVouCode").toString(), "isLock");
                    w->close();
                }
            });
        };
        TSY_XDJZ page;
        page.show();
        test::moveTo(page.MainData, "vouCode", "KD1");
        closeShown();
        page.actShenHeExecute();
        QCOMPARE(seen, QStringList{"vadu::orderdesk::TSY_ItemXDDlg:KD1:y"});
        QCOMPARE(test::billField("KD1", "isLock"), QString("n"));

        TSY_SPKDDlg dlg;
        dlg.MainShouPaiCode = "S002";
        dlg.show();
        closeShown();
        dlg.btnXDClick();
        const QString bill = dlg.openedBills().value(0);
        QCOMPARE(seen.value(1), "vadu::orderdesk::TSY_ItemXDDlg:" + bill + ":y");
        QCOMPARE(test::billField(bill, "isLock"), QString("n"));
        unregisterStandIns();
        shell::ScreenCatalogue::instance().registerShopSale({});
    }

    // Without the order desk's dialogs the list's "下单" and "结账" stay disabled.
    void deskWithoutDialogs() {
        unregisterStandIns();
        test::seedBoards(1, 0);
        test::addBill("KD1", "S001");
        TSY_XDJZ page;
        page.show();
        QVERIFY(!page.actShenHe->isEnabled());
        QVERIFY(!page.actFanShen->isEnabled());
        typeAndEnter(page.edtCardNo, "S001");
        QCOMPARE(test::billField("KD1", "isLock"), QString("n"));
    }
};

} // namespace

QTEST_MAIN(TstOpenBillsScreens)
#include "tst_openbills_screens.moc"
