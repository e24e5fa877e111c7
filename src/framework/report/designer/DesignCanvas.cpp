/*
 * Draws a report template as stacked bands and edits it in place with mouse and keyboard. Each
 * band is a caption strip of kCaptionHeight pixels followed by its area of height millimetres at
 * kPixelsPerMm pixels per millimetre, starting kOuter pixels from the top and left; bandRect,
 * objectRect and the hit tests bandAt, bandEdgeAt and objectAt all derive from this one layout, so
 * painting and hit-testing agree. A press picks a drag mode, moves change the template through the
 * report_ pointer in half-millimetre steps and emit modified, and the selection lives in
 * selection_ and is announced through selectionChanged.
 */
#include "framework/report/designer/DesignCanvas.h"

#include "framework/report/ReportPainter.h"

#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace vadu::report {

namespace {

constexpr double k = DesignCanvas::kPixelsPerMm;
constexpr int kOuter = 16; // grey border around the page

// Master data bands show their dataset, or a placeholder when none is set; group headers show a
// non-empty condition.
QString bandCaption(const ReportBand& b) {
    QString caption = bandTypeCaption(b.type);
    if (b.type == BandType::MasterData)
        caption +=
            QStringLiteral(": ") + (b.dataSet.isEmpty() ? QStringLiteral("(无数据集)") : b.dataSet);
    if (b.type == BandType::GroupHeader && !b.condition.isEmpty())
        caption += QStringLiteral(": ") + b.condition;
    return caption;
}

} // namespace

// The canvas does not own the template, so report_ must outlive it. Strong focus lets it take the
// arrow and Delete keys; mouse tracking gives cursor feedback with no button pressed.
DesignCanvas::DesignCanvas(ReportTemplate* report, QWidget* parent)
    : QWidget(parent), report_(report) {
    setAcceptDrops(true);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xd8, 0xdc, 0xe2));
    setPalette(pal);
}

double DesignCanvas::pageLeft() const {
    return kOuter;
}

QSize DesignCanvas::sizeHint() const {
    // Two bands of 20 and 10 mm give a height of kOuter + 2·kCaptionHeight + 30·k, plus kOuter and
    // 60 spare pixels; the width is the page width plus the border on both sides.
    double h = kOuter;
    for (const ReportBand& b : report_->bands)
        h += kCaptionHeight + b.height * k;
    return QSize(int(report_->pageWidth * k) + 2 * kOuter, int(h) + kOuter + 60);
}

// Walks the bands top down, adding each caption before its area; the area is shifted by the left
// margin and as wide as the content width, not the page. An index past the end gives an empty
// rect.
QRectF DesignCanvas::bandRect(int band) const {
    double y = kOuter;
    for (int i = 0; i < int(report_->bands.size()); ++i) {
        const ReportBand& b = report_->bands[size_t(i)];
        y += kCaptionHeight;
        if (i == band)
            return QRectF(pageLeft() + report_->marginLeft * k, y, report_->contentWidth() * k,
                          b.height * k);
        y += b.height * k;
    }
    return {};
}

QRectF DesignCanvas::objectRect(int band, int object) const {
    const QRectF b = bandRect(band);
    const QRectF r = report_->bands[size_t(band)].objects[size_t(object)].rect;
    // Object rects are millimetres relative to their band area; normalized turns the negative
    // sizes that lines may have into a positive rect for drawing and hit tests.
    return QRectF(b.x() + r.x() * k, b.y() + r.y() * k, r.width() * k, r.height() * k).normalized();
}

QRectF DesignCanvas::handleRect(const QRectF& o) const {
    // An 8-pixel square centred on the bottom-right corner.
    return QRectF(o.right() - 4, o.bottom() - 4, 8, 8);
}

void DesignCanvas::setSelection(const DesignSelection& selection) {
    // An equal selection is ignored, with no repaint or signal.
    if (selection_ == selection)
        return;
    selection_ = selection;
    update();
    emit selectionChanged(selection_);
}

