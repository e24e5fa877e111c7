#include "admin/billrules/TSys_DanJuGuiZeDlg.h"
#include "admin/billrules/TSys_DanJuGuiZefrm.h"
#include "admin/dictionaries/TSys_JiChuZLfrm.h"
#include "admin/notices/TSys_HotelHintDlg.h"
#include "admin/notices/TSys_TongYongfrm.h"
#include "admin/rights/TSys_SystemConfigfrm.h"
#include "admin/setup/TSys_BanCiZLfrm.h"
#include "admin/users/TSys_QunZQuanXDlg.h"
#include "admin/users/TSys_QunZQuanXfrm.h"
#include "admin/users/TSys_YongHQuanXDlg.h"
#include "admin/users/TSys_YongHQuanXfrm.h"
#include "db/Sql.h"
#include "framework/CommonTexts.h"
#include "framework/MessageBox.h"
#include "framework/PubDM.h"
#include "framework/report/TPub_RptAddDlg.h"
#include "stock/GoodsFixtures.h"
#include "stock/items/TSP_ItemDetailfrm.h"
#include "stock/items/TSp_SpecialPriceDlg.h"
#include "support/ModalOpened.h"
#include "support/PageFixtures.h"
#include "support/TestDatabase.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>
#include <functional>
#include <vector>

using namespace vadu;

