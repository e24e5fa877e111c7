#include "framework/report/ReportEngine.h"

#include "framework/Clock.h"
#include "framework/report/ReportError.h"
#include "framework/report/ReportExpression.h"
#include "framework/report/ReportPainter.h"

#include <QHash>
#include <algorithm>
#include <limits>
#include <map>

namespace vadu::report {

namespace {

// Stands for the page count until all pages are laid out.
const QChar kTotalPagesMark(0xE000);

struct Section {
    const ReportBand* data = nullptr;
    std::vector<const ReportBand*> headers; // outer to inner
    std::vector<const ReportBand*> footers; // inner to outer
};

// Which rows an aggregate runs over while a band is printed.
struct Scope {
    enum Kind { All, Range, Page } kind = All;
    int slot = -1;
    int first = 0;
    int last = -1;
};

class Layout : public ExprContext {
public:
    Layout(std::shared_ptr<const ReportTemplate> report, const ReportDataSets& offered,
           const ControlValueFn& controlValue, const QDateTime& now)
        : report_(std::move(report)), slots_(offered), controlValue_(controlValue), now_(now) {
        cursor_.assign(slots_.size(), 0);
        pageRows_.assign(slots_.size(), {});
        compile();
    }

    const QStringList& unknownNames() const { return unknown_; }

    PreparedReport run() {
        result_.layout = report_;
        result_.paperSize = {report_->pageWidth, report_->pageHeight};
        result_.unknownNames = unknown_;
        startPage();
        for (const Section& s : sections_)
            runSection(s);
        if (summary_)
            place(*summary_, Scope{});
        finishPage();
        const QString total = QString::number(result_.pages.size());
        for (PreparedPage& page : result_.pages)
            for (PreparedItem& item : page.items)
                if (item.text.contains(kTotalPagesMark))
                    item.text.replace(kTotalPagesMark, total);
        return std::move(result_);
    }

    // ExprContext
    QVariant fieldValue(int slot, int field) override {
        return slots_[size_t(slot)]->value(cursor_[size_t(slot)], field);
    }
    std::optional<db::ColumnKind> fieldKind(int slot, int field) override {
        return slots_[size_t(slot)]->fieldKind(field);
    }
    QVariant variable(Variable v) override {
        switch (v) {
        case Variable::Page:
            return int(result_.pages.size());
        case Variable::TotalPages:
            return QString(kTotalPagesMark);
        case Variable::Date:
            return now_.date();
        case Variable::Time:
            return now_.time().toString(QStringLiteral("HH:mm:ss"));
        case Variable::Line:
            return line_;
        }
        return {};
    }
    QVariant aggregate(Aggregate fn, const ExprNode* arg, int slot) override {
        if (slot < 0)
            slot = scope_.slot;
        if (slot < 0)
            return fn == Aggregate::Count ? QVariant(0) : QVariant();
        const bool whole = scopeFor(slot).kind == Scope::All;
        if (whole) {
            const auto it = wholeCache_.find({arg, int(fn)});
            if (it != wholeCache_.end())
                return it->second;
        }
        const QVariant v = computeAggregate(fn, arg, slot);
        if (whole)
            wholeCache_[{arg, int(fn)}] = v;
        return v;
    }
    QString controlValue(const QString& name) override {
        return controlValue_ ? controlValue_(name) : QString();
    }

private:
    std::pair<int, int> resolve(const QString& dataSet, const QString& field, int own) const {
        if (own >= 0 && slots_[size_t(own)]->userName() == dataSet)
            return {own, field.isEmpty() ? -1 : slots_[size_t(own)]->fieldIndex(field)};
        for (size_t i = 0; i < slots_.size(); ++i) {
            if (slots_[i]->userName() == dataSet)
                return {int(i), field.isEmpty() ? -1 : slots_[i]->fieldIndex(field)};
        }
        return {-1, -1};
    }

    int slotOf(const ReportBand& band) const {
        const ReportDataSetPtr ds = findDataSet(slots_, band.dataSet, band.dataSetName);
        for (size_t i = 0; i < slots_.size(); ++i)
            if (slots_[i] == ds)
                return int(i);
        return -1;
    }

