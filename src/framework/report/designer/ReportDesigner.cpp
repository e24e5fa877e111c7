/*
 * Runs the report designer dialog. It owns its own copy of the template and gives the canvas and
 * the property panel a pointer to it, and both edit it in place. Toolbar actions add bands or
 * objects, delete the selection, generate a list layout, check or preview. Every add, delete or
 * generate ends in structureChanged, which marks the design modified, refreshes the canvas and
 * rebuilds the property panel for the current selection. Check and preview run on a pruned copy,
 * so they leave the edited template untouched. Every close passes through done, which asks about
 * unsaved changes and records the used datasets when the dialog is accepted.
 */
#include "framework/report/designer/ReportDesigner.h"

#include "framework/MessageBox.h"
#include "framework/report/ReportError.h"
#include "framework/report/ReportOutput.h"
#include "framework/report/ReportTemplates.h"
#include "framework/report/designer/DesignCanvas.h"
#include "framework/report/designer/FieldList.h"
#include "framework/report/designer/PropertyPanel.h"

#include <QInputDialog>
#include <QMenu>
#include <QScrollArea>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace vadu::report {

namespace {

// Where a new band of a type goes among the others, from top to bottom.
int rank(BandType t) {
    switch (t) {
    case BandType::ReportTitle:
        return 0;
    case BandType::PageHeader:
        return 1;
    case BandType::ColumnHeader:
        return 2;
    case BandType::GroupHeader:
        return 3;
    case BandType::MasterData:
        return 4;
    case BandType::GroupFooter:
        return 5;
    case BandType::Summary:
        return 6;
    case BandType::PageFooter:
        return 7;
    }
    // This is reached only for a value outside the listed enumerators, which is then placed with
    // the data bands.
    return 4;
}

} // namespace

