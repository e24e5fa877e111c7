/*
 * Makes the pick list: a DataSetModel over the caller's dataset, a PickFilter proxy over that, and
 * a table view over the proxy. Typing runs applySearch, which fetches the dataset's rows,
 * refilters and highlights the first match. eventFilter handles Enter and hands list keys from the
 * search line to the grid. btnOKClick maps the highlighted proxy row back to the dataset's row and
 * moves the dataset there, so the caller reads the pick as the current row after exec. setDataSet
 * must come before exec, and the dataset is held through a QPointer.
 */
#include "framework/screens/TDoHelp_frm.h"

#include "framework/dataset/DataSet.h"
#include "framework/dataset/DataSetModel.h"
#include "framework/pickers/ListKeys.h"
#include "framework/screens/TBaseDialog_frm.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>

namespace vadu {

namespace {

// Filters the rows by the search rule on the dataset's first two fields, whatever is shown.
class PickFilter : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    void setSearch(framework::DataSet* ds, const QString& text) {
        ds_ = ds;
        text_ = text;
        active_ = true;
        invalidateFilter();
    }

protected:
    // Until setSearch is first called every row passes, so the list opens with all rows, including
    // those with an empty first field. The source row number is read as the dataset's row of the
    // same number.
    bool filterAcceptsRow(int row, const QModelIndex&) const override {
        if (!active_ || !ds_ || ds_->fieldCount() == 0)
            return true;
        const QString first = ds_->valueAt(row, 0).toString();
        if (text_.isEmpty())
            return !ds_->valueAt(row, 0).isNull() && !first.isEmpty();
        // With the search "ab", a first field of "ABC01" matches by its case-insensitive prefix. A
        // row with first field "X1" and second field "abacus" matches on the second field. "cab"
        // in either field does not match, because only prefixes count.
        if (first.startsWith(text_, Qt::CaseInsensitive))
            return true;
        return ds_->fieldCount() >= 2 &&
               ds_->valueAt(row, 1).toString().startsWith(text_, Qt::CaseInsensitive);
    }

private:
    framework::DataSet* ds_ = nullptr;
    QString text_;
    bool active_ = false;
};

} // namespace

TDoHelp_frm::TDoHelp_frm(QWidget* parent) : TBase_frm(parent), proxy_(new PickFilter(this)) {
    setWindowTitle(QStringLiteral("选取"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(520, 420);
    auto* layout = new QVBoxLayout(this);
    auto* searchRow = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("检索"), this);
    edtSearch = new QLineEdit(this);
    edtSearch->setObjectName(QStringLiteral("edtSearch"));
    label->setBuddy(edtSearch);
    searchRow->addWidget(label);
    searchRow->addWidget(edtSearch, 1);
    layout->addLayout(searchRow);

    cxGrid1 = new QTableView(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setModel(proxy_);
    cxGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    // The grid is read-only; picking is its only use.
    cxGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGrid1->setAlternatingRowColors(true);
    cxGrid1->verticalHeader()->setVisible(false);
    cxGrid1->horizontalHeader()->setHighlightSections(false);
    cxGrid1->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(cxGrid1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOK = new QPushButton(QStringLiteral("确定"), this);
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    for (QPushButton* b : {btnOK, btnCancel}) {
        b->setMinimumWidth(80);
        buttons->addWidget(b);
    }
    // Enter picks wherever the search line or the grid do not take it themselves.
    btnOK->setDefault(true);
    layout->addLayout(buttons);

    connect(btnOK, &QPushButton::clicked, this, &TDoHelp_frm::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TDoHelp_frm::btnCancelClick);
    connect(cxGrid1, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        // A double-click that does not land on a cell gives an invalid index and does nothing.
        if (index.isValid())
            btnOKClick();
    });
    // The rows follow the search as it is typed, the first match highlighted.
    connect(edtSearch, &QLineEdit::textChanged, this, [this] { applySearch(); });
    edtSearch->installEventFilter(this);
    cxGrid1->installEventFilter(this);
    framework::takeListKeys(cxGrid1);
}

void TDoHelp_frm::setDataSet(framework::DataSet* dataSet) {
    dataSet_ = dataSet;
    // The previous model is deleted and replaced. searched_ is cleared, so the next Enter in the
    // search line applies the search again.
    delete model_;
    model_ = new framework::DataSetModel(dataSet, this);
    proxy_->setSourceModel(model_);
    searched_.reset();
    // The first row is highlighted so that OK or Enter picks at once.
    if (proxy_->rowCount() > 0)
        cxGrid1->setCurrentIndex(proxy_->index(0, 0));
}

void TDoHelp_frm::FormShow() {
    TBase_frm::FormShow();
    // Columns are sized here, when the dialog is shown and after setDataSet has supplied the rows.
    cxGrid1->resizeColumnsToContents();
    centreOnParent(this);
    edtSearch->setFocus();
}

bool TDoHelp_frm::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == edtSearch || watched == cxGrid1) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter in the search line or the grid picks the highlighted row; with no row
            // left the list stays open.
            if (watched == edtSearch && searched_ != edtSearch->text())
                applySearch();
            if (cxGrid1->currentIndex().isValid())
                btnOKClick();
            // Enter is always consumed so the default button does not act on it too; with no valid
            // row highlighted the list stays open.
            return true;
        }
        // A list key in the search line goes on to the rows and moves their mark at once.
        if (watched == edtSearch && proxy_->rowCount() > 0 &&
            framework::passListKey(static_cast<QKeyEvent*>(event), cxGrid1))
            return true;
    }
    return TBase_frm::eventFilter(watched, event);
}

void TDoHelp_frm::applySearch() {
    searched_ = edtSearch->text();
    // fetchAll runs before the filter is set, so the search is applied over all of the dataset's
    // rows.
    if (dataSet_)
        dataSet_->fetchAll();
    // proxy_ is always the PickFilter made in the constructor.
    static_cast<PickFilter*>(proxy_)->setSearch(dataSet_, edtSearch->text());
    if (proxy_->rowCount() > 0)
        cxGrid1->setCurrentIndex(proxy_->index(0, 0));
    else
        cxGrid1->setCurrentIndex({});
}

void TDoHelp_frm::btnOKClick() {
    const QModelIndex current = cxGrid1->currentIndex();
    // With no dataset, no highlighted row or an empty filtered list, OK closes as Cancel.
    if (!dataSet_ || !current.isValid() || proxy_->rowCount() == 0) {
        reject();
        return;
    }
    // A proxy row maps to its dataset row: with the filter showing source rows 3 and 7, picking
    // the second shown row moves the dataset to row 7.
    const int row = proxy_->mapToSource(current).row();
    // A failed move closes the list as Cancel, so the caller does not read a row that was never
    // reached.
    if (!dataSet_->moveTo(row)) {
        reject();
        return;
    }
    accept();
}

void TDoHelp_frm::btnCancelClick() {
    reject();
}

} // namespace vadu
