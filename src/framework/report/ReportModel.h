#pragma once

#include <QByteArray>
#include <QColor>
#include <QRectF>
#include <QString>
#include <vector>

namespace vadu::report {

// The template of a report: a page with bands stacked from top to bottom, each band holding
// objects placed in millimetres relative to the band's top-left corner.

enum class BandType {
    ReportTitle,  // once, at the top of the first page
    PageHeader,   // at the top of every page
    ColumnHeader, // below the page header on every page
    GroupHeader,  // before a group of rows of the master data band that follows it
    MasterData,   // once per row of its dataset (once when it names no dataset)
    GroupFooter,  // after a group of rows of the master data band before it
    PageFooter,   // at the bottom of every page
    Summary,      // once, after all data
};

enum class ObjectKind { Text, Line, Box, Picture };

// Frame sides of a text object.
enum FrameSide { FrameLeft = 1, FrameTop = 2, FrameRight = 4, FrameBottom = 8, FrameAll = 15 };

struct ReportFont {
    QString family = QStringLiteral("Noto Sans CJK SC");
    double size = 10; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const ReportFont&) const = default;
};

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };

struct ReportObject {
    ObjectKind kind = ObjectKind::Text;
    QString name;
    QRectF rect; // mm, relative to the band; a line runs from topLeft to bottomRight
    // Text: fixed text with expressions in square brackets, e.g. "合计：[SUM(销售."金额")]".
    QString text;
    ReportFont font;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Center;
    bool wordWrap = false;
    // With wordWrap: the object grows downward to show every line of its text, and its band
    // with it (a long item name on a receipt).
    bool grow = false;
    int decimals = -1;      // numbers shown with this many decimals; -1 as they come
    int frame = 0;          // FrameSide flags (text); boxes always have all sides
    double lineWidth = 0.2; // mm
    QColor color = Qt::black;
    QColor fill;        // invalid: no fill
    QByteArray picture; // PNG data of a picture object
};

struct ReportBand {
    BandType type = BandType::MasterData;
    double height = 8;         // mm
    QString dataSet;           // master data: the dataset's report name
    QString dataSetName;       // master data: the component name it was designed against
    QString condition;         // group header: expression whose change starts a new group
    bool startNewPage = false; // group header: each group after the first starts a page
    std::vector<ReportObject> objects;
};

// A dataset the template was designed against: its component name and report name.
struct DataSetRef {
    QString name;
    QString userName;
    bool operator==(const DataSetRef&) const = default;
};

struct ReportTemplate {
    static constexpr int kFormatVersion = 1;
    double pageWidth = 210; // mm
    double pageHeight = 297;
    double marginLeft = 10;
    double marginTop = 10;
    double marginRight = 10;
    double marginBottom = 10;
    // Continuous paper (a roll printer): one page whose height follows the content; the page
    // height above is not used and nothing breaks into pages.
    bool continuous = false;
    std::vector<DataSetRef> dataSets;
    std::vector<ReportBand> bands;

    double contentWidth() const { return pageWidth - marginLeft - marginRight; }
};

QString bandTypeCaption(BandType type);

} // namespace vadu::report
