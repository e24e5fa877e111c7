/*
 * Parses the two texts pg_restore produces for a restore. dataEntries picks the table-data and
 * sequence-set lines out of a --list listing, classify sorts each line of a data-only script into
 * the kinds ScriptLine names, and copyFields splits one COPY row into its field values. All three
 * read raw bytes as UTF-8 and match them against regular expressions that are compiled once as
 * statics.
 */
#include "admin/backup/DumpScript.h"

#include <QRegularExpression>

namespace vadu::admin::dump_script {

namespace {

// An SQL identifier as pg_dump writes it: plain, or in double quotes with "" for a quote.
const QString kIdent = QStringLiteral(R"((?:[A-Za-z_][A-Za-z0-9_$]*|"(?:[^"]|"")+"))");

// Strips the outer quotes and halves each doubled quote, so "a""b" gives a"b; a plain identifier
// is returned unchanged.
QString unquoted(const QString& ident) {
    if (!ident.startsWith(QLatin1Char('"')))
        return ident;
    QString inner = ident.mid(1, ident.size() - 2);
    inner.replace(QLatin1String("\"\""), QLatin1String("\""));
    return inner;
}

} // namespace

// recognised turns true on the first line shaped like any TOC entry, so an empty result still
// tells a listing without data from other text. Example: 3350; 0 16390 TABLE DATA public items
// owner gives kind TABLE DATA, schema public and name items. The trailing owner may be absent.
std::vector<TocEntry> dataEntries(const QByteArray& listing, bool* recognised) {
    static const QRegularExpression entry(
        QStringLiteral(R"(^\d+; \d+ \d+ (TABLE DATA|SEQUENCE SET) (\S+) (\S+) \S*$)"));
    static const QRegularExpression anyEntry(QStringLiteral(R"(^\d+; \d+ \d+ )"));
    std::vector<TocEntry> found;
    *recognised = false;
    for (const QByteArray& raw : listing.split('\n')) {
        const QByteArray line = raw.trimmed();
        const QString text = QString::fromUtf8(line);
        if (anyEntry.match(text).hasMatch())
            *recognised = true;
        const QRegularExpressionMatch m = entry.match(text);
        if (m.hasMatch())
            found.push_back({line, m.captured(1), m.captured(2), m.captured(3)});
    }
    return found;
}

ScriptLine classify(const QByteArray& raw) {
    static const QRegularExpression encoding(
        QStringLiteral(R"(^SET client_encoding = '([^']*)';$)"));
    static const QRegularExpression setting(QStringLiteral(R"(^SET [a-z_]+ = [^;]*;$)"));
    static const QRegularExpression copy(
        QStringLiteral(R"(^COPY (%1)\.(%1) \((%1(?:, %1)*)\) FROM stdin;$)").arg(kIdent));
    static const QRegularExpression identifier(kIdent);
    static const QRegularExpression setval(
        QStringLiteral(R"(^SELECT pg_catalog\.setval\('(%1)\.(%1)', (\d+), (true|false)\);$)")
            .arg(kIdent));
    ScriptLine out;
    const QString line = QString::fromUtf8(raw);
    if (line.isEmpty() || line.startsWith(QLatin1String("--")) ||
        line == QLatin1String("SELECT pg_catalog.set_config('search_path', '', false);") ||
        line.startsWith(QLatin1String("\\restrict ")) ||
        line.startsWith(QLatin1String("\\unrestrict "))) {
        out.kind = ScriptLine::Kind::Ignored;
        return out;
    }
    // Must run before the generic SET pattern, which would also match a client_encoding line and
    // drop it as Ignored.
    QRegularExpressionMatch m = encoding.match(line);
    if (m.hasMatch()) {
        out.kind = ScriptLine::Kind::Encoding;
        out.text = m.captured(1);
        return out;
    }
    if (setting.match(line).hasMatch()) {
        out.kind = ScriptLine::Kind::Ignored;
        return out;
    }
    m = copy.match(line);
    if (m.hasMatch()) {
        out.kind = ScriptLine::Kind::CopyStart;
        out.schema = unquoted(m.captured(1));
        out.name = unquoted(m.captured(2));
        // Columns are collected by matching the identifier pattern along the captured list, so a
        // quoted name that holds a comma stays whole.
        auto it = identifier.globalMatch(m.captured(3));
        while (it.hasNext())
            out.columns << unquoted(it.next().captured(0));
        return out;
    }
    // Inside a literal a quote is doubled.
    const QString undoubled = QString(line).replace(QLatin1String("''"), QLatin1String("'"));
    // Quotes are undoubled only when a doubled quote appears, which lets a quoted sequence name
    // containing a quote match kIdent inside the setval literal.
    m = setval.match(line.contains(QLatin1String("''")) ? undoubled : line);
    if (m.hasMatch()) {
        bool ok = false;
        // A value too large for qint64 fails the conversion, and the line falls through to
        // Unknown.
        out.value = m.captured(3).toLongLong(&ok);
        if (ok) {
            out.kind = ScriptLine::Kind::SequenceSet;
            out.schema = unquoted(m.captured(1));
            out.name = unquoted(m.captured(2));
            out.called = m.captured(4) == QLatin1String("true");
            return out;
        }
    }
    out.kind = ScriptLine::Kind::Unknown;
    // Only the first 120 characters are kept for the message.
    out.text = line.left(120);
    return out;
}

// Example: the field a\tb, written as a backslash then t, gives a, a tab and b, and a field of
// exactly \N gives a null string. A backslash as the last byte is kept as it is, and any unlisted
// escape yields the character itself, so two backslashes give one.
QStringList copyFields(const QByteArray& row) {
    QStringList fields;
    for (const QByteArray& raw : row.split('\t')) {
        if (raw == "\\N") {
            fields << QString();
            continue;
        }
        QByteArray value;
        value.reserve(raw.size());
        for (qsizetype i = 0; i < raw.size(); ++i) {
            const char c = raw.at(i);
            if (c != '\\' || i + 1 == raw.size()) {
                value += c;
                continue;
            }
            const char next = raw.at(++i);
            switch (next) {
            case 'b':
                value += '\b';
                break;
            case 'f':
                value += '\f';
                break;
            case 'n':
                value += '\n';
                break;
            case 'r':
                value += '\r';
                break;
            case 't':
                value += '\t';
                break;
            case 'v':
                value += '\v';
                break;
            default:
                value += next;
                break;
            }
        }
        QString text = QString::fromUtf8(value);
        if (text.isNull())
            text = QStringLiteral(""); // an empty field is not NULL
        fields << text;
    }
    return fields;
}

} // namespace vadu::admin::dump_script
