/*
 * Builds the frame shared by the visit-list pages and the helpers their operations report through.
 * The constructor lays out the hint panel with the code box, the read-only grid over MainData with
 * its row-count footer, and the query panel. It wires the hourly timer to RefreshList and Enter in
 * the code box to the subclass's submitCode. FormShow opens RefreshGate, starts the timer and
 * loads the unfiltered list; 查询 reloads through the query panel's filter instead. Every load goes
 * through openList, which builds the SQL for the page's VisitList kind.
 */
#include "frontdesk/pages/VisitListPage.h"

#include "db/DbError.h"
#include "framework/BackgroundRead.h"
#include "framework/Clock.h"
#include "framework/dataset/DataGrid.h"
#include "framework/pages/GridDecorations.h"
#include "framework/refusal/ShowRefusal.h"
#include "frontdesk/pages/ListFilters.h"
#include "frontdesk/pages/VisitQueryPanel.h"
#include "frontdesk/sound/PlayResultSound.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace vadu::frontdesk {

namespace {

constexpr int kOneHourMs = 3600000;

} // namespace

VisitListPage::VisitListPage(const QString& caption, VisitList list, const QString& codeLabel,
                             QWidget* parent)
    : TBase_WorkFrm(caption, parent), list_(list) {
    auto* hintPanel = new QFrame(pnlMain);
    hintPanel->setObjectName(QStringLiteral("pnlHint"));
    hintPanel->setFrameShape(QFrame::StyledPanel);
    auto* row = new QHBoxLayout(hintPanel);
    row->setContentsMargins(8, 6, 8, 6);
    auto* title = new QLabel(QStringLiteral(" 温馨提示："), hintPanel);
    title->setStyleSheet(QStringLiteral("color: red; font-weight: bold; font-family: '宋体';"));
    lblHint = new QLabel(hintPanel);
    // Plain text keeps markup in a member's name from being rendered as rich text.
    lblHint->setTextFormat(Qt::PlainText); // results name members
    lblHint->setObjectName(QStringLiteral("lblHint"));
    lblHint->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold;"));
    lblHint->setMinimumWidth(360);
    row->addWidget(title);
    row->addWidget(lblHint, 1);
    row->addWidget(new QLabel(codeLabel, hintPanel));
    edtCardCode = new QLineEdit(hintPanel);
    edtCardCode->setObjectName(QStringLiteral("edtCardCode"));
    edtCardCode->setMinimumWidth(180);
    row->addWidget(edtCardCode);
    // Kept so a subclass can append a read button after the code box.
    codeRow_ = row;
    mainLayout()->addWidget(hintPanel);

    MainData->setObjectName(QStringLiteral("MainData"));
    MainData->setReadOnly(true);
    MainData->field(QStringLiteral("vouDate")).setDateFormat(QStringLiteral("yyyy-MM-dd"));
    MainData->field(QStringLiteral("CreateDateTime"))
        .setDateFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    grid = new framework::DataGrid(MainData, pnlMain);
    grid->setObjectName(QStringLiteral("DataGrid"));
    mainLayout()->addWidget(grid, 1);
    // The footer's %1 is filled with the grid's row count.
    footer = framework::addRowCountFooter(grid, mainLayout(), QStringLiteral("行数：%1"));

    queryPanel = new VisitQueryPanel(this, queryFields());
    // The query panel joins queryFields' box layout when it has one; otherwise a vertical layout
    // is created for it.
    if (auto* box = qobject_cast<QBoxLayout*>(queryFields()->layout()))
        box->addWidget(queryPanel);
    else
        (new QVBoxLayout(queryFields()))->addWidget(queryPanel);

    tmrShuXinTimer = new QTimer(this);
    tmrShuXinTimer->setObjectName(QStringLiteral("tmrShuXinTimer"));
    // A tick goes through RefreshList, so a tick while an operation holds the gate closed loads
    // nothing, and the next attempt comes an hour later.
    connect(tmrShuXinTimer, &QTimer::timeout, this, [this] {
        const BackgroundRead background;
        RefreshList();
    });
    // Enter in the code box goes to the subclass's submitCode.
    connect(edtCardCode, &QLineEdit::returnPressed, this, [this] { submitCode(); });
}

void VisitListPage::hideActions(std::initializer_list<PageAction> actions) {
    for (PageAction a : actions)
        setActionVisible(a, false);
}

void VisitListPage::FormShow() {
    TBase_WorkFrm::FormShow();
    // The edit action is relabelled 刷新; actEditExecute reloads the list.
    actEdit->setText(QStringLiteral("刷新"));
    queryPanel->resetDates(Clock::today());
    // The gate is opened here because the RefreshList call below would otherwise return without
    // loading.
    RefreshGate = QStringLiteral("y");
    GetBusinessDateOrEndProgram();
    // kOneHourMs is 3600000 ms, which is 60 minutes. Calling start again on a later show restarts
    // the interval.
    tmrShuXinTimer->start(kOneHourMs);
    RefreshList();
}

void VisitListPage::openList(const VisitFilter& filter) {
    QVariantMap binds;
    // visitListSql fills binds alongside the SQL, so filter values reach the database as bind
    // values.
    const QString sql = visitListSql(list_, filter, &binds);
    try {
        reopenList(MainData, {sql, binds});
    } catch (const db::DbError& e) {
        framework::showDatabaseError(e);
    }
    framework::fitGridColumns(grid);
}

void VisitListPage::RefreshList() {
    // With the gate closed the box does not get focus either.
    if (RefreshGate != QLatin1String("y"))
        return;
    openList({});
    edtCardCode->setFocus();
}

void VisitListPage::actEditExecute() {
    RefreshList();
}

void VisitListPage::readQuery(const TakenCriteria&) {
    // The TakenCriteria argument is ignored; the panel's own filter is used, without checking
    // RefreshGate.
    openList(queryPanel->filter());
    hideQueryPanel();
}

void VisitListPage::showHint(const QString& text, LeaveResult::Sound sound) {
    lblHint->setText(text);
    // Sound::None plays nothing. The kinds "Success" and "Faile" are the names PlayResultSound
    // maps to its settings and wav files.
    if (sound == LeaveResult::Sound::Success)
        PlayResultSound(QStringLiteral("Success"));
    else if (sound == LeaveResult::Sound::Failure)
        PlayResultSound(QStringLiteral("Faile"));
}

void VisitListPage::showLeave(const LeaveResult& result, const QString& failedHint) {
    // On failure the hint line and the error box both show failedHint.
    if (result.failed()) {
        showHint(failedHint, result.sound);
        framework::showOutcome(result, this, failedHint);
        return;
    }
    // A result that did not fail and has empty text leaves the hint line unchanged.
    if (!result.text().isEmpty())
        showHint(result.text(), result.sound);
}

void VisitListPage::resetCodeBox() {
    edtCardCode->clear();
    edtCardCode->setFocus();
    edtCardCode->selectAll();
}

void VisitListPage::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F2) {
        edtCardCode->setFocus();
        edtCardCode->selectAll();
        event->accept();
        return;
    }
    // Return and Enter are accepted so they stop at the page instead of reaching TBase_WorkFrm;
    // the code box still reacts to them through returnPressed.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    // Every other key keeps the base page's handling.
    TBase_WorkFrm::keyPressEvent(event);
}

} // namespace vadu::frontdesk
