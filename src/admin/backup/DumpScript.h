#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace vadu::admin::dump_script {

// What a restore reads from a PostgreSQL custom-format backup: the table of contents that
// `pg_restore --list` prints, and the data-only script that `pg_restore --data-only --file=-`
// writes. Only table rows and sequence positions are taken from a backup; the tables, indexes
// and views come from this program's own schema steps, so nothing else in the file (functions,
// triggers, rules, views, any other statement) is ever run.

// One line of the table of contents that a restore uses: "TABLE DATA" or "SEQUENCE SET".
struct TocEntry {
    QByteArray line; // as listed, for a --use-list file
    QString kind;
    QString schema;
    QString name;
};

// The table-data and sequence-set entries of a listing; `recognised` is false when the text
// is not a listing at all.
std::vector<TocEntry> dataEntries(const QByteArray& listing, bool* recognised);

// One line of a data-only script.
struct ScriptLine {
    enum class Kind {
        Ignored,     // comment, blank, session setting, the client's own markers
        Encoding,    // SET client_encoding = '<text>'
        CopyStart,   // COPY <schema>.<table> (<columns>) FROM stdin;  rows follow up to "\."
        SequenceSet, // SELECT pg_catalog.setval('<schema>.<sequence>', <value>, <called>);
        Unknown,     // anything else: the file is not a plain backup of table data
    };
    Kind kind = Kind::Unknown;
    QString text; // the encoding
    QString schema;
    QString name; // the table or sequence
    QStringList columns;
    qint64 value = 0;
    bool called = false;
};
ScriptLine classify(const QByteArray& line);

// Whether a line ends the rows of a COPY.
inline bool isCopyEnd(const QByteArray& line) {
    return line == "\\.";
}

// The fields of one row in COPY text format (tab-separated, backslash escapes, \N for NULL
// given as a null QString).
QStringList copyFields(const QByteArray& row);

} // namespace vadu::admin::dump_script
