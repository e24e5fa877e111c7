/*
 * The personnel page: a department tree on the left filters a staff list, and an edit panel above
 * the list shows the current record. MainData's events tie the panel to the row: scrolling,
 * cancel, delete and post reload the pictures, résumé and hobbies stored under the current pnl, an
 * insert fills defaults, and a delete is checked first and takes the detail rows with it. Every
 * save, by the 保存 action or by an implicit post, goes through saveRecord, which gathers the row,
 * the pictures, the résumé and the hobbies for saveStaffRecord. suspendReload_ holds reloadRow
 * back while the dataset is reopened or repositioned, so the details are read once at the end. The
 * audit actions are relabelled and turned into blacklist steps.
 */
#include "staff/personnel/THR_Personfrm.h"

#include "db/DbError.h"
#include "db/Dialect.h"
#include "db/Sql.h"
#include "db/procedures/BillNo.h"
#include "framework/Clock.h"
#include "framework/CommonTexts.h"
#include "framework/MessageBox.h"
#include "framework/dataset/DataGrid.h"
#include "framework/dataset/UnboundBoxes.h"
#include "framework/dataset/UnsavedWork.h"
#include "framework/pages/CodePick.h"
#include "framework/pages/GridDecorations.h"
#include "framework/pages/HobbyChecklists.h"
#include "framework/pages/ListReload.h"
#include "framework/pages/PictureSlot.h"
#include "framework/pages/Refusal.h"
#include "framework/pickers/TypedCodePick.h"
#include "framework/refusal/ShowRefusal.h"
#include "staff/departments/DepartmentTree.h"
#include "staff/personnel/Blacklist.h"
#include "staff/personnel/StaffEditPanel.h"
#include "staff/personnel/StaffPhoto.h"
#include "staff/personnel/StaffQueryPanel.h"
#include "staff/personnel/StaffRecord.h"
#include "staff/personnel/StaffRecordFields.h"

#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>
#include <memory>

