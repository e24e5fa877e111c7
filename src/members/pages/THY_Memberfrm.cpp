/*
 * Runs the member page of one member kind: a list of members over HY_MemberView, a record panel of
 * tabs laid over that list, and the card, picture, hobby and fingerprint work on the shown member.
 * `readQuery` reopens `MainData` read-only from the query panel's filter. Insert and edit lift the
 * read-only flag and show the record panel. Save packs the values, original values, new password,
 * picture changes and ticked hobbies into a `MemberInput` for `saveMember`, then rereads the list
 * at the saved card. The ShenHe action becomes 充值 and opens a recharge dialog chosen by `kind_`.
 */
#include "members/pages/THY_Memberfrm.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Dialect.h"
#include "db/Sql.h"
#include "devices/camera/TPub_VideoCapDlg.h"
#include "framework/Clock.h"
#include "framework/CommonTexts.h"
#include "framework/MessageBox.h"
#include "framework/dataset/DataGrid.h"
#include "framework/dataset/ExtraBinders.h"
#include "framework/pages/CodePick.h"
#include "framework/pages/GridDecorations.h"
#include "framework/pages/HobbyChecklists.h"
#include "framework/pages/ListGridMenu.h"
#include "framework/pages/PictureSlot.h"
#include "framework/pages/ShownErrors.h"
#include "framework/pickers/PickerKeys.h"
#include "framework/refusal/ShowRefusal.h"
#include "framework/routines/SharedRoutines.h"
#include "members/cards/EditKeys.h"
#include "members/dialogs/THY_MemCzDlg.h"
#include "members/dialogs/THY_MemberShipCzDlg.h"
#include "members/operations/MemberSave.h"
#include "members/pages/FingerprintTab.h"
#include "members/pages/MemberCardIssue.h"
#include "members/pages/MemberPageFields.h"
#include "members/pages/MemberQueryPanel.h"
#include "members/pages/MemberRecordTabs.h"
#include "members/rules/CardDates.h"
#include "members/rules/CardStatusRules.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>