namespace {

// The clerk UL of role R1, which holds every right of every screen; role R0 holds none, and
// role R2 with user U2 are what the clerk edits.
void loginClerk(TPubDM& dm, bool superUser) {
    db::execute("INSERT INTO Sys_Roles (SR_ID, SR_NM, isDisabled) VALUES ('R1', '前台', 'n'), "
                "('R0', '无权', 'n'), ('R2', '后勤', 'n')");
    db::execute("INSERT INTO Sys_user (SU_ID, SU_NM, SR_ID, SU_ST, SU_PS, isDisabled) VALUES "
                "('UL', '张前台', :role, :super, '', 'n'), ('U2', '李后勤', 'R2', 'n', '', 'n')",
                {{"role", superUser ? "R0" : "R1"}, {"super", superUser ? "y" : "n"}});
    db::execute("INSERT INTO SYS_PRIVILEGES (SR_ID, MK_ID, MN_ID, Pri_Open, Pri_Add, Pri_Edit, "
                "Pri_Del, Pri_Cancel, Pri_Save, Pri_Query, Pri_SH, Pri_FSH, Pri_Design, "
                "Pri_Export, Pri_Print) SELECT 'R1', SUBSTR(MN_ID, 1, 3), MN_ID, '1', '1', '1', "
                "'1', '1', '1', '1', '1', '1', '1', '1', '1' FROM Sys_Menu");
    dm.reloadParameter();
    QVERIFY(dm.openLogin(QStringLiteral("UL")));
}

// Opens a detail dialog over its list page as the page opens it: the page's rights and
// dataset, in the given mode.
template <class Dialog, class Page>
void openOver(Dialog& dialog, Page& page, const QString& mode = QStringLiteral("Edit")) {
    dialog.setPageRights(page.pageRights());
    dialog.EditQuery = page.MainData;
    dialog.OpenMode = mode;
    dialog.show();
}

// A way to a stored row: it opens its screen, changes something, lets the rights change
// (`changeRights`), then writes by its own route; `stored` says whether the change arrived.
struct SavePath {
    QString name;
    QString right; // the flag of SYS_PRIVILEGES the path needs
    std::function<void(const std::function<void()>& changeRights)> run;
    std::function<bool()> stored;
};

bool exists(const QString& sql) {
    return db::exists(sql);
}

// The bill rule dialog of 单据规则 with 单据名称 changed, written by `write`.
SavePath billRulePath(const QString& route, std::function<void(admin::TSys_DanJuGuiZeDlg&)> write) {
    return {QStringLiteral("单据规则 ") + route, QStringLiteral("Pri_Save"),
            [write](const std::function<void()>& changeRights) {
                admin::TSys_DanJuGuiZefrm page;
                page.show();
                QVERIFY(page.MainData->hasCurrent());
                admin::TSys_DanJuGuiZeDlg dialog(&page);
                openOver(dialog, page);
                dialog.edtBillName->setFocus();
                dialog.edtBillName->setText(QStringLiteral("改过的单据"));
                changeRights();
                write(dialog);
            },
            [] {
                return exists(
                    QStringLiteral("SELECT 1 FROM Sys_bill WHERE bill_nm = '改过的单据'"));
            }};
}

// The role dialog of 群组资料 on R2 with its name changed, written by `write`.
SavePath rolePath(const QString& route, std::function<void(admin::TSys_QunZQuanXDlg&)> write) {
    return {QStringLiteral("群组资料 ") + route, QStringLiteral("Pri_Save"),
            [write](const std::function<void()>& changeRights) {
                admin::TSys_QunZQuanXfrm page;
                QVERIFY(test::showActive(page));
                QVERIFY(test::moveTo(page.MainData, QStringLiteral("SR_ID"), QStringLiteral("R2")));
                admin::TSys_QunZQuanXDlg dialog(&page);
                openOver(dialog, page);
                dialog.edtName->setText(QStringLiteral("库房"));
                changeRights();
                write(dialog);
            },
            [] { return exists(QStringLiteral("SELECT 1 FROM Sys_Roles WHERE SR_NM = '库房'")); }};
}

// The page dialog of 通用信息 (设置) on page 1 with its name changed in the grid, written by
// `write`.
SavePath noticePagePath(const QString& route,
                        std::function<void(admin::TSys_HotelHintDlg&)> write) {
    return {QStringLiteral("通用信息设置 ") + route, QStringLiteral("Pri_Save"),
            [write](const std::function<void()>& changeRights) {
                db::execute("INSERT INTO sys_TongYongHint (Hint_ID, Hint_Nm, Hint_Memo) VALUES "
                            "(1, '须知', ''), (2, '公告', '')");
                admin::TSys_TongYongfrm page;
                QVERIFY(test::showActive(page));
                admin::TSys_HotelHintDlg dialog(&page);
                openOver(dialog, page, QString());
                framework::DataSet* rows = dialog.EditQuery;
                QVERIFY(test::moveTo(rows, QStringLiteral("Hint_ID"), QStringLiteral("1")));
                QVERIFY(rows->edit());
                rows->setValue(QStringLiteral("Hint_Nm"), QStringLiteral("入场须知"));
                changeRights();
                write(dialog);
            },
            [] {
                return exists(
                    QStringLiteral("SELECT 1 FROM sys_TongYongHint WHERE Hint_Nm = '入场须知'"));
            }};
}

// The special prices of item A001 with the first period's end changed, written by `write`.
SavePath specialPricePath(const QString& route,
                          std::function<void(stock::TSp_SpecialPriceDlg&)> write) {
    return {
        QStringLiteral("特价设置 ") + route, QStringLiteral("Pri_Save"),
        [write](const std::function<void()>& changeRights) {
            test::seedGoods();
            db::execute("INSERT INTO Sp_SpecialPrice (ItemCode, StartTime, EndTime, isStop) VALUES "
                        "('A001', '08:00', '09:00', 'n'), ('A001', '13:00', '14:00', 'n')");
            stock::TSP_ItemDetailfrm page;
            QVERIFY(test::showActive(page));
            stock::TSp_SpecialPriceDlg dialog(QStringLiteral("A001"), QStringLiteral("矿泉水"),
                                              &page);
            dialog.setPageRights(page.pageRights());
            dialog.show();
            framework::DataSet* rows = dialog.dataSet();
            QVERIFY(test::moveTo(rows, QStringLiteral("StartTime"), QStringLiteral("08:00")));
            QVERIFY(rows->edit());
            rows->setValue(QStringLiteral("EndTime"), QStringLiteral("09:30"));
            changeRights();
            write(dialog);
        },
        [] {
            return exists(QStringLiteral("SELECT 1 FROM Sp_SpecialPrice WHERE EndTime = '09:30'"));
        }};
}

// A shift of 班次资料 with its name changed in the page's grid, written by `write`.
SavePath shiftPath(const QString& route, std::function<void(admin::TSys_BanCiZLfrm&)> write) {
    return {QStringLiteral("班次资料 ") + route, QStringLiteral("Pri_Save"),
            [write](const std::function<void()>& changeRights) {
                admin::TSys_BanCiZLfrm page;
                QVERIFY(test::showActive(page));
                QVERIFY(page.MainData->rowCount() > 1);
                page.actEdit->trigger();
                QVERIFY(page.MainData->isEditing());
                page.MainData->setValue(QStringLiteral("BanCiName"), QStringLiteral("改过的班"));
                changeRights();
                write(page);
            },
            [] {
                return exists(
                    QStringLiteral("SELECT 1 FROM Sys_BanCi WHERE BanCiName = '改过的班'"));
            }};
}

// Every way to a stored row of the dialogs and pages that write.
std::vector<SavePath> savePaths() {
    std::vector<SavePath> paths;
    paths.push_back(billRulePath(QStringLiteral("保存"), [](auto& d) { d.actSave->trigger(); }));
    paths.push_back(billRulePath(QStringLiteral("Ctrl+S"), [](auto& d) {
        d.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        d.edtBillName->setFocus();
        QTest::keyClick(d.edtBillName, Qt::Key_S, Qt::ControlModifier);
    }));
    paths.push_back(
        billRulePath(QStringLiteral("关闭 → 是"), [](auto& d) { d.actClose->trigger(); }));
    paths.push_back(billRulePath(QStringLiteral("Esc → 是"),
                                 [](auto& d) { QTest::keyClick(d.edtBillName, Qt::Key_Escape); }));

    paths.push_back(
        {QStringLiteral("用户资料 保存"), QStringLiteral("Pri_Save"),
         [](const std::function<void()>& changeRights) {
             admin::TSys_YongHQuanXfrm page;
             QVERIFY(test::showActive(page));
             QVERIFY(test::moveTo(page.MainData, QStringLiteral("SU_ID"), QStringLiteral("U2")));
             admin::TSys_YongHQuanXDlg dialog(&page);
             openOver(dialog, page);
             dialog.edtName->setText(QStringLiteral("李库管"));
             changeRights();
             dialog.actSave->trigger();
         },
         [] { return exists(QStringLiteral("SELECT 1 FROM Sys_user WHERE SU_NM = '李库管'")); }});

    paths.push_back(rolePath(QStringLiteral("保存"), [](auto& d) { d.actSave->trigger(); }));
    // 权限分配 stores the pending role before it opens the rights (closed at once here).
    paths.push_back(rolePath(QStringLiteral("权限分配"), [](auto& d) {
        test::modalOpenedBy([&d] { d.btnSetPriv->click(); });
    }));

    paths.push_back({QStringLiteral("权限分配 保存"), QStringLiteral("Pri_Save"),
                     [](const std::function<void()>& changeRights) {
                         admin::TSys_QunZQuanXfrm page;
                         QVERIFY(test::showActive(page));
                         admin::TSys_SystemConfigfrm dialog(&page);
                         dialog.RoleID = QStringLiteral("R2");
                         dialog.RoleName = QStringLiteral("后勤");
                         dialog.show();
                         dialog.selectModule(0);
                         QAbstractItemModel* model = dialog.grdPriv->model();
                         QVERIFY(model->rowCount() > 0);
                         model->setData(model->index(0, 1), Qt::Checked, Qt::CheckStateRole);
                         changeRights();
                         dialog.btnOK->click();
                     },
                     [] {
                         return exists(QStringLiteral(
                             "SELECT 1 FROM SYS_PRIVILEGES WHERE SR_ID = 'R2' AND Pri_Open = '1'"));
                     }});

    paths.push_back(noticePagePath(QStringLiteral("保存"), [](auto& d) { d.actSave->trigger(); }));
    // A grid row left is posted, as a click on another row does.
    paths.push_back(noticePagePath(QStringLiteral("换行"), [](auto& d) {
        QVERIFY(test::moveTo(d.EditQuery, QStringLiteral("Hint_ID"), QStringLiteral("2")) ||
                d.EditQuery->isEditing());
    }));

    paths.push_back({QStringLiteral("通用信息 保存"), QStringLiteral("Pri_Save"),
                     [](const std::function<void()>& changeRights) {
                         db::execute("INSERT INTO sys_TongYongHint (Hint_ID, Hint_Nm, Hint_Memo) "
                                     "VALUES (1, '须知', '旧文')");
                         admin::TSys_TongYongfrm page;
                         QVERIFY(test::showActive(page));
                         QVERIFY(page.memoOf(1));
                         page.memoOf(1)->setPlainText(QStringLiteral("新文"));
                         changeRights();
                         page.dxbtnSave->click();
                     },
                     [] {
                         return exists(QStringLiteral(
                             "SELECT 1 FROM sys_TongYongHint WHERE Hint_Memo = '新文'"));
                     }});

    paths.push_back(
        specialPricePath(QStringLiteral("保存"), [](auto& d) { d.actSave->trigger(); }));
    paths.push_back(specialPricePath(QStringLiteral("换行"), [](auto& d) {
        QVERIFY(test::moveTo(d.dataSet(), QStringLiteral("StartTime"), QStringLiteral("13:00")) ||
                d.dataSet()->isEditing());
    }));

    paths.push_back(
        {QStringLiteral("报表 保存"), QStringLiteral("Pri_Design"),
         [](const std::function<void()>& changeRights) {
             admin::TSys_BanCiZLfrm page;
             QVERIFY(test::showActive(page));
             report::TPub_RptAddDlg dialog(&page);
             dialog.CallerForm = &page;
             dialog.MenuName = page.caption();
             dialog.show();
             dialog.actInsetExecute();
             dialog.edtCode->setText(QStringLiteral("09"));
             dialog.edtName->setText(QStringLiteral("班次表"));
             changeRights();
             dialog.actSaveExecute();
         },
         [] { return exists(QStringLiteral("SELECT 1 FROM Sys_Report WHERE RptCode = '09'")); }});

    // A setup page's row stored by its 保存, and by leaving it for another row.
    paths.push_back(shiftPath(QStringLiteral("保存"), [](auto& page) { page.actSave->trigger(); }));
    paths.push_back(shiftPath(QStringLiteral("换行"), [](auto& page) {
        framework::DataSet* rows = page.MainData;
        QVERIFY(rows->moveTo(rows->currentRow() == 0 ? 1 : 0) || rows->isEditing());
    }));
    // A work page with its own editable grids (系统基础资料): a row left is stored too.
    paths.push_back(
        {QStringLiteral("系统基础资料 换行"), QStringLiteral("Pri_Save"),
         [](const std::function<void()>& changeRights) {
             admin::TSys_JiChuZLfrm page;
             QVERIFY(test::showActive(page));
             framework::DataSet* rows = page.MainData;
             QVERIFY(rows->rowCount() > 1);
             page.gridOfList(rows)->setFocus();
             page.actEdit->trigger();
             QVERIFY(rows->isEditing());
             rows->setValue(QStringLiteral("Certificate_Nm"), QStringLiteral("改过的证件"));
             changeRights();
             QVERIFY(rows->moveTo(rows->currentRow() == 0 ? 1 : 0) || rows->isEditing());
         },
         [] {
             return exists(QStringLiteral(
                 "SELECT 1 FROM sys_certificate WHERE Certificate_Nm = '改过的证件'"));
         }});
    return paths;
}

} // namespace

