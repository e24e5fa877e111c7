/*
 * Builds the property editors for the designer's current selection and writes every edit straight
 * into the ReportTemplate it was given. showSelection throws away the previous editor body and
 * picks buildPage, buildBand or buildObject from the selection's indices. The builders add rows
 * through addNumber, addCheck and addColor, and each of these takes a callback that stores the new
 * value in the template. After storing, every editor calls changed, which emits modified so the
 * owner can repaint. The editors' callbacks hold references to the band or object being edited,
 * and the owner calls showSelection again after bands or objects are added or removed.
 */
#include "framework/report/designer/PropertyPanel.h"

#include "framework/MessageBox.h"
#include "framework/pages/PageServices.h"
#include "framework/pages/PictureSlot.h"

#include <QBuffer>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace vadu::report {

namespace {

// Collects the installed families that support Simplified Chinese, leaving out private ones. When
// none are found it falls back to the family of a default ReportFont, so the font combo is never
// empty.
QStringList chineseFontFamilies() {
    QStringList families;
    for (const QString& f : QFontDatabase::families(QFontDatabase::SimplifiedChinese))
        if (!QFontDatabase::isPrivateFamily(f))
            families << f;
    if (families.isEmpty())
        families << ReportFont().family;
    return families;
}

} // namespace

PropertyPanel::PropertyPanel(ReportTemplate* report, ReportDataSets offered, QWidget* parent)
    : QWidget(parent), report_(report), offered_(std::move(offered)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    auto* title = new QLabel(QStringLiteral("属性"), this);
    QFont f = title->font();
    f.setBold(true);
    title->setFont(f);
    layout->addWidget(title);
    // The stretch keeps the editors at the top. clear inserts each new body at index 1, which puts
    // it between the title and this stretch.
    layout->addStretch(1);
    setMinimumWidth(270);
    // A default selection has band -1, so the panel opens on the page properties.
    showSelection({});
}

void PropertyPanel::clear() {
    // The editors are replaced later, not at once: this may run inside a signal of one of them.
    if (body_) {
        // Hiding at once removes the old editors from view immediately, even though they are
        // deleted later.
        body_->hide();
        body_->deleteLater();
    }
    body_ = new QWidget(this);
    form_ = new QFormLayout(body_);
    form_->setContentsMargins(0, 0, 0, 0);
    form_->setLabelAlignment(Qt::AlignRight);
    // layout() is the QVBoxLayout made in the constructor, and index 1 puts the body directly
    // under the title.
    static_cast<QVBoxLayout*>(layout())->insertWidget(1, body_);
}

void PropertyPanel::changed() {
    emit modified();
}

void PropertyPanel::showSelection(const DesignSelection& s) {
    clear();
    // A band index out of range, including -1, shows the page. A valid band with an out-of-range
    // object index, including -1, shows the band.
    if (s.band < 0 || s.band >= int(report_->bands.size())) {
        buildPage();
        return;
    }
    ReportBand& band = report_->bands[size_t(s.band)];
    if (s.object < 0 || s.object >= int(band.objects.size()))
        buildBand(band);
    else
        buildObject(band.objects[size_t(s.object)]);
}

void PropertyPanel::addNumber(const QString& label, double value, double min, double max,
                              std::function<void(double)> apply, int decimals) {
    auto* spin = new QDoubleSpinBox(body_);
    spin->setDecimals(decimals);
    spin->setRange(min, max);
    // A positive decimals value means millimetres, with a step of 0.5 and an " mm" suffix. Zero
    // decimals, as used for font size, gives whole steps and no suffix.
    spin->setSingleStep(decimals > 0 ? 0.5 : 1);
    // The value is set before the connection exists, so filling in the starting value neither
    // calls apply nor emits modified.
    spin->setValue(value);
    spin->setSuffix(decimals > 0 ? QStringLiteral(" mm") : QString());
    connect(spin, &QDoubleSpinBox::valueChanged, this, [this, apply](double v) {
        apply(v);
        changed();
    });
    form_->addRow(label, spin);
}

void PropertyPanel::addCheck(const QString& label, bool value, std::function<void(bool)> apply) {
    auto* box = new QCheckBox(label, body_);
    // The check state is likewise set before connecting, so the starting state is not written
    // back.
    box->setChecked(value);
    connect(box, &QCheckBox::toggled, this, [this, apply](bool v) {
        apply(v);
        changed();
    });
    form_->addRow(QString(), box);
}