// Called after the template changes shape: clears a selection whose band is gone, or only the
// object part when its index is past the end, without emitting selectionChanged, then resizes to
// the new sizeHint.
void DesignCanvas::templateChanged() {
    if (selection_.band >= int(report_->bands.size()))
        selection_ = {};
    else if (selection_.band >= 0 &&
             selection_.object >= int(report_->bands[size_t(selection_.band)].objects.size()))
        selection_.object = -1;
    resize(sizeHint());
    updateGeometry();
    update();
}

ReportObject* DesignCanvas::selectedObject() {
    // Null when only a band or nothing is selected; the indexes are taken as in range, which
    // templateChanged keeps.
    if (selection_.band < 0 || selection_.object < 0)
        return nullptr;
    return &report_->bands[size_t(selection_.band)].objects[size_t(selection_.object)];
}

// 12.3 mm doubles to 24.6, rounds to 25 and halves to 12.5; 12.2 mm gives 12.0.
double DesignCanvas::snap(double mm) {
    return std::round(mm * 2) / 2; // half millimetres
}

void DesignCanvas::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const double pageWidth = report_->pageWidth * k;
    double y = kOuter;
    // The white page runs from the first caption to the last band's bottom: sizeHint's height
    // without the 60 spare pixels and both borders.
    const QRectF pageRect(pageLeft(), kOuter, pageWidth, sizeHint().height() - 60 - 2 * kOuter);
    p.fillRect(pageRect, Qt::white);
    QFont captionFont = font();
    captionFont.setPointSizeF(8.5);
    for (int i = 0; i < int(report_->bands.size()); ++i) {
        const ReportBand& b = report_->bands[size_t(i)];
        const QRectF caption(pageLeft(), y, pageWidth, kCaptionHeight);
        // A band counts as selected only when no object in it is.
        const bool bandSelected = selection_.band == i && selection_.object < 0;
        p.fillRect(caption, bandSelected ? QColor(0x3d, 0x7e, 0xd6) : QColor(0xe6, 0xec, 0xf5));
        p.setPen(bandSelected ? Qt::white : QColor(0x33, 0x44, 0x66));
        p.setFont(captionFont);
        p.drawText(caption.adjusted(6, 0, -6, 0), Qt::AlignVCenter | Qt::AlignLeft, bandCaption(b));
        y += kCaptionHeight;
        const QRectF area = bandRect(i);
        // Light grid every 5 mm and the margins.
        p.setPen(QColor(0xee, 0xee, 0xee));
        for (double gx = area.left(); gx < area.right(); gx += 5 * k)
            p.drawLine(QPointF(gx, area.top()), QPointF(gx, area.bottom()));
        p.setPen(QPen(QColor(0xb0, 0xb8, 0xc8), 1, Qt::DashLine));
        // The dashed line marks the band's bottom across the page width, the edge bandEdgeAt lets
        // the user drag.
        p.drawLine(area.bottomLeft(), QPointF(pageLeft() + pageWidth, area.bottom()));
        p.save();
        // Objects are clipped to their band plus one pixel, so one moved past the band edge is cut
        // off rather than drawn over its neighbours.
        p.setClipRect(area.adjusted(-1, -1, 1, 1));
        for (int j = 0; j < int(b.objects.size()); ++j) {
            const ReportObject& o = b.objects[size_t(j)];
            // paintObject gets canvas millimetres: the band area's pixel origin divided by k plus
            // the object's offset.
            const QRectF mm(area.x() / k + o.rect.x(), area.y() / k + o.rect.y(), o.rect.width(),
                            o.rect.height());
            // Frameless text gets a dotted outline so it stays visible and easy to pick.
            if (o.kind == ObjectKind::Text && !o.frame) {
                p.setPen(QPen(QColor(0xc8, 0xc8, 0xc8), 1, Qt::DotLine));
                p.drawRect(objectRect(i, j));
            }
            paintObject(p, o, mm, o.text, k);
        }
        p.restore();
        y += b.height * k;
    }
    if (report_->bands.empty()) {
        p.setPen(Qt::gray);
        p.drawText(pageRect.adjusted(0, 40, 0, 0), Qt::AlignHCenter | Qt::AlignTop,
                   QStringLiteral("请先用工具栏的\"添加报表带\"添加报表带,再从左侧拖入字段"));
    }
    // The selection is range-checked again before its outline and resize handle are drawn.
    if (selection_.band >= 0 && selection_.object >= 0 &&
        selection_.band < int(report_->bands.size()) &&
        selection_.object < int(report_->bands[size_t(selection_.band)].objects.size())) {
        const QRectF r = objectRect(selection_.band, selection_.object);
        p.setPen(QPen(QColor(0x1e, 0x6f, 0xe8), 1.5, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.adjusted(-1, -1, 1, 1));
        p.fillRect(handleRect(r), QColor(0x1e, 0x6f, 0xe8));
    }
}