// Every action that writes asks the rights at the moment it writes: a clerk whose standing
// changed after the screen was opened is refused with the rights message and nothing is
// stored, whichever way the write is reached; with the rights standing, each way stores.
class TstSaveRights : public QObject {
    Q_OBJECT

private slots:
    void everySaveAsksTheRightsNow_data() {
        QTest::addColumn<int>("path");
        QTest::addColumn<bool>("superUser"); // the clerk's standing when the screen opens
        QTest::addColumn<QString>("change"); // %1 is the flag the path needs
        QTest::addColumn<bool>("refused");
        struct Change {
            const char* name;
            bool superUser;
            const char* sql;
            bool refused;
        };
        const Change changes[] = {
            {"rights stand", false, "", false},
            {"super user, rights stand", true, "", false},
            {"user disabled", false, "UPDATE Sys_user SET isDisabled = 'y' WHERE SU_ID = 'UL'",
             true},
            {"user's role disabled", false,
             "UPDATE Sys_Roles SET isDisabled = 'y' WHERE SR_ID = 'R1'", true},
            {"user moved to a role without the right", false,
             "UPDATE Sys_user SET SR_ID = 'R0' WHERE SU_ID = 'UL'", true},
            {"user's role deleted", false, "DELETE FROM Sys_Roles WHERE SR_ID = 'R1'", true},
            {"right withdrawn", false, "UPDATE SYS_PRIVILEGES SET %1 = '0' WHERE SR_ID = 'R1'",
             true},
            {"super-user flag cleared", true, "UPDATE Sys_user SET SU_ST = 'n' WHERE SU_ID = 'UL'",
             true},
        };
        const std::vector<SavePath> paths = savePaths();
        for (int p = 0; p < int(paths.size()); ++p)
            for (const Change& c : changes)
                QTest::addRow("%s / %s", qPrintable(paths[size_t(p)].name), c.name)
                    << p << c.superUser << QString::fromUtf8(c.sql) << c.refused;
    }

    void everySaveAsksTheRightsNow() {
        QFETCH(int, path);
        QFETCH(bool, superUser);
        QFETCH(QString, change);
        QFETCH(bool, refused);
        const SavePath savePath = savePaths()[size_t(path)];
        test::TestDatabase fixture;
        TPubDM dm;
        loginClerk(dm, superUser);
        ScriptedMessages msgs; // every question answered 是
        const QString right = savePath.right;
        savePath.run([&msgs, &change, &right] {
            if (!change.isEmpty())
                db::execute(change.arg(right));
            msgs.clear();
        });
        const QStringList shown = msgs.texts();
        const QString said = shown.join(QStringLiteral(" | "));
        QVERIFY2(savePath.stored() == !refused, qPrintable(said));
        QVERIFY2(shown.contains(noRightText()) == refused, qPrintable(said));
        if (refused)
            QVERIFY2(!shown.contains(savedText()), qPrintable(said));
    }
};

QTEST_MAIN(TstSaveRights)
#include "tst_save_rights.moc"
