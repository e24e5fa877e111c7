// Object streams (new objects named by class), state streams (records of existing objects
// keyed by ID, the drag snapshot) and rendering lists of objects to images.
#include "frontdesk/canvas/GraphGeometry.h"
#include "frontdesk/canvas/PropertyStream.h"
#include "frontdesk/canvas/TGraphObject.h"
#include "frontdesk/canvas/THotelRoom.h"

namespace vadu::canvas {

namespace {
// The smallest object record: name length, a one-byte name, record length.
constexpr qint64 MinObjectRecord = 4 + 1 + 4;
// The smallest state record: ID and record length.
constexpr qint64 MinStateRecord = 4 + 4;
} // namespace

void THotelRoom::StoreOneObject(QIODevice& stream, TGraphObject* obj) {
    // A record is an int32 holding the name length plus its terminating zero, then the name bytes,
    // one zero byte, then the object's own data. For example, "Box" is written as 4, "Box", 0.
    const QByteArray name = QByteArray(obj->ClassName());
    WriteInt32(stream, static_cast<int32_t>(name.size() + 1));
    stream.write(name);
    stream.write("\0", 1);
    obj->SaveToStream(stream);
}

void THotelRoom::StoreObjects(QIODevice& stream, TGraphObjectList& list) {
    // The count comes first, then one record per object in list order.
    WriteInt32(stream, list.Count());
    for (int i = 0; i < list.Count(); ++i)
        StoreOneObject(stream, list[i]);
}

TGraphObject* THotelRoom::LoadOneObject(QIODevice& stream) {
    const int32_t len = ReadInt32(stream);
    // The length is bounded to 1..256 before anything is read, so a corrupt length cannot request
    // a huge buffer. Everything from the first zero byte onward is dropped from the name.
    if (len < 1 || len > 256)
        throw EReadError("Stream read error");
    QByteArray name = ReadExactly(stream, len);
    const int zero = name.indexOf('\0');
    if (zero >= 0)
        name.truncate(zero);
    TGraphObjectClass cls = FindGraphClass(QString::fromLatin1(name));
    // An unknown class name throws before any object exists.
    if (!cls)
        throw EClassNotFound(("Class " + name + " not found").toStdString());
    // The object is read in gsLoading state. If reading throws, the object is deleted and the
    // error passes on; AfterConstruction runs only after a complete read.
    TGraphObject* obj = cls->Create(this);
    obj->SetState(gsLoading);
    try {
        obj->LoadFromStream(stream);
    } catch (...) {
        delete obj;
        throw;
    }
    obj->AfterConstruction();
    return obj;
}

void THotelRoom::LoadObjects(QIODevice& stream) {
    const bool wasModified = modified_;
    // Only the outermost update lock may clear pendingChange_ on failure; a nested call leaves it
    // for its caller. Updates stay locked and queries suppressed for the whole load.
    const bool outermost = updateDepth_ == 0;
    LockUpdates();
    ++suppressQueries_;
    std::vector<TGraphObject*> created;
    try {
        const int32_t n = ReadInt32(stream);
        if (n > 0) {
            // A record takes at least 9 bytes, so a count that cannot fit in what is left is
            // rejected before any object is made. For example, 90 bytes left allow at most 10
            // objects.
            if (n > BytesLeft(stream) / MinObjectRecord)
                throw EReadError("Stream read error");
            for (int32_t i = 0; i < n; ++i)
                created.push_back(LoadOneObject(stream));
            for (TGraphObject* obj : created) {
                // Each loaded object receives a free ID. When that ID differs from the stored one,
                // every loaded object rewrites its references from the old ID to the new, so
                // references among the loaded objects stay consistent.
                const uint32_t oldID = obj->ID();
                const uint32_t newID = FreeIDFor(obj);
                if (oldID != newID)
                    for (TGraphObject* o : created)
                        o->ReplaceID(oldID, newID);
            }
            // Loaded runs only after all IDs are final.
            for (TGraphObject* obj : created)
                obj->Loaded();
        }
    } catch (...) {
        // A failed load leaves the canvas as it was: the objects read so far go again.
        for (auto it = created.rbegin(); it != created.rend(); ++it)
            if (objects_.IndexOf(*it) >= 0)
                (*it)->Free();
        --suppressQueries_;
        if (outermost)
            pendingChange_ = pcNone;
        UnlockUpdates();
        modified_ = wasModified;
        throw;
    }
    --suppressQueries_;
    UnlockUpdates();
}

// A state record is the object's ID followed by its data, with no class name, so restoring needs
// the object to exist already.
void THotelRoom::StoreObjectStates(QIODevice& stream, TGraphObjectList& list) {
    WriteInt32(stream, list.Count());
    for (int i = 0; i < list.Count(); ++i) {
        WriteInt32(stream, static_cast<int32_t>(list[i]->ID()));
        list[i]->SaveToStream(stream);
    }
}

void THotelRoom::RestoreObjectStates(QIODevice& stream) {
    LockUpdates();
    ++suppressQueries_;
    try {
        const int32_t n = ReadInt32(stream);
        // A negative count, or one above the bytes left divided by 8 (the smallest record), is
        // rejected.
        if (n < 0 || n > BytesLeft(stream) / MinStateRecord)
            throw EReadError("Stream read error");
        for (int32_t i = 0; i < n; ++i) {
            const uint32_t id = static_cast<uint32_t>(ReadInt32(stream));
            if (TGraphObject* obj = LookupObject(id))
                obj->LoadFromStream(stream);
            else
                TPropReader skip(stream); // the object went meanwhile: step over its record
        }
    } catch (...) {
        --suppressQueries_;
        UnlockUpdates();
        throw;
    }
    --suppressQueries_;
    UnlockUpdates();
}

QPicture THotelRoom::RenderToMetafile(TGraphObjectList& list) {
    const TRect r = ListBounds(list);
    QPicture picture;
    {
        QPainter painter(&picture);
        // The translation puts the list's top-left corner at the origin. The painter is scoped so
        // that it ends before the bounding rectangle is set.
        painter.translate(-r.Left, -r.Top);
        TCanvas canvas(&painter, true);
        PaintObjects(&canvas, list);
    }
    // The size is Width+1 by Height+1, so both edges are covered, e.g. Left 10 and Right 50 give
    // 41 columns, 10..50.
    picture.setBoundingRect(QRect(0, 0, r.Width() + 1, r.Height() + 1));
    return picture;
}

QImage THotelRoom::RenderToBitmap(TGraphObjectList& list) {
    const TRect r = ListBounds(list);
    QImage image(r.Width() + 1, r.Height() + 1, QImage::Format_RGB888);
    // The image starts white. The clip is one pixel wider on every side than the list bounds.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.translate(-r.Left, -r.Top);
    TCanvas canvas(&painter);
    canvas.SetClipRect(r.Inflate(1, 1));
    PaintObjects(&canvas, list);
    return image;
}

} // namespace vadu::canvas