    void compile() {
        // Bands by role; group headers before a master data band and group footers after it
        // belong to it.
        std::vector<const ReportBand*> pendingHeaders;
        Section* last = nullptr;
        for (const ReportBand& band : report_->bands) {
            switch (band.type) {
            case BandType::ReportTitle:
                title_ = title_ ? title_ : &band;
                break;
            case BandType::PageHeader:
                pageHeader_ = pageHeader_ ? pageHeader_ : &band;
                break;
            case BandType::ColumnHeader:
                columnHeader_ = columnHeader_ ? columnHeader_ : &band;
                break;
            case BandType::PageFooter:
                pageFooter_ = pageFooter_ ? pageFooter_ : &band;
                break;
            case BandType::Summary:
                summary_ = summary_ ? summary_ : &band;
                break;
            case BandType::GroupHeader:
                pendingHeaders.push_back(&band);
                last = nullptr;
                break;
            case BandType::MasterData:
                sections_.push_back(Section{&band, std::move(pendingHeaders), {}});
                pendingHeaders.clear();
                last = &sections_.back();
                break;
            case BandType::GroupFooter:
                if (last)
                    last->footers.push_back(&band);
                break;
            }
        }
        // Inside a data band and its groups, a report name shared by several datasets means
        // the one the band runs over.
        std::map<const ReportBand*, int> preferred;
        for (const Section& s : sections_) {
            const int slot = slotOf(*s.data);
            preferred[s.data] = slot;
            for (const ReportBand* b : s.headers)
                preferred[b] = slot;
            for (const ReportBand* b : s.footers)
                preferred[b] = slot;
        }
        for (const ReportBand& band : report_->bands) {
            const auto it = preferred.find(&band);
            const int own = it == preferred.end() ? -1 : it->second;
            const NameResolver resolver = [this, own](const QString& d, const QString& f) {
                return resolve(d, f, own);
            };
            for (const ReportObject& o : band.objects) {
                if (o.kind != ObjectKind::Text)
                    continue;
                const QString where = QStringLiteral("%1[%2]").arg(
                    bandTypeCaption(band.type), shownText(o.name.isEmpty() ? o.text : o.name));
                try {
                    const auto it = texts_.emplace(&o, TextTemplate(o.text, resolver)).first;
                    for (const QString& name : it->second.unknownNames())
                        noteUnknown(where, name);
                } catch (const ReportError& e) {
                    throw ReportError(QStringLiteral("%1中的%2").arg(where, e.message()));
                }
            }
            if (band.type == BandType::GroupHeader && !band.condition.trimmed().isEmpty()) {
                try {
                    const auto it =
                        conditions_.emplace(&band, parseExpression(band.condition, resolver)).first;
                    for (const QString& name : report::unknownNames(*it->second))
                        noteUnknown(QStringLiteral("%1的分组条件").arg(bandTypeCaption(band.type)),
                                    name);
                } catch (const ReportError& e) {
                    throw ReportError(QStringLiteral("分组条件中的%1").arg(e.message()));
                }
            }
        }
    }

    void noteUnknown(const QString& where, const QString& name) {
        const QString line = QStringLiteral("%1: %2").arg(where, name);
        if (!unknown_.contains(line))
            unknown_ << line;
    }

    Scope scopeFor(int slot) const {
        if (scope_.kind != Scope::All && scope_.slot == slot)
            return scope_;
        return Scope{};
    }

    QVariant computeAggregate(Aggregate fn, const ExprNode* arg, int slot) {
        const Scope s = scopeFor(slot);
        const ReportDataSet& ds = *slots_[size_t(slot)];
        const int saved = cursor_[size_t(slot)];
        double sum = 0;
        int count = 0;
        QVariant best;
        auto visit = [&](int row) {
            if (!arg || arg->kind == ExprNode::DataSet) {
                ++count;
                return;
            }
            cursor_[size_t(slot)] = row;
            const QVariant v = evaluate(*arg, *this);
            if (v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty()))
                return;
            ++count;
            const double d = v.toDouble();
            sum += d;
            if (!best.isValid() ||
                (fn == Aggregate::Min ? d < best.toDouble() : d > best.toDouble()))
                best = d;
        };
        if (s.kind == Scope::Range) {
            for (int r = s.first; r <= s.last; ++r)
                visit(r);
        } else if (s.kind == Scope::Page) {
            for (int r : pageRows_[size_t(slot)])
                visit(r);
        } else {
            const int n = ds.rowCount();
            for (int r = 0; r < n; ++r)
                visit(r);
        }
        cursor_[size_t(slot)] = saved;
        switch (fn) {
        case Aggregate::Sum:
            return sum;
        case Aggregate::Count:
            return count;
        case Aggregate::Avg:
            return count ? QVariant(sum / count) : QVariant();
        case Aggregate::Min:
        case Aggregate::Max:
            return best;
        }
        return {};
    }

    // A band's items with their final texts, placed relative to the band's top, and the
    // height the band takes: its own, or more when a growing text needs more lines.
    struct BandOutput {
        std::vector<PreparedItem> items;
        double height = 0;
    };