void PropertyPanel::addColor(const QString& label, const QColor& value, bool allowNone,
                             std::function<void(QColor)> apply) {
    auto* row = new QWidget(body_);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    auto* button = new QPushButton(row);
    // show paints the button in the colour and picks the text colour by lightness. For example,
    // lightness 100 is below 128 and gives white text, while 200 gives black. An invalid colour
    // shows the "none" caption with no style.
    auto show = [button](const QColor& c) {
        button->setText(c.isValid() ? c.name() : QStringLiteral("无"));
        button->setStyleSheet(c.isValid()
                                  ? QStringLiteral("background:%1;color:%2")
                                        .arg(c.name(), c.lightness() < 128 ? "white" : "black")
                                  : QString());
    };
    show(value);
    h->addWidget(button, 1);
    // The dialog opens on the colour captured when the row was built, or on white when that colour
    // was invalid.
    connect(button, &QPushButton::clicked, this, [this, button, show, apply, value]() {
        const QColor c = QColorDialog::getColor(value.isValid() ? value : Qt::white, button);
        // Cancelling the dialog returns an invalid colour, and that leaves the button and the
        // template unchanged.
        if (!c.isValid())
            return;
        show(c);
        apply(c);
        changed();
    });
    if (allowNone) {
        auto* none = new QPushButton(QStringLiteral("清除"), row);
        none->setMaximumWidth(48);
        // Clearing stores an invalid QColor, which this panel treats as having no colour.
        connect(none, &QPushButton::clicked, this, [this, show, apply]() {
            show(QColor());
            apply(QColor());
            changed();
        });
        h->addWidget(none);
    }
    form_->addRow(label, row);
}

void PropertyPanel::buildPage() {
    form_->addRow(new QLabel(QStringLiteral("页面"), body_));
    auto* preset = new QComboBox(body_);
    preset->addItems({QStringLiteral("自定义"), QStringLiteral("A4 纵向"),
                      QStringLiteral("A4 横向"), QStringLiteral("A5 纵向"),
                      QStringLiteral("80mm 小票")});
    // activated fires only when the user picks an entry, so the combo can stay on the custom entry
    // without applying anything.
    connect(preset, &QComboBox::activated, this, [this](int i) {
        // Rows follow the combo's order as width and height in millimetres. Row 0, the custom
        // entry, is returned from early and never applied.
        static const double sizes[][2] = {{0, 0}, {210, 297}, {297, 210}, {148, 210}, {80, 297}};
        if (i <= 0)
            return;
        report_->pageWidth = sizes[i][0];
        report_->pageHeight = sizes[i][1];
        // Only the receipt preset, entry 4, also sets both side margins to 3 mm.
        if (i == 4)
            report_->marginLeft = report_->marginRight = 3;
        changed();
        // The page editors are rebuilt so the width and height spin boxes show the new size. This
        // runs inside the combo's own signal.
        showSelection({});
    });
    form_->addRow(QStringLiteral("纸张"), preset);
    addNumber(QStringLiteral("纸宽"), report_->pageWidth, 20, 2000,
              [this](double v) { report_->pageWidth = v; });
    addNumber(QStringLiteral("纸高"), report_->pageHeight, 20, 5000,
              [this](double v) { report_->pageHeight = v; });
    addCheck(QStringLiteral("连续纸(高度随内容)"), report_->continuous,
             [this](bool v) { report_->continuous = v; });
    addNumber(QStringLiteral("左边距"), report_->marginLeft, 0, 100,
              [this](double v) { report_->marginLeft = v; });
    addNumber(QStringLiteral("右边距"), report_->marginRight, 0, 100,
              [this](double v) { report_->marginRight = v; });
    addNumber(QStringLiteral("上边距"), report_->marginTop, 0, 100,
              [this](double v) { report_->marginTop = v; });
    addNumber(QStringLiteral("下边距"), report_->marginBottom, 0, 100,
              [this](double v) { report_->marginBottom = v; });
}

