/*
 * Builds the export dialog: exclusive radio buttons whose ids are ExportFormat values, a file name
 * edit, and a checkable list of the table's columns, each item holding its model column. Changing
 * the format rewrites the extension of a non-empty name. The Export button runs exportNow. It
 * validates the name, the ticked columns and the target path, then writes a copy of the table cut
 * to those columns with options_. The dialog accepts only when that write succeeds, so a failure
 * keeps every choice for another try.
 */
#include "framework/export/ExportWizardDialog.h"

#include "db/OwnFileGuard.h"
#include "framework/FileChooser.h"
#include "framework/MessageBox.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vadu::exporting {

ExportWizardDialog::ExportWizardDialog(ExportTable table, const QString& fileName, QWidget* parent)
    : QDialog(parent), table_(std::move(table)) {
    setWindowTitle(QStringLiteral("导出向导"));
    auto* layout = new QVBoxLayout(this);

    auto* formatBox = new QGroupBox(QStringLiteral("导出格式"), this);
    auto* formatLayout = new QGridLayout(formatBox);
    formats_ = new QButtonGroup(this);
    int i = 0;
    for (const ExportFormatInfo& info : exportFormats()) {
        auto* radio = new QRadioButton(info.caption, formatBox);
        // The id is the enum value, which is how format() turns checkedId back into an
        // ExportFormat.
        formats_->addButton(radio, int(info.format));
        // Two buttons per row: i = 0 goes to cell (0,0), 1 to (0,1) and 2 to (1,0), so the five
        // formats fill three rows.
        formatLayout->addWidget(radio, i / 2, i % 2);
        ++i;
    }
    // Xlsx is checked on opening, so format() has a registered id before formatChanged first runs.
    formats_->button(int(ExportFormat::Xlsx))->setChecked(true);
    layout->addWidget(formatBox);

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(new QLabel(QStringLiteral("文件名:"), this));
    fileEdit_ = new QLineEdit(this);
    fileEdit_->setMinimumWidth(360);
    fileRow->addWidget(fileEdit_, 1);
    auto* browseButton = new QPushButton(QStringLiteral("浏览..."), this);
    fileRow->addWidget(browseButton);
    layout->addLayout(fileRow);

    auto* columnBox = new QGroupBox(QStringLiteral("导出列"), this);
    auto* columnLayout = new QVBoxLayout(columnBox);
    columnList_ = new QListWidget(columnBox);
    for (const ExportColumn& c : table_.columns()) {
        auto* item = new QListWidgetItem(c.caption, columnList_);
        // The model column is kept in the item, so chosenColumns and setColumnChosen work in model
        // columns whatever the list row.
        item->setData(Qt::UserRole, c.modelColumn);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    columnLayout->addWidget(columnList_);
    auto* checkRow = new QHBoxLayout;
    auto* allButton = new QPushButton(QStringLiteral("全选"), columnBox);
    auto* noneButton = new QPushButton(QStringLiteral("全不选"), columnBox);
    checkRow->addWidget(allButton);
    checkRow->addWidget(noneButton);
    checkRow->addStretch();
    columnLayout->addLayout(checkRow);
    layout->addWidget(columnBox, 1);

    // Shows the number formats and the date and time patterns of options_, with each '/' and ':'
    // in the patterns replaced by the separators options_ names.
    auto* formatsNote = new QLabel(
        QStringLiteral("整数 %1　小数 %2　日期 %3　时间 %4")
            .arg(options_.integerFormat, options_.floatFormat,
                 QString(options_.dateFormat).replace(QLatin1Char('/'), options_.dateSeparator),
                 QString(options_.timeFormat).replace(QLatin1Char(':'), options_.timeSeparator)),
        this);
    formatsNote->setStyleSheet(QStringLiteral("color: #606060;"));
    layout->addWidget(formatsNote);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("导出"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);

    // Running formatChanged after the name is set gives the initial name the default format's
    // extension, e.g. orders becomes orders.xlsx; an empty name stays empty.
    setFileName(fileName);
    formatChanged();

    connect(formats_, &QButtonGroup::idClicked, this, [this] { formatChanged(); });
    connect(browseButton, &QPushButton::clicked, this, &ExportWizardDialog::browse);
    auto checkAll = [this](Qt::CheckState state) {
        for (int r = 0; r < columnList_->count(); ++r)
            columnList_->item(r)->setCheckState(state);
    };
    connect(allButton, &QPushButton::clicked, this, [checkAll] { checkAll(Qt::Checked); });
    connect(noneButton, &QPushButton::clicked, this, [checkAll] { checkAll(Qt::Unchecked); });
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (exportNow())
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    resize(520, 480);
}

ExportFormat ExportWizardDialog::format() const {
    return ExportFormat(formats_->checkedId());
}

void ExportWizardDialog::setFormat(ExportFormat format) {
    formats_->button(int(format))->setChecked(true);
    formatChanged();
}

QString ExportWizardDialog::fileName() const {
    return fileEdit_->text().trimmed();
}

void ExportWizardDialog::setFileName(const QString& fileName) {
    fileEdit_->setText(fileName);
}

QVector<int> ExportWizardDialog::chosenColumns() const {
    QVector<int> chosen;
    for (int r = 0; r < columnList_->count(); ++r) {
        const QListWidgetItem* item = columnList_->item(r);
        if (item->checkState() == Qt::Checked)
            chosen.push_back(item->data(Qt::UserRole).toInt());
    }
    return chosen;
}

void ExportWizardDialog::setColumnChosen(int modelColumn, bool chosen) {
    for (int r = 0; r < columnList_->count(); ++r) {
        QListWidgetItem* item = columnList_->item(r);
        if (item->data(Qt::UserRole).toInt() == modelColumn)
            item->setCheckState(chosen ? Qt::Checked : Qt::Unchecked);
    }
}

void ExportWizardDialog::formatChanged() {
    // Example: report.csv with Html checked becomes report.html; an empty name is left alone
    // rather than turned into a bare extension.
    if (!fileName().isEmpty())
        fileEdit_->setText(withExtension(fileName(), format()));
}

void ExportWizardDialog::browse() {
    const ExportFormatInfo& info = formatInfo(format());
    // The filter keeps the format's text up to its '(' and appends a lower-case pattern, so
    // Microsoft Excel File(*.XLSX) becomes Microsoft Excel File(*.xlsx).
    const QString chosen =
        framework::chooseFileToWrite(this, QStringLiteral("导出到文件"), fileName(),
                                     info.filter.left(info.filter.indexOf(QLatin1Char('('))) +
                                         QStringLiteral("(*.%1)").arg(info.extension));
    // A cancelled chooser returns an empty string and leaves the edit untouched; otherwise the
    // extension is forced to the checked format.
    if (!chosen.isEmpty())
        fileEdit_->setText(withExtension(chosen, format()));
}

bool ExportWizardDialog::exportNow() {
    // Checks run in order: file name, ticked columns, the ownFileRefusal text, overwrite
    // confirmation. Each failure shows its own message and returns false without writing.
    if (fileName().isEmpty()) {
        ShowWarningMsg(QStringLiteral("请输入文件名!"));
        return false;
    }
    const QVector<int> columns = chosenColumns();
    if (columns.isEmpty()) {
        ShowWarningMsg(QStringLiteral("请选择要导出的列!"));
        return false;
    }
    // The written path carries the format's extension even when the edit does not; the edit itself
    // is not updated.
    const QString path = withExtension(fileName(), format());
    if (const QString refusal = db::ownFileRefusal(path); !refusal.isEmpty()) {
        ShowErrorMsg(refusal);
        return false;
    }
    if (QFileInfo::exists(path) &&
        !ConfirmMsg(QStringLiteral("文件[%1]已存在,是否覆盖?").arg(path)))
        return false;
    // Only a copy is trimmed, so table_ keeps every column for a later try with other columns.
    ExportTable table = table_;
    table.keepColumns(columns);
    QString error;
    if (!writeExport(format(), table, path, options_, &error)) {
        ShowErrorMsg(QStringLiteral("导出失败!\n%1").arg(error));
        return false;
    }
    return true;
}

} // namespace vadu::exporting