    BandOutput renderBand(const ReportBand& band, const Scope& scope) {
        const Scope saved = scope_;
        scope_ = scope;
        BandOutput out;
        out.height = band.height;
        const double left = report_->marginLeft;
        for (const ReportObject& o : band.objects) {
            PreparedItem item;
            item.object = &o;
            item.rect = o.rect.translated(left, 0);
            if (o.kind == ObjectKind::Text) {
                const TextTemplate& t = texts_.at(&o);
                item.text = t.render(*this, o.decimals);
                if (o.wordWrap && o.grow && !item.text.isEmpty()) {
                    const QStringList lines = wrapTextLines(o, item.text, o.rect.width());
                    item.text = lines.join(u'\n');
                    const double needed = textHeightMm(o, int(lines.size()));
                    if (lines.size() > 1 && needed > item.rect.height()) {
                        // The band keeps the room it had below the object.
                        out.height = std::max(out.height, band.height + needed - o.rect.height());
                        item.rect.setHeight(needed);
                    }
                }
            }
            out.items.push_back(std::move(item));
        }
        scope_ = saved;
        return out;
    }

    void put(BandOutput&& out, double top) {
        PreparedPage& page = result_.pages.back();
        for (PreparedItem& item : out.items) {
            item.rect.translate(0, top);
            page.items.push_back(std::move(item));
        }
    }

    // Puts a band at the current position without checking the space left.
    void stack(const ReportBand& band, const Scope& scope) {
        BandOutput out = renderBand(band, scope);
        const double height = out.height;
        put(std::move(out), y_);
        y_ += height;
    }

    void startPage() {
        result_.pages.emplace_back();
        for (auto& rows : pageRows_)
            rows.clear();
        y_ = report_->marginTop;
        // On continuous paper nothing breaks into pages.
        bottom_ = report_->continuous ? std::numeric_limits<double>::infinity()
                                      : report_->pageHeight - report_->marginBottom -
                                            (pageFooter_ ? pageFooter_->height : 0);
        if (result_.pages.size() == 1 && title_)
            stack(*title_, Scope{});
        for (const ReportBand* b : {pageHeader_, columnHeader_})
            if (b)
                stack(*b, Scope{});
        fresh_ = true;
    }

    void finishPage() {
        double end = y_;
        if (pageFooter_) {
            Scope s;
            s.kind = Scope::Page;
            // Page totals run over the rows of the data band printed last on this page.
            s.slot = currentSlot_;
            BandOutput out = renderBand(*pageFooter_, s);
            // At the foot of a page; on continuous paper right after the content.
            const double top =
                report_->continuous ? y_ : report_->pageHeight - report_->marginBottom - out.height;
            end = top + out.height;
            put(std::move(out), top);
        }
        if (report_->continuous)
            result_.paperSize = {report_->pageWidth, end + report_->marginBottom};
    }

    void newPage() {
        finishPage();
        startPage();
    }

    void place(const ReportBand& band, const Scope& scope) {
        if (band.height <= 0 && band.objects.empty())
            return;
        BandOutput out = renderBand(band, scope);
        if (y_ + out.height > bottom_ + 1e-6 && !fresh_) {
            newPage();
            out = renderBand(band, scope); // page numbers and page totals of the new page
        }
        const double height = out.height;
        put(std::move(out), y_);
        y_ += height;
        fresh_ = false;
    }

    QString groupKey(const ReportBand* header) {
        const auto it = conditions_.find(header);
        if (it == conditions_.end())
            return {};
        return formatValue(evaluate(*it->second, *this), -1);
    }

