// Writing one graph object's state record and reading it back: its published properties,
// then its defined ones (the application's custom data), each under the prefix "G.".
#include "frontdesk/canvas/PropertyStream.h"
#include "frontdesk/canvas/StyleStreaming.h"
#include "frontdesk/canvas/TGraphObject.h"
#include "frontdesk/canvas/THotelRoom.h"

#include <QBuffer>

namespace vadu::canvas {

// Font is written only when the object has its own font. ParentFont always follows it, so on
// reading, a parent font that is true overrides the false that G.Font sets.
void TGraphObject::WritePublished(TPropWriter& w) const {
    w.WriteString(QStringLiteral("G.Text"), text_);
    w.WriteString(QStringLiteral("G.LeftTopText"), leftTopText_);
    w.WriteString(QStringLiteral("G.RightTopText"), rightTopText_);
    w.WriteString(QStringLiteral("G.LeftBottomText"), leftBottomText_);
    w.WriteString(QStringLiteral("G.RightBottomText"), rightBottomText_);
    w.WriteString(QStringLiteral("G.Hint"), hint_);
    WriteBrush(w, QStringLiteral("G.Brush"), brush_);
    WritePen(w, QStringLiteral("G.Pen"), pen_);
    if (!parentFont_)
        WriteFont(w, QStringLiteral("G.Font"), font_);
    w.WriteBoolean(QStringLiteral("G.ParentFont"), parentFont_);
    // Only these three flags are streamed, and any other bits in options_ are not written.
    QStringList opts;
    if (options_ & goLinkable)
        opts << QStringLiteral("goLinkable");
    if (options_ & goSelectable)
        opts << QStringLiteral("goSelectable");
    if (options_ & goShowCaption)
        opts << QStringLiteral("goShowCaption");
    w.WriteSet(QStringLiteral("G.Options"), opts);
    w.WriteBoolean(QStringLiteral("G.Visible"), visible_);
    w.WriteInteger(QStringLiteral("G.Tag"), tag_);
    w.WriteBoolean(QStringLiteral("G.HasCustomData"), hasCustomData_);
}

void TGraphObject::WriteDefined(TPropWriter& w) {
    if (hasCustomData_)
        WriteCustomData(w);
}

// The owner's write handler fills an in-memory buffer, which is stored with its own 4-byte length
// inside the binary entry. For example, 10 bytes of data become a 14-byte value.
void TGraphObject::WriteCustomData(TPropWriter& w) {
    QByteArray data;
    QBuffer mem(&data);
    mem.open(QIODevice::ReadWrite);
    owner_->FireObjectWrite(this, &mem);
    w.WriteBinary(QStringLiteral("G.CustomData"),
                  Int32Bytes(static_cast<int32_t>(data.size())) + data);
}

// The inner length must match the rest of the value exactly. Empty data returns without calling
// the owner's read handler.
void TGraphObject::ReadCustomData(const QByteArray& bytes) {
    if (bytes.size() < 4)
        throw EReadError("Stream read error");
    const int32_t count = Int32FromBytes(bytes, 0);
    if (count < 0 || count != bytes.size() - 4)
        throw EReadError("Stream read error");
    if (count < 1)
        return;
    // The handler reads a copy of the data after the 4-byte prefix.
    QByteArray data = bytes.mid(4);
    QBuffer mem(&data);
    mem.open(QIODevice::ReadOnly);
    owner_->FireObjectRead(this, &mem);
}

// The brush, pen and font helpers match their own names and report whether they consumed the
// entry.
bool TGraphObject::ReadProperty(const TPropValue& v) {
    const QString& n = v.Name;
    if (n == QLatin1String("G.Text"))
        text_ = v.Str;
    else if (n == QLatin1String("G.LeftTopText"))
        leftTopText_ = v.Str;
    else if (n == QLatin1String("G.RightTopText"))
        rightTopText_ = v.Str;
    else if (n == QLatin1String("G.LeftBottomText"))
        leftBottomText_ = v.Str;
    else if (n == QLatin1String("G.RightBottomText"))
        rightBottomText_ = v.Str;
    else if (n == QLatin1String("G.Hint"))
        hint_ = v.Str;
    else if (ReadBrushProperty(v, QStringLiteral("G.Brush"), brush_) ||
             ReadPenProperty(v, QStringLiteral("G.Pen"), pen_))
        return true;
    else if (ReadFontProperty(v, QStringLiteral("G.Font"), font_))
        parentFont_ = false;
    else if (n == QLatin1String("G.ParentFont")) {
        // Switching to the parent font copies the owner's font into font_. When the parent font is
        // already in use, nothing is copied.
        if (v.Bool && !parentFont_)
            font_.Assign(*owner_->Font());
        parentFont_ = v.Bool;
    } else if (n == QLatin1String("G.Options")) {
        // The options are replaced as a whole, and unknown members are dropped.
        TGraphObjectOptions o = 0;
        for (const QString& m : v.Idents) {
            if (m == QLatin1String("goLinkable"))
                o |= goLinkable;
            else if (m == QLatin1String("goSelectable"))
                o |= goSelectable;
            else if (m == QLatin1String("goShowCaption"))
                o |= goShowCaption;
        }
        options_ = o;
    } else if (n == QLatin1String("G.Visible"))
        visible_ = v.Bool;
    else if (n == QLatin1String("G.Tag"))
        tag_ = v.Int;
    else if (n == QLatin1String("G.HasCustomData"))
        hasCustomData_ = v.Bool;
    else if (n == QLatin1String("G.CustomData"))
        ReadCustomData(v.Bytes);
    else
        return false;
    return true;
}

// gsWriting is set for the whole call and cleared on both paths. The record starts with ID, then
// the published and then the defined entries. Entries collect in the writer until Flush, so a
// throw while building them writes nothing to the stream.
void TGraphObject::SaveToStream(QIODevice& stream) {
    states_ |= gsWriting;
    try {
        TPropWriter w;
        w.WriteInteger(QStringLiteral("ID"), static_cast<int32_t>(id_));
        WritePublished(w);
        WriteDefined(w);
        w.Flush(stream);
    } catch (...) {
        states_ &= ~gsWriting;
        throw;
    }
    states_ &= ~gsWriting;
}

// TPropReader takes the whole record before any entry is applied. gsReading is cleared before
// Initialize, which is skipped while the object is still being created.
void TGraphObject::LoadFromStream(QIODevice& stream) {
    BeginUpdate();
    states_ |= gsReading;
    try {
        TPropReader r(stream);
        TPropValue v;
        while (r.Next(v)) {
            if (v.Name == QLatin1String("ID"))
                id_ = static_cast<uint32_t>(v.Int);
            else
                ReadProperty(v); // names this version does not know are skipped
        }
        states_ &= ~gsReading;
        if (!(states_ & gsCreating))
            Initialize();
    } catch (...) {
        states_ &= ~gsReading;
        EndUpdate();
        throw;
    }
    EndUpdate();
}

} // namespace vadu::canvas