void PropertyPanel::buildBand(ReportBand& band) {
    form_->addRow(QStringLiteral("报表带"), new QLabel(bandTypeCaption(band.type), body_));
    addNumber(QStringLiteral("高度"), band.height, 0, 1000, [&band](double v) { band.height = v; });
    if (band.type == BandType::MasterData) {
        auto* combo = new QComboBox(body_);
        // Item 0 has empty data and stands for no dataset. Every other item shows a dataset's user
        // name and keeps its internal name as data.
        combo->addItem(QStringLiteral("(无数据集,只打印一次)"), QString());
        for (const auto& ds : offered_)
            combo->addItem(ds->userName(), ds->name());
        int current = 0;
        // An item matches on its shown name, and also on its internal name when the band stores
        // one. When several items match, the last one is selected.
        for (int i = 1; i < combo->count(); ++i)
            if (combo->itemText(i) == band.dataSet &&
                (band.dataSetName.isEmpty() || combo->itemData(i).toString() == band.dataSetName))
                current = i;
        // When the band names a dataset that is not offered now, an extra entry carrying the "not
        // offered" suffix is appended and selected, so the stored choice stays visible and can be
        // kept.
        if (current == 0 && !band.dataSet.isEmpty()) { // designed against a dataset not offered now
            combo->addItem(band.dataSet + QStringLiteral(" (未提供)"), band.dataSetName);
            current = combo->count() - 1;
        }
        combo->setCurrentIndex(current);
        connect(combo, &QComboBox::activated, this, [this, combo, &band](int i) {
            // section cuts off the "not offered" suffix, so choosing the appended entry stores the
            // bare name again. Choosing item 0 clears both the name and the internal name.
            band.dataSet =
                i == 0 ? QString() : combo->itemText(i).section(QStringLiteral(" (未提供)"), 0, 0);
            band.dataSetName = combo->itemData(i).toString();
            changed();
        });
        form_->addRow(QStringLiteral("数据集"), combo);
    }
    if (band.type == BandType::GroupHeader) {
        auto* edit = new QLineEdit(band.condition, body_);
        edit->setPlaceholderText(QStringLiteral("如: 数据集.\"字段\""));
        // textEdited fires only on user typing, not when the text is set in code.
        connect(edit, &QLineEdit::textEdited, this, [this, &band](const QString& t) {
            band.condition = t;
            changed();
        });
        form_->addRow(QStringLiteral("分组条件"), edit);
        addCheck(QStringLiteral("每组从新页开始"), band.startNewPage,
                 [&band](bool v) { band.startNewPage = v; });
    }
}