    void runSection(const Section& s) {
        const ReportBand& band = *s.data;
        const int slot = slotOf(band);
        int rows = 0;
        if (slot >= 0)
            rows = slots_[size_t(slot)]->rowCount();
        else if (band.dataSet.isEmpty())
            rows = 1; // a data band over no dataset prints its fixed content once
        const int levels = int(s.headers.size());
        // Group keys of every row, level by level.
        std::vector<std::vector<QString>> keys(static_cast<size_t>(levels));
        if (slot >= 0) {
            for (int l = 0; l < levels; ++l) {
                keys[size_t(l)].reserve(size_t(rows));
                for (int r = 0; r < rows; ++r) {
                    cursor_[size_t(slot)] = r;
                    keys[size_t(l)].push_back(groupKey(s.headers[size_t(l)]));
                }
            }
        }
        auto keyAt = [&](int l, int r) -> const QString& { return keys[size_t(l)][size_t(r)]; };
        // First level whose group changes between rows r-1 and r (levels when none).
        auto breakLevel = [&](int r) {
            for (int l = 0; l < levels; ++l)
                if (slot < 0 || keyAt(l, r) != keyAt(l, r - 1))
                    return l;
            return levels;
        };
        std::vector<int> groupStart(static_cast<size_t>(levels), 0);
        auto footerOf = [&](int level) -> const ReportBand* {
            const int index = levels - 1 - level;
            return index >= 0 && index < int(s.footers.size()) ? s.footers[size_t(index)] : nullptr;
        };
        auto closeGroups = [&](int fromLevel, int lastRow) {
            if (slot >= 0)
                cursor_[size_t(slot)] = lastRow;
            for (int l = levels - 1; l >= fromLevel; --l) {
                if (const ReportBand* f = footerOf(l))
                    place(*f, Scope{Scope::Range, slot, groupStart[size_t(l)], lastRow});
            }
        };
        const int previousSlot = currentSlot_;
        currentSlot_ = slot;
        for (int r = 0; r < rows; ++r) {
            if (slot >= 0)
                cursor_[size_t(slot)] = r;
            line_ = r + 1;
            const int level = r == 0 ? 0 : breakLevel(r);
            if (r > 0 && level < levels) {
                closeGroups(level, r - 1);
                if (slot >= 0)
                    cursor_[size_t(slot)] = r;
            }
            for (int l = level; l < levels; ++l) {
                groupStart[size_t(l)] = r;
                int end = r;
                while (end + 1 < rows && breakLevel(end + 1) > l)
                    ++end;
                const ReportBand& h = *s.headers[size_t(l)];
                if (h.startNewPage && r > 0 && !fresh_ && !report_->continuous)
                    newPage();
                place(h, Scope{Scope::Range, slot, r, end});
            }
            place(band, Scope{});
            if (slot >= 0)
                pageRows_[size_t(slot)].push_back(r);
        }
        if (rows > 0) {
            closeGroups(0, rows - 1);
            // Footers beyond the group levels close the whole dataset.
            for (size_t i = size_t(levels); i < s.footers.size(); ++i)
                place(*s.footers[i], Scope{Scope::Range, slot, 0, rows - 1});
        }
        if (slot < 0)
            currentSlot_ = previousSlot;
    }

    std::shared_ptr<const ReportTemplate> report_;
    ReportDataSets slots_;
    ControlValueFn controlValue_;
    QDateTime now_;

    std::map<const ReportObject*, TextTemplate> texts_;
    std::map<const ReportBand*, std::unique_ptr<ExprNode>> conditions_;
    const ReportBand* title_ = nullptr;
    const ReportBand* pageHeader_ = nullptr;
    const ReportBand* columnHeader_ = nullptr;
    const ReportBand* pageFooter_ = nullptr;
    const ReportBand* summary_ = nullptr;
    std::vector<Section> sections_;
    QStringList unknown_;

    PreparedReport result_;
    std::vector<int> cursor_;
    std::vector<std::vector<int>> pageRows_;
    std::map<std::pair<const ExprNode*, int>, QVariant> wholeCache_;
    Scope scope_;
    int currentSlot_ = -1;
    int line_ = 0;
    double y_ = 0;
    double bottom_ = 0;
    bool fresh_ = true;
};

} // namespace

ReportDataSetPtr findDataSet(const ReportDataSets& offered, const QString& userName,
                             const QString& name) {
    if (userName.isEmpty())
        return nullptr;
    if (!name.isEmpty()) {
        for (const auto& ds : offered)
            if (ds->name() == name && ds->userName() == userName)
                return ds;
    }
    for (const auto& ds : offered)
        if (ds->userName() == userName)
            return ds;
    return nullptr;
}

void pruneEmptyDataSets(ReportTemplate& report, const ReportDataSets& offered) {
    std::erase_if(report.dataSets, [&](const DataSetRef& ref) {
        for (const auto& ds : offered)
            if (ds->name() == ref.name && ds->userName() == ref.userName)
                return false;
        return std::count_if(offered.begin(), offered.end(), [&](const ReportDataSetPtr& ds) {
                   return ds->userName() == ref.userName;
               }) != 1;
    });
}

ReportEngine::ReportEngine(ReportTemplate report, ReportDataSets offered,
                           ControlValueFn controlValue)
    : report_(std::make_shared<const ReportTemplate>(std::move(report))),
      offered_(std::move(offered)), controlValue_(std::move(controlValue)) {}

PreparedReport ReportEngine::prepare() {
    const QDateTime now = now_.isValid() ? now_ : Clock::now();
    Layout layout(report_, offered_, controlValue_, now);
    return layout.run();
}

QStringList ReportEngine::check() {
    const Layout layout(report_, offered_, controlValue_, QDateTime());
    return layout.unknownNames();
}

} // namespace vadu::report