namespace vadu::members {

using framework::DataSet;
using framework::DataSetState;

// `kind_` is the MemberType the query filters on, and it also picks the basic tab's layout, the
// recharge dialog and the delete log text.
THY_Memberfrm::THY_Memberfrm(const QString& kind, const QString& caption, QWidget* parent)
    : framework::TBase_WorkFrm(caption, parent), kind_(kind),
      edits_(MainData, framework::pagePicker(this)) {
    // Writes go to HY_Member keyed by CardCode, while `readQuery` reads from HY_MemberView.
    MainData->setUpdateTable(QStringLiteral("HY_Member"), {QStringLiteral("CardCode")});
    MainData->setTag(1); // saved and deleted by the member operations, not the generic actions
    MainData->setReportName(caption + QStringLiteral("资料"));
    MainData->setDisplayLabels(memberFieldLabels(kind_));
    MainData->field(QStringLiteral("isOverdraft")).setFlagValues("y", "n");
    MainData->field(QStringLiteral("Birthday")).setDateFormat("yyyy-MM-dd");
    MainData->field(QStringLiteral("CardEndDate")).setDateFormat("yyyy-MM-dd");
    MainData->field(QStringLiteral("CreateDateTime")).setDateFormat("yyyy-MM-dd HH:mm");
    // Amounts and points with thousands separators (their columns' kinds give the decimals).
    for (const QString& amount : memberAmountColumns())
        MainData->field(amount).setGrouping(true);
    MainData->on(DataSet::Event::AfterOpen,
                 [](DataSet& d) { d.showOnlyFields(memberListColumns()); });
    // Scrolling during an insert or edit must not redraw hobbies or pictures over the ones being
    // changed; while browsing, each row shows its stored ones.
    MainData->on(DataSet::Event::AfterScroll, [this](DataSet& d) {
        if (!d.isEditing())
            showMember();
    });
    // The hobbies are ticked while the member is added or edited.
    connect(MainData, &DataSet::stateChanged, this, [this] {
        // `hobbies_` is only set later, in `buildRecord`, so a state change that comes before it
        // exists is ignored.
        if (hobbies_)
            hobbies_->setEditable(MainData->isEditing());
    });
    query_ = new MemberQueryPanel(framework::pagePicker(this), queryFields());
    // Adds the panel to the query area's existing layout, or gives the area a vertical layout if
    // it has none.
    if (auto* layout = queryFields()->layout())
        layout->addWidget(query_);
    else
        (new QVBoxLayout(queryFields()))->addWidget(query_);
    buildList();
    buildRecord();
}

THY_Memberfrm::~THY_Memberfrm() {
    // The focus leaving the 卡类型 box while the page goes would look a typed code up through
    // its button on a page already half gone.
    if (QLineEdit* typeCode = edits_.edit(QStringLiteral("CardTypeCode")))
        if (QAbstractButton* pick = framework::pickListButton(typeCode))
            pick->disconnect(this);
}

void THY_Memberfrm::buildList() {
    list_ = new framework::DataGrid(MainData, pnlMain);
    list_->setObjectName(QStringLiteral("DataGridDBTableView2"));
    // The grid only browses; all editing goes through the record tabs.
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mainLayout()->addWidget(list_, 1);
    auto* footer = new QHBoxLayout;
    framework::addRowCountFooter(list_, footer, QStringLiteral("行数：%1"));
    framework::addSumFooter(list_, footer, memberAmountColumns());
    footer->addStretch(1);
    mainLayout()->addLayout(footer);
    // Activating any row opens the record panel over the list, on its first tab.
    connect(list_, &framework::DataGrid::rowActivated, this, [this](int) { showRecord(); });
}

void THY_Memberfrm::buildRecord() {
    record_ = new QWidget(pnlMain);
    record_->setObjectName(QStringLiteral("pnlRecord"));
    record_->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(record_);
    layout->setContentsMargins(4, 4, 4, 4);
    const RecordTitle title = buildRecordTitle(edits_, windowTitle(), record_);
    connect(title.back, &QPushButton::clicked, this, &THY_Memberfrm::btnBackClick);
    layout->addLayout(title.line);
    tabs_ = new QTabWidget(record_);
    // Each tab's form is made inside the tab widget's page stack, where adding it as a tab
    // leaves it: moved there once filled, every widget of the form would be restyled again
    // under the pages' style sheet.
    QWidget* stack = tabs_->findChild<QStackedWidget*>(QString(), Qt::FindDirectChildrenOnly);
    // With no direct QStackedWidget child, the forms are parented to the tab widget itself.
    if (!stack)
        stack = tabs_;

    const BasicTab basic = buildBasicTab(edits_, kind_, stack);
    // Kept so that insert, edit, save and FormShow can clear the password and set up the card
    // button.
    edtPwd = basic.password;
    btnWriteCard = basic.writeCard;
    // Enter in the ID number box fills in the fields that `decodeIdNumber` derives from it.
    onEnter(basic.idNumber, [this] { decodeIdNumber(); });
    // A typed 卡类型 is a pick by this button: its name and end date follow.
    connect(basic.pickCardType, &QToolButton::clicked, this, &THY_Memberfrm::pickCardType);
    // The password is typed only while the member is added or edited; the save hashes it.
    framework::bindSecretEdit(edtPwd, MainData, QStringLiteral("CardPwd"));
    connect(btnWriteCard, &QToolButton::clicked, this, &THY_Memberfrm::btnWriteCardClick);
    wirePicture(basic.photo);
    tabs_->addTab(basic.widget, QStringLiteral("基本信息"));

    const DetailTab detail = buildDetailTab(edits_, stack);
    hobbies_ = detail.hobbies;
    // Each hobby list offers the page's grid menu: export by the export right, print by the
    // print right.
    hobbies_->setListMenu([this](QListWidget* list, const QString& group) {
        return framework::listGridMenu(*this, list, group);
    });
    wirePicture(detail.twoCode);
    tabs_->addTab(detail.widget, QStringLiteral("详细信息"));

    const PhotoTab photo = buildPhotoTab(stack);
    wirePicture(photo.photo);
    tabs_->addTab(photo.widget, QStringLiteral("生活彩照"));

    // The fingerprint captures join `pictures_` under ZhiWen1 and ZhiWen2 in `fingerprintTab`.
    tabs_->addTab(fingerprintTab(stack), QStringLiteral("指纹登记"));
    layout->addWidget(tabs_, 1);
    // Hidden until `showRecord`; the list stays beneath it.
    record_->hide();
}

// Registering the slot with `pictures_` is what lets its changes reach the save. Load and take act
// only while editing, and a drop is checked the same way in `clearImage`.
void THY_Memberfrm::wirePicture(const RecordPicture& slot) {
    pictures_.add(slot.column, slot.picture);
    const QString column = slot.column;
    // The column and caption are copied into the lambda, so `slot` does not need to outlive this
    // call.
    connect(slot.load, &QPushButton::clicked, this, [this, column, caption = slot.loadCaption] {
        if (MainData->isEditing())
            loadImage(column, framework::choosePictureFile(this, caption));
    });
    connect(slot.drop, &QPushButton::clicked, this, [this, column] { clearImage(column); });
    if (slot.take)
        connect(slot.take, &QPushButton::clicked, this, [this, column] {
            if (!MainData->isEditing())
                return;
            const QString path = devices::TakePhoto();
            if (!path.isEmpty() && path != QLatin1String("n"))
                loadImage(column, path);
        });
}

// The tab gets three callbacks: one asks whether an edit is in progress, one starts an edit, and
// one reads the shown card code. The second follows `actEditExecute`: it unlocks the dataset and
// tries `edit`, refreshes the actions if that succeeds, and locks the dataset again if it fails.
// It neither logs the action nor locks the CardCode box.
QWidget* THY_Memberfrm::fingerprintTab(QWidget* parent) {
    fingerprints_ =
        new FingerprintTab({[this] { return MainData->isEditing(); },
                            [this] {
                                MainData->setReadOnly(false);
                                if (MainData->edit())
                                    dsActiveStateChange();
                                else
                                    MainData->setReadOnly(true);
                            },
                            [this] { return edits_.edit(QStringLiteral("CardCode"))->text(); }},
                           parent);
    fingerprints_->setObjectName(QStringLiteral("tsZhiWen"));
    pictures_.add(QStringLiteral("ZhiWen1"), fingerprints_->picture(1));
    pictures_.add(QStringLiteral("ZhiWen2"), fingerprints_->picture(2));
    connect(fingerprints_, &FingerprintTab::enrolled, this,
            [this](const QString& column, const QString& file) { loadImage(column, file); });
    return fingerprints_;
}

void THY_Memberfrm::btnWriteCardClick() {
    // `cardIssue_` is only made in FormShow, so before the page is first shown the button does
    // nothing.
    if (!cardIssue_)
        return;
    // Most values come from the shown edits, so anything typed but unsaved goes onto the card; the
    // type name and end date come from the dataset.
    auto shown = [this](const char* field) {
        return edits_.edit(QString::fromLatin1(field))->text();
    };
    ShownCard card;
    card.chipCode = shown("ChipCode");
    card.memberName = shown("MemberName");
    card.cardCode = shown("CardCode");
    card.cardTypeCode = shown("CardTypeCode");
    card.cardTypeName = MainData->text(QStringLiteral("CardTypeName"));
    card.balance = shown("CardYuE");
    card.points = shown("CardJiFen");
    card.pointsTotal = shown("JiFenTotal");
    card.endDate = MainData->text(QStringLiteral("CardEndDate"));
    // When `write` answers no value, neither the row nor the edit changes.
    const std::optional<QString> cardCode = cardIssue_->write(card);
    if (!cardCode)
        return;
    // The new number reaches the member row only through a save of the shown member.
    if (MainData->isEditing())
        MainData->setValue(QStringLiteral("CardCode"), *cardCode);
    else
        edits_.edit(QStringLiteral("CardCode"))->setText(*cardCode);
}

void THY_Memberfrm::FormShow() {
    framework::TBase_WorkFrm::FormShow();
    // Read on every showing; `applyCardType` compares it with "0".
    validityStart_ = GetIniSetValue(QStringLiteral("200170")).trimmed();
    if (GetIniSetValue(QStringLiteral("200250")).trimmed() == QLatin1String("1"))
        edits_.edit(QStringLiteral("ChipCode"))->setEchoMode(QLineEdit::Password);
    // The card medium and the fingerprint reader are read when the page is first shown: the
    // page writes one card until it is closed.
    if (!cardIssue_) {
        cardIssue_ =
            std::make_unique<MemberCardIssue>(GetIniSetValue(QStringLiteral("200100")).trimmed());
        // The card medium decides whether the button is enabled and what its tooltip says.
        btnWriteCard->setEnabled(cardIssue_->buttonEnabled());
        btnWriteCard->setToolTip(cardIssue_->buttonHint());
        fingerprints_->startEngine(GetIniSetValue(QStringLiteral("200120")).trimmed());
    }
    // `stepOf` routes this relabelled ShenHe action to the recharge dialog.
    setActionVisible(Query, true);
    setActionVisible(FanShen, false);
    actShenHe->setText(QStringLiteral("充值"));
    setActionVisible(ShenHe, true);
    // Each showing starts from a cleared query panel.
    query_->clear();
    runQuery();
}

// `returnTo_` is set only for this one run, so that `readQuery` relocates to `card`; it is cleared
// afterwards so that other queries are not moved to it. For example, after saving card A001 the
// reread list lands on A001.
bool THY_Memberfrm::runQueryAt(const QString& card) {
    returnTo_ = card;
    const bool ran = runQuery();
    returnTo_.clear();
    return ran;
}

void THY_Memberfrm::readQuery(const TakenCriteria& criteria) {
    // A refused number bound is shown with the query panel still open; nothing runs.
    if (!query_->checkNumbers())
        return;
    framework::TBase_WorkFrm::readQuery(criteria);
    // The panel's filter becomes an SQL fragment and named binds for the current dialect, appended
    // after the kind condition.
    const FilterClauses clauses = memberFilterClauses(query_->filter(), db::Database::dialect());
    // Closed before its SQL and parameters are replaced.
    MainData->close();
    MainData->setSql(QStringLiteral("SELECT * FROM HY_MemberView WHERE MemberType = :kind") +
                     clauses.sql + QStringLiteral(" ORDER BY CardCode"));
    MainData->clearParams();
    MainData->setParam(QStringLiteral("kind"), kind_);
    for (auto it = clauses.binds.cbegin(); it != clauses.binds.cend(); ++it)
        MainData->setParam(it.key(), it.value());
    // Opened read-only; only insert, edit and the fingerprint tab's edit callback lift this.
    MainData->setReadOnly(true);
    MainData->open();
    if (!returnTo_.isEmpty())
        MainData->locate(QStringLiteral("CardCode"), returnTo_);
    // Redraws hobbies and pictures for whichever row is now current.
    showMember();
}

framework::PageStep THY_Memberfrm::stepOf(PageAction which) {
    if (which == Delete)
        return deleteStep();
    // The recharge step only applies when a row is current and no edit is in progress; otherwise
    // ShenHe falls through to the base step.
    if (which == ShenHe && MainData->hasCurrent() && !MainData->isEditing())
        return {.check = [this]() -> framework::Check {
                    // An empty refusal means the card's status allows a recharge; any other text
                    // is shown as information and the dialog stays closed.
                    const QString refusal =
                        cardStatusRefusal(MainData->text(QStringLiteral("CardStatus")).trimmed(),
                                          MainData->text(QStringLiteral("CardCode")));
                    if (refusal.isEmpty())
                        return std::nullopt;
                    return framework::Refusal::info(refusal);
                },
                .after = [this] { openRecharge(); }};
    return TBase_WorkFrm::stepOf(which);
}

framework::PageStep THY_Memberfrm::deleteStep() {
    // The card is taken when the step is built, not when it writes, so the member deleted is the
    // one that was current when Delete was chosen.
    const QString card =
        MainData->hasCurrent() ? MainData->text(QStringLiteral("CardCode")) : QString();
    return {.check = [this]() -> framework::Check {
                if (!MainData->hasCurrent() || MainData->isEditing())
                    return framework::Refusal::warning(nothingToDeleteText());
                return std::nullopt;
            },
            .question = QStringLiteral("您确定需要删除此会员所有的相关数据吗？"),
            .write =
                [this, card] {
                    // Only kind "1" passes a log text; every other kind passes an empty string.
                    framework::raiseFailure(deleteMember(card, windowTitle(),
                                                         kind_ == QLatin1String("1")
                                                             ? QStringLiteral("删除会员相关资料")
                                                             : QString()));
                },
            .after = [this] { runQuery(); },
            .failure = deleteFailedText()};
}

// Kind "2" opens THY_JCKCzDlg, kind "3" opens THY_SDKCzDlg, and any other kind opens THY_MemCzDlg.
// Each dialog gets the current card and the ShenHe write right. After the dialog is accepted, the
// list is reread at that card, so the same member shows its new figures.
void THY_Memberfrm::openRecharge() {
    const QString card = MainData->text(QStringLiteral("CardCode"));
    std::unique_ptr<TBaseDialog_frm> dialog;
    if (kind_ == QLatin1String("2")) {
        auto* d = new THY_JCKCzDlg(this);
        d->CardCode = card;
        dialog.reset(d);
    } else if (kind_ == QLatin1String("3")) {
        auto* d = new THY_SDKCzDlg(this);
        d->CardCode = card;
        dialog.reset(d);
    } else {
        auto* d = new THY_MemCzDlg(this);
        d->CardCode = card;
        dialog.reset(d);
    }
    dialog->setWriteRight(rightOf(ShenHe));
    if (dialog->exec() == QDialog::Accepted)
        framework::runShowingErrors([&] { runQueryAt(card); });
}

void THY_Memberfrm::showRecord() {
    // Always opens on the first tab, and is sized to the panel's rectangle at each showing.
    tabs_->setCurrentIndex(0);
    record_->setGeometry(pnlMain->rect());
    record_->show();
    record_->raise();
}

void THY_Memberfrm::btnBackClick() {
    // Only an operator who may cancel cancels by going back; otherwise the edit stays.
    if (MainData->isEditing() && actCancel->isVisible())
        actCancelExecute();
    record_->hide();
}

// The read-only flag is lifted before `append`, and restored if the append is refused. Defaults
// come from `newMemberValues` for this kind, the login user and the current time.
void THY_Memberfrm::actInsetExecute() {
    MainData->setReadOnly(false);
    if (!MainData->append()) {
        MainData->setReadOnly(true);
        return;
    }
    logPageAction(QStringLiteral("3"));
    for (const auto& [field, value] : newMemberValues(kind_, LoginUserId(), Clock::now()))
        MainData->setValue(field, value);
    edtPwd->clear();
    pictures_.clear();
    // In the Insert state, `showHobbies` rebuilds the lists with nothing ticked.
    showHobbies();
    showRecord();
    edits_.edit(QStringLiteral("MemberName"))->setFocus();
    dsActiveStateChange();
}

void THY_Memberfrm::actEditExecute() {
    if (!MainData->hasCurrent())
        return;
    MainData->setReadOnly(false);
    if (!MainData->edit()) {
        MainData->setReadOnly(true);
        return;
    }
    logPageAction(QStringLiteral("4"));
    // Once the card has ledger rows its number is fixed.
    edits_.edit(QStringLiteral("CardCode"))
        ->setReadOnly(
            hasLedgerRows(MainData->originalValue(QStringLiteral("CardCode")).toString()));
    edtPwd->clear();
    showRecord();
    dsActiveStateChange();
}

void THY_Memberfrm::actCancelExecute() {
    // The CardCode box is unlocked again for the next insert, and `showMember` redraws the stored
    // hobbies and pictures.
    if (MainData->isEditing())
        MainData->cancel();
    MainData->setReadOnly(true);
    edits_.edit(QStringLiteral("CardCode"))->setReadOnly(false);
    showMember();
    dsActiveStateChange();
}

void THY_Memberfrm::actSaveExecute() {
    // Nothing is saved unless an edit is in progress and both the number checks and the text
    // checks pass.
    if (!MainData->isEditing() || !edits_.checkNumbers() || !edits_.checkTexts())
        return;
    MemberInput input;
    input.inserting = MainData->state() == DataSetState::Insert;
    for (const QString& field : MainData->fieldNames()) {
        input.values.insert(field, MainData->value(field));
        // Original values are gathered only for an edit; an insert sends none.
        if (!input.inserting)
            input.original.insert(field, MainData->originalValue(field));
    }
    // An empty password box leaves `newPassword` unset, so the save keeps the current password.
    if (!edtPwd->text().isEmpty())
        input.newPassword = edtPwd->text();
    input.images = pictures_.changes();
    for (const auto& [group, hobby] : hobbies_->checkedHobbies())
        input.hobbies.push_back({group, hobby});
    // The member settings are read again on every save.
    const SaveResult result = saveMember(input, MemberSettings::read());
    if (!result.ok()) {
        // Every field a check refuses is on the first tab.
        if (result.refused() && !result.refusal->field.isEmpty())
            tabs_->setCurrentIndex(0);
        framework::showOutcome(result, this, saveFailedText());
        return;
    }
    // `saveMember` has already written the rows, so the dataset's pending change is cancelled
    // rather than posted, and the list is reread at the saved card.
    MainData->cancel();
    MainData->setReadOnly(true);
    edtPwd->clear();
    pictures_.forgetChanges();
    runQueryAt(result.cardCode);
    edits_.edit(QStringLiteral("CardCode"))->setReadOnly(false);
    fingerprints_->ResetCaptureAreas();
    ShowInfoMsg(QStringLiteral("保存成功,会员卡号:") + result.cardCode);
    dsActiveStateChange();
}

void THY_Memberfrm::pickCardType() {
    // Card types are picked only while editing, from those not stopped, in OrderID order.
    if (!MainData->isEditing())
        return;
    if (!PickFromSql(
            QStringLiteral("SELECT CardTypeCode, CardTypeName, ValidMonths FROM HY_CardType "
                           "WHERE COALESCE(isStop, 'n') = 'n' ORDER BY OrderID NULLS FIRST"),
            {QStringLiteral("卡类型编码"), QStringLiteral("卡类型名称"),
             QStringLiteral("有效月份数")},
            {0, 1, 2}))
        return;
    // The picked row's columns, in query order: code, name and valid months.
    applyCardType(PickValues.value(0).toString(), PickValues.value(1).toString(),
                  PickValues.value(2));
}

// For example, editing a saved card whose end date is shown keeps that date whatever type is
// picked. An insert with 200170 set to "0" recomputes the date even when one is already shown.
void THY_Memberfrm::applyCardType(const QString& code, const QString& name,
                                  const QVariant& validMonths) {
    MainData->setValue(QStringLiteral("CardTypeCode"), code);
    MainData->setValue(QStringLiteral("CardTypeName"), name);
    // A card without an end date runs from its issue date; so does a new card when validity
    // counts from the issue (200170 "0"). Counted from the first entry, an end date already
    // shown stays; a saved card's end date is never shortened by changing its type.
    const bool unsaved = MainData->state() == DataSetState::Insert;
    const bool noEnd = MainData->isNull(QStringLiteral("CardEndDate")) ||
                       MainData->text(QStringLiteral("CardEndDate")).isEmpty();
    if (noEnd || (unsaved && validityStart_ == QLatin1String("0"))) {
        // If FkDate does not read as a valid date, the end date counts from today.
        const QDate issued = db::readDate(MainData->value(QStringLiteral("FkDate")));
        MainData->setValue(
            QStringLiteral("CardEndDate"),
            cardEndDate(issued.isValid() ? issued : Clock::today(), validMonthsOf(validMonths)));
    }
}

// Works only while editing. When `idNumberValues` answers nothing, no field changes; otherwise its
// fields are set and the focus moves to HJAddress.
void THY_Memberfrm::decodeIdNumber() {
    if (!MainData->isEditing())
        return;
    const auto values = idNumberValues(MainData->text(QStringLiteral("Certificate_ID")).trimmed(),
                                       MainData->text(QStringLiteral("IDNumber")).trimmed());
    if (!values)
        return;
    for (const auto& [field, value] : *values)
        MainData->setValue(field, value);
    edits_.edit(QStringLiteral("HJAddress"))->setFocus();
}

void THY_Memberfrm::loadImage(const QString& column, const QString& file) {
    // An empty path, such as a dialog closed without a choice, loads nothing.
    if (file.isEmpty())
        return;
    QString refusal;
    // The warning shows the loader's refusal text, or a generic "cannot read file" message with
    // the path when that text is empty.
    if (!pictures_.load(column, file, &refusal))
        ShowWarningMsg(refusal.isEmpty() ? QStringLiteral("无法读取文件: ") + file : refusal);
}

void THY_Memberfrm::clearImage(const QString& column) {
    if (MainData->isEditing())
        pictures_.drop(column);
}

void THY_Memberfrm::showMember() {
    showHobbies();
    const QString card =
        MainData->hasCurrent() ? MainData->text(QStringLiteral("CardCode")) : QString();
    // With no card, or with the database closed, the picture slots are cleared instead of read.
    if (card.isEmpty() || !db::Database::isOpen())
        pictures_.clear();
    else
        pictures_.showStored(card);
}

void THY_Memberfrm::showHobbies() {
    // Does nothing until the hobby lists exist and the database is open. A saved current row loads
    // its hobbies; no row, or an insert, rebuilds the lists empty.
    if (!hobbies_ || !db::Database::isOpen())
        return;
    const bool saved = MainData->hasCurrent() && MainData->state() != DataSetState::Insert;
    hobbies_->rebuild(saved ? memberHobbies(MainData->text(QStringLiteral("CardCode")))
                            : std::vector<std::pair<QString, QString>>{});
}

} // namespace vadu::members