namespace vadu::staff {

using framework::DataSet;
using framework::DataSetState;

// qrySec and editors_ are built in the initializer list because the body hands them to the tree
// and the edit panel; editors_ works on MainData.
THR_Personfrm::THR_Personfrm(QWidget* parent)
    : TBase_WorkFrm(QStringLiteral("人事档案"), parent), qrySec(newDepartmentQuery(this)),
      editors_(MainData, framework::pagePicker(this)) {
    describeStaffRecords(*MainData);
    // pnl can be typed only while a row is being inserted; BeforeEdit locks it again for existing
    // rows.
    MainData->on(DataSet::Event::BeforeInsert,
                 [](DataSet& ds) { ds.field(QStringLiteral("pnl")).setReadOnly(false); });
    // A saved staff number stays: pictures and hobbies are kept under it.
    MainData->on(DataSet::Event::BeforeEdit,
                 [](DataSet& ds) { ds.field(QStringLiteral("pnl")).setReadOnly(true); });
    MainData->on(DataSet::Event::AfterInsert, [this](DataSet& ds) { MainDataAfterInsert(ds); });
    MainData->on(DataSet::Event::AfterEdit, [this](DataSet&) {
        editArea->show();
        pageControl->setCurrentIndex(0);
    });
    MainData->on(DataSet::Event::BeforeDelete, [this](DataSet& ds) { MainDataBeforeDelete(ds); });
    // reloadRow itself returns while editing, so these events only refresh the details of a
    // settled row.
    for (DataSet::Event e : {DataSet::Event::AfterScroll, DataSet::Event::AfterCancel,
                             DataSet::Event::AfterDelete, DataSet::Event::AfterPost})
        MainData->on(e, [this](DataSet&) { reloadRow(); });
    // Each state change adjusts the hobbies, the résumé and the number button through
    // updateEditing.
    connect(MainData, &DataSet::stateChanged, this, [this] { updateEditing(); });
    // Every post of MainData, not only the save action, runs postRecord, which throws DataSetAbort
    // to keep the row pending when the save is refused or fails.
    MainData->setRowOperations({.post = [this](DataSet&) { postRecord(); }, .remove = {}});

    auto* splitter = new QSplitter(Qt::Horizontal, pnlMain);
    tv = new DepartmentTree(qrySec, splitter);
    auto* right = new QSplitter(Qt::Vertical, splitter);
    // The edit panel G1 shows inside a scroll area; the area itself is shown and hidden, so
    // a hidden panel leaves the list the whole height.
    editArea = new QScrollArea(right);
    editArea->setObjectName(QStringLiteral("editArea"));
    editArea->setWidgetResizable(true);
    // takeEditPanel must run here, before the connections and the event filter below use G1,
    // pageControl and the other panel members it sets.
    editArea->setWidget(takeEditPanel(buildStaffEditPanel(editors_)));
    editArea->hide();
    auto* listBox = new QWidget(right);
    auto* listLayout = new QVBoxLayout(listBox);
    listLayout->setContentsMargins(0, 0, 0, 0);
    DataGrid = new framework::DataGrid(MainData, listBox);
    DataGrid->setObjectName(QStringLiteral("DataGrid"));
    DataGrid->horizontalHeader()->setStretchLastSection(true);
    listLayout->addWidget(DataGrid, 1);
    framework::addRowCountFooter(DataGrid, listLayout);
    right->addWidget(editArea);
    right->addWidget(listBox);
    // With both shown, the edit panel takes three parts of the height and the list two.
    right->setStretchFactor(0, 3);
    right->setStretchFactor(1, 2);
    splitter->addWidget(tv);
    splitter->addWidget(right);
    splitter->setStretchFactor(1, 1);
    // Starting widths: 185 for the tree and 900 for the list side.
    splitter->setSizes({185, 900});
    mainLayout()->addWidget(splitter, 1);
    connect(DataGrid, &framework::DataGrid::rowActivated, this, [this] {
        editArea->show();
        pageControl->setCurrentIndex(0);
    });
    G1->installEventFilter(this);
    // A person being entered is posted before another department is chosen; a refused one
    // keeps the department.
    qrySec->postDetailFirst(MainData);
    connect(tv, &DepartmentTree::departmentChanged, this, [this] {
        // An error of the tree's re-query is left for the next query.
        try {
            runQuery();
        } catch (...) {
        }
    });

    // The base page's 审核 and 反审 actions become the blacklist actions; stepOf gives them their
    // steps.
    actShenHe->setText(QStringLiteral("列黑名单"));
    actFanShen->setText(QStringLiteral("消黑名单"));
    queryPanel = new StaffQueryPanel(queryFields(), framework::pagePicker(this));
    pnlGongYChaX->resize(1000, 560);
}

// Stores pointers to the panel's widgets as members of the page, then wires their buttons; it
// returns the frame that goes into the scroll area.
QFrame* THR_Personfrm::takeEditPanel(const StaffEditPanel& panel) {
    G1 = panel.frame;
    pageControl = panel.tabs;
    edtPnl = panel.number;
    btnPnl = panel.numberButton;
    edtZJHM = panel.identity;
    edtMobile = panel.mobile;
    imgPhoto1 = panel.photo.area;
    imgTwoCode = panel.twoCode.area;
    imgPhoto2 = panel.lifePhoto.area;
    memJianLi = panel.resume;
    hobbies = panel.hobbies;
    connect(btnPnl, &QPushButton::clicked, this, [this] { btnPnlClick(); });
    // The button makes the next number: a typed number is the new record's own.
    framework::keepTypedCode(panel.number);
    connect(panel.back, &QPushButton::clicked, this, [this] { btnBackClick(); });
    // Enter in the name goes on to the identity number; Enter there reads it.
    panel.name->installEventFilter(this);
    edtZJHM->installEventFilter(this);
    // Each picture's load and remove buttons capture that picture's own slot, so one loadPicture
    // and one deletePicture serve all three.
    for (const PictureButtons& picture : {panel.photo, panel.twoCode, panel.lifePhoto}) {
        framework::PictureSlot* area = picture.area;
        connect(picture.load, &QPushButton::clicked, this, [this, area] { loadPicture(area); });
        connect(picture.remove, &QPushButton::clicked, this, [this, area] { deletePicture(area); });
    }
    connect(panel.takeLifePhoto, &QPushButton::clicked, this, [this] { takeLifePhoto(); });
    // Checking a hobby or typing the résumé begins an edit of the current record.
    connect(hobbies, &framework::HobbyChecklists::hobbyToggled, this, [this] {
        // With no current row there is nothing to edit; toggling only starts the edit and leaves
        // saving to the page.
        if (!MainData->isEditing() && MainData->hasCurrent())
            MainData->edit();
    });
    framework::markUnbound(memJianLi,
                           QStringLiteral("kept with the photos; typing begins an edit and the "
                                          "page's save stores it"));
    connect(memJianLi, &QPlainTextEdit::textChanged, this, [this] {
        // The focus test lets only the user's typing start an edit, and a read-only dataset never
        // starts one.
        if (memJianLi->hasFocus() && !MainData->isEditing() && MainData->hasCurrent() &&
            !MainData->isReadOnly())
            MainData->edit();
    });
    return G1;
}

// editOf gives null for a field without an editor, so a refusal naming such a field moves no
// focus.
void THR_Personfrm::focusField(const QString& field) {
    QWidget* edit = editOf(field);
    if (!edit)
        return;
    edit->setFocus();
    // The whole mobile number is selected so that a refused number can be typed over at once.
    if (edit == edtMobile)
        edtMobile->selectAll();
}

// The tree is read before runQuery so the query filters on the current departments; fitColumns
// follows the data so the widths match it.
void THR_Personfrm::FormShow() {
    TBase_WorkFrm::FormShow();
    setActionVisible(Query, true);
    tv->reload();
    queryPanel->resetDates(Clock::today());
    runQuery();
    DataGrid->fitColumns();
    pageControl->setCurrentIndex(0);
}

void THR_Personfrm::PageReturned() {
    // Not while a record is being entered or edited (the base does not call it then): the
    // departments are read again once it is saved or cancelled.
    tv->reload();
}

// Order matters: the number bounds are checked first, then the pending record is closed, and only
// then is the SQL replaced.
void THR_Personfrm::readQuery(const TakenCriteria& criteria) {
    // A refused number bound is shown with the query panel still open; nothing runs.
    if (!queryPanel->checkNumbers())
        return;
    TBase_WorkFrm::readQuery(criteria);
    // The person being entered is posted before the list is read again; a refused one stays.
    if (!framework::closeForReload(*MainData, this))
        return;
    StaffListFilter filter = queryPanel->filter();
    // Only a department with a parent filters the list; with a top-level node chosen the
    // department stays empty.
    filter.department = tv->selectedHasParent() ? tv->selectedCode() : QString();
    const StaffListQuery query = staffListQuery(filter);
    // While open scrolls through rows, reloadRow is held back; the flag is cleared on both the
    // error path and the success path, and the details are then read once.
    suspendReload_ = true;
    MainData->setSql(query.sql);
    // The old parameters are cleared so none from an earlier query stay bound.
    MainData->clearParams();
    for (auto it = query.binds.begin(); it != query.binds.end(); ++it)
        MainData->setParam(it.key(), it.value());
    try {
        MainData->open();
    } catch (const db::DbError& e) {
        suspendReload_ = false;
        framework::showDatabaseError(e);
        return;
    }
    DataGrid->dataSet()->showOnlyFields(staffGridColumns());
    suspendReload_ = false;
    reloadRow();
}

// Skipped while editing so that picture, résumé and hobby changes not yet saved are kept. An empty
// pnl, when there is no row, reads nothing: the pictures and résumé are cleared and the hobbies
// rebuilt with none checked.
void THR_Personfrm::reloadRow() {
    if (suspendReload_ || MainData->isEditing())
        return;
    const QString pnl = MainData->hasCurrent() ? MainData->text(QStringLiteral("pnl")) : QString();
    std::optional<QSqlRecord> photo;
    std::vector<std::pair<QString, QString>> checked;
    try {
        if (!pnl.isEmpty()) {
            photo = db::firstRow(QStringLiteral("SELECT Photo1, Photo2, TwoCode, JianLi "
                                                "FROM HR_Photo WHERE pnl = :p"),
                                 {{"p", pnl}});
            checked = staffHobbies(pnl);
        }
        hobbies->rebuild(checked);
    } catch (const db::DbError& e) {
        framework::showDatabaseError(e);
    }
    // The indexes 0 to 3 follow the SELECT's column order: Photo1, Photo2, TwoCode, JianLi.
    imgPhoto1->showStored(photo ? photo->value(0).toByteArray() : QByteArray());
    imgPhoto2->showStored(photo ? photo->value(1).toByteArray() : QByteArray());
    imgTwoCode->showStored(photo ? photo->value(2).toByteArray() : QByteArray());
    // Blocking the signals keeps this programmatic text from reaching the textChanged handler that
    // begins an edit.
    const QSignalBlocker block(memJianLi);
    memJianLi->setPlainText(photo ? photo->value(3).toString() : QString());
    framework::takeAsLoaded(memJianLi); // typed over, it is work of the page (its save stores it)
}

void THR_Personfrm::updateEditing() {
    const bool editing = MainData->isEditing();
    // Hobbies can be toggled on any current row that is not read-only, because toggling starts the
    // edit; the number button works only while inserting.
    hobbies->setEditable(editing || (MainData->hasCurrent() && !MainData->isReadOnly()));
    memJianLi->setReadOnly(!editing && MainData->isReadOnly());
    btnPnl->setEnabled(MainData->state() == DataSetState::Insert);
}

void THR_Personfrm::MainDataAfterInsert(DataSet& ds) {
    editArea->show();
    pageControl->setCurrentIndex(0);
    // The department comes from the tree only when a node with a parent is chosen; otherwise the
    // new record has none until it is entered.
    if (tv->selectedHasParent()) {
        ds.setValue(QStringLiteral("secCode"), qrySec->text(QStringLiteral("secCode")));
        ds.setValue(QStringLiteral("secName"), qrySec->text(QStringLiteral("secName")));
    }
    setNewStaffValues(ds, framework::currentActor().userId);
    // The slots and the résumé are cleared so the new record does not carry over the previous
    // row's pictures or text.
    imgPhoto1->showStored({});
    imgPhoto2->showStored({});
    imgTwoCode->showStored({});
    {
        const QSignalBlocker block(memJianLi);
        memJianLi->clear();
        framework::takeAsLoaded(memJianLi);
    }
    try {
        hobbies->rebuild({});
    } catch (const db::DbError& e) {
        framework::showDatabaseError(e);
    }
    hobbies->setEditable(true);
    edtPnl->setFocus();
}

void THR_Personfrm::MainDataBeforeDelete(DataSet& ds) {
    const QString pnl = ds.text(QStringLiteral("pnl"));
    // A refusal is shown, and the thrown DataSetAbort stops the delete before anything is removed.
    if (const framework::Check refused = checkStaffDelete(pnl)) {
        framework::showRefusal(*refused);
        throw framework::DataSetAbort();
    }
    // Inside the delete's transaction: the pictures and hobbies go with the record.
    deleteStaffDetails(pnl);
}

// Every field of the row goes to saveStaffRecord, the view's name columns too, and the originals
// only on edit. When the row's pnl was blank and the save returned no error, the number it drew is
// put into the row.
StaffSaveResult THR_Personfrm::saveRecord() {
    StaffRecordInput in;
    in.inserting = MainData->state() == DataSetState::Insert;
    for (const QString& name : MainData->fieldNames()) {
        in.record.insert(name, MainData->value(name));
        if (!in.inserting)
            in.original.insert(name, MainData->originalValue(name));
    }
    in.photo1 = imgPhoto1->change();
    in.photo2 = imgPhoto2->change();
    in.twoCode = imgTwoCode->change();
    in.jianLi = memJianLi->toPlainText();
    in.hobbies = hobbies->checkedHobbies();
    const StaffSaveResult result = saveStaffRecord(in);
    if (result.error.isEmpty() && MainData->text(QStringLiteral("pnl")).trimmed().isEmpty() &&
        !result.pnl.isEmpty())
        MainData->setValue(QStringLiteral("pnl"), result.pnl);
    return result;
}

void THR_Personfrm::postRecord() {
    // A post other than 保存's (another department, a query, another row chosen while a
    // record is pending) saves through the same checks and operation, never the bare row.
    if (!editors_.checkNumbers() || !editors_.checkTexts())
        throw framework::DataSetAbort(); // told by the check
    const StaffSaveResult result = saveRecord();
    if (result.refusal) {
        const QString field = result.refusal->field;
        // The focus is moved by a queued call so that it happens after the throw below has ended
        // the post.
        QMetaObject::invokeMethod(
            this, [this, field] { focusField(field); }, Qt::QueuedConnection);
        throw framework::DataSetAbort(*result.refusal);
    }
    if (!result.error.isEmpty())
        throw framework::DataSetAbort(
            framework::Refusal::warning(QStringLiteral("保存失败!\n") + result.error));
}

void THR_Personfrm::actSaveExecute() {
    if (CurrentDataSet() != MainData || !MainData->isEditing() || !editors_.checkNumbers() ||
        !editors_.checkTexts())
        return;
    const StaffSaveResult result = saveRecord();
    if (framework::showOutcome(result, this, saveFailedText())) {
        if (result.refusal)
            focusField(result.refusal->field);
        return;
    }
    // The saved row as the view shows it.
    suspendReload_ = true;
    // Cancel, not post: saveStaffRecord has already written the row, and a post would run
    // postRecord and save it a second time.
    MainData->cancel();
    try {
        // An error of the refresh is ignored; the locate below is still tried on the rows there
        // are.
        MainData->refresh();
    } catch (const db::DbError&) {
    }
    MainData->locate(QStringLiteral("pnl"), result.pnl);
    MainData->setReadOnly(true);
    suspendReload_ = false;
    reloadRow();
    ShowInfoMsg(QStringLiteral("保存成功,员工工号:") + result.pnl);
}

void THR_Personfrm::btnPnlClick() {
    // Only a new record with a blank number gets one; a typed number is left as it is.
    if (MainData->state() != DataSetState::Insert ||
        !MainData->text(QStringLiteral("pnl")).trimmed().isEmpty())
        return;
    try {
        MainData->setValue(QStringLiteral("pnl"), GetNextBillNo(QStringLiteral("HR")));
    } catch (const db::DbError& e) {
        framework::showDatabaseError(e);
    }
}

void THR_Personfrm::parseIdentityNumber() {
    // Only an identity of type "1" is decoded, and only while editing; a number that
    // decodeResidentId cannot read changes nothing.
    if (!MainData->isEditing() ||
        MainData->text(QStringLiteral("Certificate_ID")) != QLatin1String("1"))
        return;
    const QString number = edtZJHM->text();
    const std::optional<framework::ResidentId> facts = framework::decodeResidentId(number);
    if (!facts)
        return;
    framework::IdentityPlaces places;
    try {
        places = framework::identityPlaces(number);
    } catch (const db::DbError& e) {
        framework::showDatabaseError(e);
    }
    setIdentityValues(*MainData, *facts, places);
    if (QWidget* address = editOf(QStringLiteral("HJAddress")))
        address->setFocus();
}

void THR_Personfrm::beginPictureChange() {
    if (!MainData->isEditing() && MainData->hasCurrent() && !MainData->isReadOnly())
        MainData->edit();
}

void THR_Personfrm::loadPicture(framework::PictureSlot* area) {
    // Pictures change only while the record is being edited.
    if (!MainData->isEditing())
        return;
    const QString path = framework::choosePictureFile(
        this, area == imgTwoCode ? QStringLiteral("载入二维码") : QStringLiteral("载入照片"));
    if (path.isEmpty())
        return;
    QString refusal;
    const std::optional<QByteArray> bytes = framework::readPictureFile(path, &refusal);
    // A file that cannot be read clears the slot and shows the reader's refusal text, or a generic
    // message with the path when there is none.
    if (!bytes) {
        area->showStored({});
        ShowInfoMsg(refusal.isEmpty() ? QStringLiteral("图片文件无法读取:") + path : refusal);
        return;
    }
    area->setChosen(*bytes);
}

void THR_Personfrm::takeLifePhoto() {
    if (!MainData->isEditing())
        return;
    const QString path = takeStaffPhoto();
    // An empty path or "n" takes no picture.
    if (path.isEmpty() || path == QLatin1String("n"))
        return;
    QString refusal;
    if (const std::optional<QByteArray> bytes = framework::readPictureFile(path, &refusal))
        imgPhoto2->setChosen(*bytes);
    else
        ShowInfoMsg(refusal.isEmpty() ? QStringLiteral("图片文件无法读取:") + path : refusal);
}

void THR_Personfrm::deletePicture(framework::PictureSlot* area) {
    if (!MainData->isEditing())
        return;
    area->clearPicture();
}

void THR_Personfrm::btnBackClick() {
    // The pending edit is cancelled only when the Cancel action is visible; the panel is hidden
    // either way.
    if (MainData->isEditing() && action(Cancel)->isVisible())
        actCancelExecute();
    editArea->hide();
}

framework::PageStep THR_Personfrm::stepOf(PageAction which) {
    if (which == ShenHe)
        return blacklistStep(checkBlacklist, QStringLiteral("是否把员工【%1】列入黑名单？"),
                             blacklistStaff);
    if (which == FanShen)
        return blacklistStep(checkUnblacklist, QStringLiteral("是否取消员工【%1】黑名单？"),
                             unblacklistStaff);
    return TBase_WorkFrm::stepOf(which);
}

framework::PageStep THR_Personfrm::blacklistStep(framework::Check (*check)(const QString&),
                                                 const QString& question,
                                                 QString (*update)(const QString&)) {
    // With no current row, or while it is being edited, the step is empty.
    if (!MainData->hasCurrent() || MainData->isEditing())
        return {};
    const QString pnl = MainData->text(QStringLiteral("pnl"));
    // The text that update returns is kept in a shared string, so the write step can hand it to
    // the after step, which shows it.
    auto answer = std::make_shared<QString>();
    return {.check = [check, pnl] { return check(pnl); },
            .question = question.arg(pnl),
            .write = [update, pnl, answer] { *answer = update(pnl); },
            .after = [answer] { ShowInfoMsg(*answer); }};
}

bool THR_Personfrm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter is consumed only in the identity number and the name; other keys and other widgets
        // go to the base filter.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == edtZJHM) {
                parseIdentityNumber();
                return true;
            }
            if (watched == editOf(QStringLiteral("pname"))) {
                edtZJHM->setFocus();
                return true;
            }
        }
    }
    return TBase_WorkFrm::eventFilter(watched, event);
}

} // namespace vadu::staff
