#include "framework/report/ReportCaller.h"

#include "framework/pickers/EntryDateEdit.h"
#include "framework/report/ReportDataSetObject.h"

#include <QDateEdit>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

namespace vadu::report {

namespace {

std::vector<DataSetAdapter>& adapters() {
    static std::vector<DataSetAdapter> list;
    return list;
}

QHash<QString, ControlResolver>& resolvers() {
    static QHash<QString, ControlResolver> map = [] {
        QHash<QString, ControlResolver> m;
        // An optional date that is switched off shows as "*".
        auto dated = [](QWidget* w, const QDate& date) {
            const QVariant optional = w->property("optionalDateChecked");
            if (optional.isValid() && !optional.toBool())
                return QStringLiteral("*");
            return date.toString(QStringLiteral("yyyy-MM-dd"));
        };
        auto date = [dated](QWidget* w) {
            return dated(w, static_cast<QDateTimeEdit*>(w)->date());
        };
        m.insert(QStringLiteral("qdateedit"), date);
        m.insert(QStringLiteral("qdatetimeedit"), date);
        // The program's own date box, which every screen uses in place of QDateEdit.
        m.insert(
            QString::fromLatin1(framework::EntryDateEdit::staticMetaObject.className()).toLower(),
            [dated](QWidget* w) {
                return dated(w, static_cast<framework::EntryDateEdit*>(w)->date());
            });
        m.insert(QStringLiteral("qlineedit"),
                 [](QWidget* w) { return static_cast<QLineEdit*>(w)->text(); });
        m.insert(QStringLiteral("qlabel"),
                 [](QWidget* w) { return static_cast<QLabel*>(w)->text(); });
        return m;
    }();
    return map;
}

// A dataset offered under another component name (the index among the screen's objects).
class Renamed : public ReportDataSet {
public:
    Renamed(std::shared_ptr<const ReportDataSet> inner, QString name)
        : inner_(std::move(inner)), name_(std::move(name)) {}
    QString name() const override { return name_; }
    QString userName() const override { return inner_->userName(); }
    QList<ReportField> fields() const override { return inner_->fields(); }
    int rowCount() const override { return inner_->rowCount(); }
    QVariant value(int row, int field) const override { return inner_->value(row, field); }

private:
    std::shared_ptr<const ReportDataSet> inner_;
    QString name_;
};

} // namespace

void registerDataSetAdapter(DataSetAdapter adapter) {
    adapters().push_back(std::move(adapter));
}

ReportDataSets collectReportDataSets(QObject* caller) {
    ReportDataSets out;
    if (!caller)
        return out;
    if (const auto* provider = dynamic_cast<const ReportDataProvider*>(caller))
        return provider->reportDataSets();
    const QList<QObject*> objects = caller->findChildren<QObject*>();
    for (int i = 0; i < objects.size(); ++i) {
        const QString componentName = QStringLiteral("frxDataSet%1").arg(i);
        if (auto* holder = qobject_cast<ReportDataSetObject*>(objects[i])) {
            if (holder->data() && !holder->data()->userName().isEmpty())
                out.push_back(std::make_shared<Renamed>(holder->data(), componentName));
            continue;
        }
        for (const DataSetAdapter& adapt : adapters()) {
            if (ReportDataSetPtr ds = adapt(objects[i], componentName)) {
                out.push_back(std::move(ds));
                break;
            }
        }
    }
    return out;
}

QString ResolveControlValue(QWidget* caller, const QString& controlName) {
    if (!caller || controlName.isEmpty())
        return {};
    for (QWidget* w : caller->findChildren<QWidget*>()) {
        if (w->objectName().compare(controlName, Qt::CaseInsensitive) != 0)
            continue;
        // A control answers as what it is: a screen's own label, edit or date box derived
        // from a known class is read as that class (the nearest registered one).
        for (const QMetaObject* kind = w->metaObject(); kind; kind = kind->superClass()) {
            const auto it = resolvers().constFind(QString::fromLatin1(kind->className()).toLower());
            if (it != resolvers().constEnd())
                return (*it)(w);
        }
        return {};
    }
    return {};
}

void registerControlValueResolver(const QString& className, ControlResolver resolver) {
    resolvers().insert(className.toLower(), std::move(resolver));
}

} // namespace vadu::report