int DesignCanvas::bandAt(const QPointF& pos) const {
    for (int i = 0; i < int(report_->bands.size()); ++i) {
        const QRectF area = bandRect(i);
        // The hit area spans the page width and includes the caption, so clicking the caption
        // selects the band.
        const QRectF withCaption(pageLeft(), area.top() - kCaptionHeight, report_->pageWidth * k,
                                 area.height() + kCaptionHeight);
        if (withCaption.contains(pos))
            return i;
    }
    return -1;
}

int DesignCanvas::bandEdgeAt(const QPointF& pos) const {
    for (int i = 0; i < int(report_->bands.size()); ++i) {
        const QRectF area = bandRect(i);
        // Within 3 pixels of a band's bottom, across the page width; the first matching band wins.
        if (std::abs(pos.y() - area.bottom()) <= 3 && pos.x() >= pageLeft() &&
            pos.x() <= pageLeft() + report_->pageWidth * k)
            return i;
    }
    return -1;
}

int DesignCanvas::objectAt(int band, const QPointF& pos) const {
    if (band < 0)
        return -1;
    const auto& objects = report_->bands[size_t(band)].objects;
    // Searches from the last object, the one painted on top, with a 3-pixel tolerance so thin
    // lines can be picked.
    for (int j = int(objects.size()) - 1; j >= 0; --j) {
        if (objectRect(band, j).adjusted(-3, -3, 3, 3).contains(pos))
            return j;
    }
    return -1;
}

// The press order is the selected object's resize handle, then a band edge, then an object or band
// under the cursor; start values are saved so each move is computed from the press, not
// accumulated.
void DesignCanvas::mousePressEvent(QMouseEvent* e) {
    setFocus();
    if (e->button() != Qt::LeftButton)
        return;
    const QPointF pos = e->position();
    dragStart_ = pos;
    // The resize handle of the selected object comes first.
    if (ReportObject* o = selectedObject()) {
        if (handleRect(objectRect(selection_.band, selection_.object)).contains(pos)) {
            drag_ = Drag::Resize;
            startRect_ = o->rect;
            return;
        }
    }
    const int edge = bandEdgeAt(pos);
    if (edge >= 0) {
        setSelection({edge, -1});
        drag_ = Drag::BandHeight;
        startHeight_ = report_->bands[size_t(edge)].height;
        return;
    }
    const int band = bandAt(pos);
    const int object = objectAt(band, pos);
    // A press outside every band selects nothing (-1, -1); inside a band but off its objects it
    // selects the band, and only an object starts a move.
    setSelection({band, object});
    if (object >= 0) {
        drag_ = Drag::Move;
        startRect_ = report_->bands[size_t(band)].objects[size_t(object)].rect;
    }
}