void PropertyPanel::buildObject(ReportObject& o) {
    static const QStringList kinds = {QStringLiteral("文本"), QStringLiteral("线条"),
                                      QStringLiteral("方框"), QStringLiteral("图片")};
    // The caption list is indexed by the integer value of o.kind.
    form_->addRow(QStringLiteral("对象"), new QLabel(kinds[int(o.kind)], body_));
    auto* name = new QLineEdit(o.name, body_);
    connect(name, &QLineEdit::textEdited, this, [this, &o](const QString& t) {
        o.name = t;
        changed();
    });
    form_->addRow(QStringLiteral("名称"), name);
    if (o.kind == ObjectKind::Text) {
        auto* text = new QPlainTextEdit(o.text, body_);
        text->setFixedHeight(70);
        text->setToolTip(
            QStringLiteral("方括号中为表达式,如 [数据集.\"字段\"]、[SUM(数据集.\"金额\")]、"
                           "[Page]、[TotalPages]、[Date]、[GetControlValue('控件名')]"));
        connect(text, &QPlainTextEdit::textChanged, this, [this, text, &o]() {
            o.text = text->toPlainText();
            changed();
        });
        form_->addRow(QStringLiteral("内容"), text);
    }
    // Lines accept a negative width and height down to -2000. All other kinds stop at 0.
    const double minSize = o.kind == ObjectKind::Line ? -2000 : 0;
    // moveLeft and moveTop shift the rectangle while keeping its size. setWidth and setHeight
    // below keep its top-left corner fixed.
    addNumber(QStringLiteral("左"), o.rect.x(), -100, 2000, [&o](double v) { o.rect.moveLeft(v); });
    addNumber(QStringLiteral("上"), o.rect.y(), -100, 2000, [&o](double v) { o.rect.moveTop(v); });
    addNumber(QStringLiteral("宽"), o.rect.width(), minSize, 2000,
              [&o](double v) { o.rect.setWidth(v); });
    addNumber(QStringLiteral("高"), o.rect.height(), minSize, 2000,
              [&o](double v) { o.rect.setHeight(v); });
    if (o.kind == ObjectKind::Text) {
        auto* family = new QComboBox(body_);
        family->addItems(chineseFontFamilies());
        // A stored family that is not installed here is still added, so it appears as the current
        // choice and is not silently replaced.
        if (family->findText(o.font.family) < 0)
            family->addItem(o.font.family);
        family->setCurrentText(o.font.family);
        connect(family, &QComboBox::textActivated, this, [this, &o](const QString& f) {
            o.font.family = f;
            changed();
        });
        form_->addRow(QStringLiteral("字体"), family);
        // A decimals value of 0 gives whole font sizes from 4 to 72 with no millimetre suffix.
        addNumber(
            QStringLiteral("字号"), o.font.size, 4, 72, [&o](double v) { o.font.size = v; }, 0);
        addCheck(QStringLiteral("粗体"), o.font.bold, [&o](bool v) { o.font.bold = v; });
        addCheck(QStringLiteral("斜体"), o.font.italic, [&o](bool v) { o.font.italic = v; });
        addCheck(QStringLiteral("下划线"), o.font.underline,
                 [&o](bool v) { o.font.underline = v; });
        auto* h = new QComboBox(body_);
        h->addItems({QStringLiteral("左对齐"), QStringLiteral("居中"), QStringLiteral("右对齐")});
        // The combo index is used directly as the integer value of HAlign, both here and when
        // writing back.
        h->setCurrentIndex(int(o.hAlign));
        connect(h, &QComboBox::activated, this, [this, &o](int i) {
            o.hAlign = HAlign(i);
            changed();
        });
        form_->addRow(QStringLiteral("水平对齐"), h);
        auto* v = new QComboBox(body_);
        v->addItems({QStringLiteral("顶端"), QStringLiteral("居中"), QStringLiteral("底端")});
        v->setCurrentIndex(int(o.vAlign));
        connect(v, &QComboBox::activated, this, [this, &o](int i) {
            o.vAlign = VAlign(i);
            changed();
        });
        form_->addRow(QStringLiteral("垂直对齐"), v);
        addCheck(QStringLiteral("自动换行"), o.wordWrap, [&o](bool b) { o.wordWrap = b; });
        addCheck(QStringLiteral("随内容增高"), o.grow, [&o](bool b) { o.grow = b; });
        auto* decimals = new QSpinBox(body_);
        // The minimum, -1, is shown with the special "as is" text. Values 0 to 6 set a fixed
        // number of decimals.
        decimals->setRange(-1, 6);
        decimals->setSpecialValueText(QStringLiteral("原样"));
        decimals->setValue(o.decimals);
        connect(decimals, &QSpinBox::valueChanged, this, [this, &o](int d) {
            o.decimals = d;
            changed();
        });
        form_->addRow(QStringLiteral("小数位数"), decimals);
        auto* frame = new QWidget(body_);
        auto* fh = new QHBoxLayout(frame);
        fh->setContentsMargins(0, 0, 0, 0);
        const std::pair<const char*, int> sides[] = {
            {"左", FrameLeft}, {"上", FrameTop}, {"右", FrameRight}, {"下", FrameBottom}};
        for (const auto& [caption, side] : sides) {
            auto* box = new QCheckBox(QString::fromUtf8(caption), frame);
            // frame is a bit set, and each box sets or clears one side's bit. For example, a frame
            // with the left and top bits loses only the top bit when top is unchecked.
            box->setChecked(o.frame & side);
            // The init-capture copies the structured binding's side into the lambda.
            connect(box, &QCheckBox::toggled, this, [this, &o, side = side](bool on) {
                o.frame = on ? (o.frame | side) : (o.frame & ~side);
                changed();
            });
            fh->addWidget(box);
        }
        form_->addRow(QStringLiteral("边框"), frame);
    }
    // Pictures get no line width or colour rows. Text and boxes also get a fill colour that can be
    // cleared.
    if (o.kind != ObjectKind::Picture) {
        addNumber(QStringLiteral("线宽"), o.lineWidth, 0, 5, [&o](double v) { o.lineWidth = v; });
        addColor(QStringLiteral("颜色"), o.color, false, [&o](QColor c) { o.color = c; });
    }
    if (o.kind == ObjectKind::Text || o.kind == ObjectKind::Box)
        addColor(QStringLiteral("底色"), o.fill, true, [&o](QColor c) { o.fill = c; });
    if (o.kind == ObjectKind::Picture) {
        auto* pick = new QPushButton(QStringLiteral("选择图片..."), body_);
        connect(pick, &QPushButton::clicked, this, [this, &o, pick]() {
            const QString file =
                framework::chooseOpenFile(pick, QStringLiteral("选择图片"),
                                          QStringLiteral("图片 (*.png *.jpg *.jpeg *.bmp *.gif)"));
            if (file.isEmpty())
                return;
            // Read as every chosen picture is: never a file of the program's own.
            QString refusal;
            // A non-empty refusal text is shown as a warning and ends the handler before any
            // decoding.
            const std::optional<QByteArray> bytes = framework::readPictureFile(file, &refusal);
            if (!refusal.isEmpty()) {
                ShowWarningMsg(refusal);
                return;
            }
            // When no bytes are returned, the image is null and gets the same message as data that
            // cannot be decoded.
            const QImage image = bytes ? QImage::fromData(*bytes) : QImage();
            if (image.isNull()) {
                ShowWarningMsg(QStringLiteral("文件[%1]不是可用的图片!").arg(file));
                return;
            }
            // Whatever its source format, the picture is stored in o.picture re-encoded as PNG
            // bytes.
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
            o.picture = png;
            changed();
        });
        form_->addRow(QStringLiteral("图片"), pick);
    }
}

} // namespace vadu::report