ReportDesigner::ReportDesigner(ReportTemplate report, ReportDataSets offered,
                               ControlValueFn controlValue, QWidget* parent)
    : QDialog(parent), report_(std::move(report)), offered_(std::move(offered)),
      controlValue_(std::move(controlValue)) {
    setWindowTitle(QStringLiteral("报表设计"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    resize(1280, 820);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    layout->addWidget(bar);

    auto* bandMenu = new QMenu(this);
    for (BandType t : {BandType::ReportTitle, BandType::PageHeader, BandType::ColumnHeader,
                       BandType::GroupHeader, BandType::MasterData, BandType::GroupFooter,
                       BandType::Summary, BandType::PageFooter})
        bandMenu->addAction(bandTypeCaption(t), this, [this, t]() { addBand(t); });
    auto* bandButton = new QToolButton(bar);
    bandButton->setText(QStringLiteral("添加报表带"));
    bandButton->setMenu(bandMenu);
    bandButton->setPopupMode(QToolButton::InstantPopup);
    bar->addWidget(bandButton);
    bar->addSeparator();
    bar->addAction(QStringLiteral("文本"), this, [this]() { addObject(ObjectKind::Text); });
    bar->addAction(QStringLiteral("线条"), this, [this]() { addObject(ObjectKind::Line); });
    bar->addAction(QStringLiteral("方框"), this, [this]() { addObject(ObjectKind::Box); });
    bar->addAction(QStringLiteral("图片"), this, [this]() { addObject(ObjectKind::Picture); });
    bar->addSeparator();
    bar->addAction(QStringLiteral("删除"), this, [this]() { deleteSelection(); });
    bar->addSeparator();
    bar->addAction(QStringLiteral("按列表生成"), this, [this]() {
        QStringList names;
        for (const auto& ds : offered_)
            names << ds->userName();
        if (names.isEmpty()) {
            ShowInfoMsg(QStringLiteral("此窗口没有提供数据集!"));
            return;
        }
        bool ok = false;
        const QString name = QInputDialog::getItem(this, QStringLiteral("按列表生成"),
                                                   QStringLiteral("数据集:"), names, 0, false, &ok);
        // Generating replaces the whole design, so confirmation is asked only when bands already
        // exist. Cancelling the choice dialog leaves ok false and changes nothing.
        if (ok && (report_.bands.empty() ||
                   ConfirmMsg(QStringLiteral("按列表生成将替换当前的设计,是否继续？"))))
            startFromList(name);
    });
    bar->addAction(QStringLiteral("检查"), this, [this]() { checkTemplate(); });
    bar->addAction(QStringLiteral("预览"), this, [this]() { preview(); });
    bar->addSeparator();
    // Save accepts the dialog. Close rejects it, so both end in done and its prompt about unsaved
    // changes.
    bar->addAction(QStringLiteral("保存"), this, [this]() { accept(); });
    bar->addAction(QStringLiteral("关闭"), this, [this]() { close(); });

    auto* splitter = new QSplitter(this);
    layout->addWidget(splitter, 1);
    fields_ = new FieldList(offered_, splitter);
    fields_->setMinimumWidth(200);
    scroll_ = new QScrollArea(splitter);
    scroll_->setBackgroundRole(QPalette::Dark);
    // The canvas and the panel both point at report_, so an edit made in either lands in the same
    // template.
    canvas_ = new DesignCanvas(&report_, scroll_);
    scroll_->setWidget(canvas_);
    scroll_->setWidgetResizable(false);
    canvas_->resize(canvas_->sizeHint());
    properties_ = new PropertyPanel(&report_, offered_, splitter);
    splitter->setStretchFactor(1, 1);
    // These are the starting widths of the field list, canvas and panel. Only the canvas has
    // stretch factor 1, so it takes any extra width when the dialog grows.
    splitter->setSizes({220, 760, 290});

    connect(canvas_, &DesignCanvas::selectionChanged, properties_, &PropertyPanel::showSelection);
    // Edits made on the canvas set the flag without rebuilding the panel.
    connect(canvas_, &DesignCanvas::modified, this, [this]() { modified_ = true; });
    // Panel edits repaint the canvas but do not rebuild the panel, so the editor being used stays
    // in place.
    connect(properties_, &PropertyPanel::modified, this, [this]() {
        modified_ = true;
        canvas_->templateChanged();
    });
    connect(fields_, &FieldList::insertRequested, this, &ReportDesigner::insertText);
}

ReportDesigner::~ReportDesigner() = default;

void ReportDesigner::structureChanged() {
    modified_ = true;
    canvas_->templateChanged();
    // Rebuilding after adds and deletes gives editors bound to the band or object that is selected
    // now.
    properties_->showSelection(canvas_->selection());
}

int ReportDesigner::targetBand() const {
    // A selected band wins even when an object inside it is selected.
    const int band = canvas_->selection().band;
    if (band >= 0)
        return band;
    // Without a selection objects go to the first data band, else the first band.
    for (int i = 0; i < int(report_.bands.size()); ++i)
        if (report_.bands[size_t(i)].type == BandType::MasterData)
            return i;
    return report_.bands.empty() ? -1 : 0;
}

void ReportDesigner::addBand(BandType type) {
    ReportBand band;
    band.type = type;
    // New data bands start 7 mm high and all other bands 10 mm.
    band.height = type == BandType::MasterData ? 7 : 10;
    // With exactly one offered dataset, a new data band is bound to it at once.
    if (type == BandType::MasterData && offered_.size() == 1) {
        band.dataSet = offered_.front()->userName();
        band.dataSetName = offered_.front()->name();
    }
    // The band goes after the last band whose rank is lower or equal. For example, with
    // PageHeader, MasterData and PageFooter, a new GroupFooter (rank 5) passes ranks 1 and 4, so
    // at becomes 2 and it lands between MasterData and PageFooter.
    size_t at = 0;
    for (size_t i = 0; i < report_.bands.size(); ++i)
        if (rank(report_.bands[i].type) <= rank(type))
            at = i + 1;
    report_.bands.insert(report_.bands.begin() + long(at), band);
    // The selection is set before structureChanged, so the panel rebuilds for the new band.
    canvas_->setSelection({int(at), -1});
    structureChanged();
}

void ReportDesigner::addObject(ObjectKind kind) {
    const int band = targetBand();
    if (band < 0) {
        ShowInfoMsg(QStringLiteral("请先添加报表带!"));
        return;
    }
    ReportObject o;
    o.kind = kind;
    switch (kind) {
    case ObjectKind::Text:
        o.text = QStringLiteral("文本");
        o.rect = QRectF(0, 0, 30, 6);
        break;
    case ObjectKind::Line:
        // A new line spans the whole content width at zero height.
        o.rect = QRectF(0, 0, report_.contentWidth(), 0);
        break;
    case ObjectKind::Box:
        o.rect = QRectF(0, 0, 40, 10);
        break;
    case ObjectKind::Picture:
        o.rect = QRectF(0, 0, 20, 20);
        break;
    }
    auto& objects = report_.bands[size_t(band)].objects;
    objects.push_back(o);
    canvas_->setSelection({band, int(objects.size()) - 1});
    structureChanged();
}

void ReportDesigner::insertText(const QString& text) {
    const int band = targetBand();
    if (band < 0) {
        ShowInfoMsg(QStringLiteral("请先添加报表带!"));
        return;
    }
    auto& objects = report_.bands[size_t(band)].objects;
    // Next to the last object of the band.
    double x = 0;
    // x ends up 2 mm right of the rightmost object's right edge, or 0 in an empty band.
    for (const ReportObject& o : objects)
        x = std::max(x, o.rect.right() + 2);
    ReportObject o;
    o.text = text;
    // The 30 mm object is pulled back inside the content width. For example, with a content width
    // of 190 and x of 175, the left edge becomes min(175, 160) = 160. A content width under 30
    // puts it at 0.
    o.rect = QRectF(std::min(x, std::max(0.0, report_.contentWidth() - 30)), 0.5, 30, 6);
    objects.push_back(o);
    canvas_->setSelection({band, int(objects.size()) - 1});
    structureChanged();
}

void ReportDesigner::deleteSelection() {
    const DesignSelection s = canvas_->selection();
    if (s.band < 0)
        return;
    if (s.object >= 0) {
        auto& objects = report_.bands[size_t(s.band)].objects;
        objects.erase(objects.begin() + s.object);
        canvas_->setSelection({s.band, -1});
    } else {
        // An empty band is removed without asking. A band holding objects needs confirmation
        // first.
        if (!report_.bands[size_t(s.band)].objects.empty() &&
            !ConfirmMsg(QStringLiteral("确定要删除此报表带及其中的对象吗？")))
            return;
        report_.bands.erase(report_.bands.begin() + s.band);
        canvas_->setSelection({});
    }
    structureChanged();
}

void ReportDesigner::startFromList(const QString& dataSetName) {
    // The design is left unchanged when no offered dataset has this name.
    const ReportDataSetPtr ds = findDataSet(offered_, dataSetName);
    if (!ds)
        return;
    ReportTemplate list = listTemplate(*ds, dataSetName);
    report_ = std::move(list);
    canvas_->setSelection({});
    structureChanged();
}

QStringList ReportDesigner::checkTemplate() {
    QStringList problems;
    try {
        // Pruning runs on a copy, so whatever it removes is kept in the edited design.
        ReportTemplate copy = report_;
        pruneEmptyDataSets(copy, offered_);
        problems = ReportEngine(copy, offered_, controlValue_).check();
    } catch (const ReportError& e) {
        problems << e.message();
    }
    if (problems.isEmpty())
        ShowInfoMsg(QStringLiteral("检查完毕,没有发现问题。"));
    else
        ShowInfoMsg(QStringLiteral("报表中有不能识别的内容,打印为空:\n") + problems.join(u'\n'));
    // The list is returned besides being shown, and it is empty when nothing was found.
    return problems;
}

void ReportDesigner::preview() {
    try {
        ReportTemplate copy = report_;
        pruneEmptyDataSets(copy, offered_);
        ReportEngine engine(copy, offered_, controlValue_);
        const PreparedReport prepared = engine.prepare();
        previewReport(prepared, this);
    } catch (const ReportError& e) {
        // A preparation error is shown as an error message, and no preview opens.
        ShowErrorMsg(e.message());
    }
}

void ReportDesigner::done(int result) {
    // Only a rejection with unsaved changes asks. Save turns it into acceptance, Stay returns and
    // keeps the dialog open, and Discard closes without saving.
    if (result == QDialog::Rejected && modified_) {
        switch (AskSaveMsg(QStringLiteral("报表设计已修改,是否保存？"))) {
        case SaveAnswer::Save:
            result = QDialog::Accepted;
            break;
        case SaveAnswer::Stay:
            return;
        case SaveAnswer::Discard:
            break;
        }
    }
    // The used datasets are recorded only on acceptance, including an acceptance chosen in the
    // prompt above.
    if (result == QDialog::Accepted)
        recordUsedDataSets(report_, offered_);
    QDialog::done(result);
}

} // namespace vadu::report