void DesignCanvas::mouseMoveEvent(QMouseEvent* e) {
    const QPointF pos = e->position();
    if (drag_ == Drag::None) {
        if (ReportObject* o = selectedObject();
            o && handleRect(objectRect(selection_.band, selection_.object)).contains(pos))
            setCursor(Qt::SizeFDiagCursor);
        else if (bandEdgeAt(pos) >= 0)
            setCursor(Qt::SizeVerCursor);
        else if (objectAt(bandAt(pos), pos) >= 0)
            setCursor(Qt::SizeAllCursor);
        else
            unsetCursor();
        return;
    }
    // The offset since the press in millimetres; recomputing from the saved start keeps snapping
    // from drifting.
    const QPointF deltaMm = (pos - dragStart_) / k;
    if (drag_ == Drag::BandHeight) {
        // Clamped between 0 and the page height; templateChanged is needed because a height shifts
        // every band below and the widget size.
        report_->bands[size_t(selection_.band)].height =
            std::clamp(snap(startHeight_ + deltaMm.y()), 0.0, report_->pageHeight);
        templateChanged();
        emit modified();
        return;
    }
    ReportObject* o = selectedObject();
    if (!o)
        return;
    if (drag_ == Drag::Move) {
        o->rect.moveTo(snap(startRect_.x() + deltaMm.x()), snap(startRect_.y() + deltaMm.y()));
    } else {
        // Lines may reach -1000 mm so they can point in any direction; other objects keep at least
        // 1 mm. Dragging a 10 mm width 12 mm left gives 1 for text and -2 for a line.
        const double minSize = o->kind == ObjectKind::Line ? -1000 : 1;
        o->rect.setWidth(std::max(minSize, snap(startRect_.width() + deltaMm.x())));
        o->rect.setHeight(std::max(o->kind == ObjectKind::Line ? -1000.0 : 1.0,
                                   snap(startRect_.height() + deltaMm.y())));
    }
    // A move or resize leaves the band layout alone, so a repaint is enough.
    update();
    emit modified();
}

void DesignCanvas::mouseReleaseEvent(QMouseEvent*) {
    if (drag_ != Drag::None) {
        drag_ = Drag::None;
        // Emitted directly because setSelection would drop an unchanged selection.
        emit selectionChanged(selection_); // the property panel shows the new place
    }
}

void DesignCanvas::keyPressEvent(QKeyEvent* e) {
    ReportObject* o = selectedObject();
    if (!o) {
        QWidget::keyPressEvent(e);
        return;
    }
    // Arrows nudge by half a millimetre, or 5 mm with Shift; any other key goes to the base
    // handler with no signals.
    const double step = (e->modifiers() & Qt::ShiftModifier) ? 5 : 0.5;
    switch (e->key()) {
    case Qt::Key_Left:
        o->rect.translate(-step, 0);
        break;
    case Qt::Key_Right:
        o->rect.translate(step, 0);
        break;
    case Qt::Key_Up:
        o->rect.translate(0, -step);
        break;
    case Qt::Key_Down:
        o->rect.translate(0, step);
        break;
    case Qt::Key_Delete: {
        auto& objects = report_->bands[size_t(selection_.band)].objects;
        // The object is removed and the selection falls back to its band.
        objects.erase(objects.begin() + selection_.object);
        setSelection({selection_.band, -1});
        break;
    }
    default:
        QWidget::keyPressEvent(e);
        return;
    }
    update();
    emit modified();
    emit selectionChanged(selection_);
}

void DesignCanvas::dragEnterEvent(QDragEnterEvent* e) {
    // Any text drag is accepted on entry; dragMoveEvent then refuses positions outside every band.
    if (e->mimeData()->hasText())
        e->acceptProposedAction();
}

void DesignCanvas::dragMoveEvent(QDragMoveEvent* e) {
    if (e->mimeData()->hasText() && bandAt(e->position()) >= 0)
        e->acceptProposedAction();
    else
        e->ignore();
}

void DesignCanvas::dropEvent(QDropEvent* e) {
    if (e->mimeData()->hasText() && dropText(e->mimeData()->text(), e->position()))
        e->acceptProposedAction();
}

bool DesignCanvas::dropText(const QString& text, const QPointF& pos) {
    const int band = bandAt(pos);
    if (band < 0)
        return false;
    const QRectF area = bandRect(band);
    ReportObject o;
    o.kind = ObjectKind::Text;
    o.text = text;
    const double x = snap((pos.x() - area.x()) / k);
    const double y = snap(std::max(0.0, (pos.y() - area.y()) / k));
    o.rect = QRectF(std::max(0.0, x), y, 30, 6);
    auto& objects = report_->bands[size_t(band)].objects;
    objects.push_back(o);
    templateChanged();
    setSelection({band, int(objects.size()) - 1});
    emit modified();
    return true;
}

} // namespace vadu::report
