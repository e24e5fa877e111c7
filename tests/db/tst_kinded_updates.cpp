// No statement of the program moves an amount, price, quantity or points column by adding to
// it in plain SQL: `CardJiFen = CardJiFen + :j` adds in floating point and stores
// 0.30000000000000004 after three additions of 0.10. Such updates are written with
// db::centsAdded (amounts) or db::kindAdded (every other kind), which round in the statement.
// The sources are read as text: the SQL of every string literal (adjacent literals joined, as
// the compiler joins them) is searched for an assignment of a column to itself plus or minus
// something, upserts' additions of what the insert brings included, and the column's declared
// kind decides whether it counts.
#include "app/Schemas.h"
#include "db/ColumnKinds.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

using namespace vadu;

namespace {

// A joined string literal and the line where it starts.
struct Literal {
    int line = 0;
    QString text;
};

// The string literals of C++ source text, adjacent ones (only blanks or comments between)
// joined into one; comments and character literals are passed over.
std::vector<Literal> stringLiterals(const QString& source) {
    std::vector<Literal> literals;
    bool joinNext = false; // the last token was a string literal
    int line = 1;
    const int n = int(source.size());
    for (int i = 0; i < n;) {
        const QChar c = source.at(i);
        if (c == QLatin1Char('\n')) {
            ++line;
            ++i;
            continue;
        }
        if (c.isSpace()) {
            ++i;
            continue;
        }
        if (source.mid(i, 2) == QLatin1String("//")) {
            while (i < n && source.at(i) != QLatin1Char('\n'))
                ++i;
            continue;
        }
        if (source.mid(i, 2) == QLatin1String("/*")) {
            const int end = source.indexOf(QLatin1String("*/"), i + 2);
            const int stop = end < 0 ? n : end + 2;
            line += int(QStringView(source).mid(i, stop - i).count(QLatin1Char('\n')));
            i = stop;
            continue;
        }
        QString text;
        const int startLine = line;
        // A raw string: R"delim( ... )delim", with an optional u8/u/U/L prefix before the R.
        if (c == QLatin1Char('R') && i + 1 < n && source.at(i + 1) == QLatin1Char('"')) {
            const int open = source.indexOf(QLatin1Char('('), i + 2);
            const QString delimiter = source.mid(i + 2, open - i - 2);
            const QString close = QLatin1Char(')') + delimiter + QLatin1Char('"');
            const int end = source.indexOf(close, open + 1);
            const int stop = end < 0 ? n : end;
            text = source.mid(open + 1, stop - open - 1);
            line += int(text.count(QLatin1Char('\n')));
            i = stop + int(close.size());
        } else if (c == QLatin1Char('"')) {
            ++i;
            while (i < n && source.at(i) != QLatin1Char('"')) {
                if (source.at(i) == QLatin1Char('\\') && i + 1 < n) {
                    text += source.at(i + 1) == QLatin1Char('n') ? QChar(u'\n') : source.at(i + 1);
                    i += 2;
                    continue;
                }
                text += source.at(i++);
            }
            ++i;
        } else if (c == QLatin1Char('\'')) {
            // A character literal ('"' must not open a string).
            ++i;
            while (i < n && source.at(i) != QLatin1Char('\'')) {
                if (source.at(i) == QLatin1Char('\\'))
                    ++i;
                ++i;
            }
            ++i;
            joinNext = false;
            continue;
        } else {
            ++i;
            joinNext = false;
            continue;
        }
        if (joinNext)
            literals.back().text += text;
        else
            literals.push_back({startLine, text});
        joinNext = true;
    }
    return literals;
}

// The relative updates of kinded columns in one piece of SQL: "CardJiFen (Points)" for
// `CardJiFen = COALESCE(CardJiFen, 0) + :j`. A column nobody declared a kind for (a serial
// number, a counter) is no concern of the rounding.
QStringList kindedSelfAdditions(const QString& sql) {
    static const QRegularExpression assignment(
        QStringLiteral(R"((?<![\w.])(?:\w+\.)?(\w+)\s*=\s*(?:(?:COALESCE|IFNULL)\s*\(\s*)?)"
                       R"((?:\w+\.)?(\w+)\s*(?:,\s*0(?:\.0*)?\s*\)\s*)?[-+])"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList found;
    for (auto it = assignment.globalMatch(sql); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(1).compare(m.captured(2), Qt::CaseInsensitive) != 0)
            continue;
        if (const auto kind = db::ColumnKinds::instance().kindOf(m.captured(1)))
            found << QStringLiteral("%1 (%2)").arg(m.captured(1), db::columnKindName(*kind));
    }
    return found;
}

// An upsert adds to the stored row what the conflicting insert brings (`excluded.`); where its
// assignments are composed from column names at run time, the addition is a bare operator
// literal joining them (`stored + " + " + more`) and no SQL text shows the column. The lines of
// such operators in a source whose literals speak of `excluded.` are reported: the addition
// goes through db::centsAdded or db::kindAdded instead.
std::vector<int> composedUpsertAdditions(const std::vector<Literal>& literals) {
    static const QRegularExpression bareOperator(QStringLiteral(R"(^\s*[-+]\s*$)"));
    bool upsert = false;
    for (const Literal& literal : literals)
        upsert = upsert || literal.text.contains(QLatin1String("excluded."), Qt::CaseInsensitive);
    std::vector<int> lines;
    if (!upsert)
        return lines;
    for (const Literal& literal : literals)
        if (bareOperator.match(literal.text).hasMatch())
            lines.push_back(literal.line);
    return lines;
}

// Every offender under `root`, as "path:line: column (Kind)", the path relative to `root`.
QStringList offendersUnder(const QString& root) {
    QStringList offenders;
    QDirIterator files(root, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString source = QString::fromUtf8(file.readAll());
        // Most files hold no relative update at all: a quick look before the literals.
        if (!source.contains(QLatin1Char('=')))
            continue;
        const std::vector<Literal> literals = stringLiterals(source);
        for (const Literal& literal : literals)
            for (const QString& column : kindedSelfAdditions(literal.text))
                offenders << QStringLiteral("%1:%2: %3")
                                 .arg(QDir(root).relativeFilePath(path))
                                 .arg(literal.line)
                                 .arg(column);
        for (const int line : composedUpsertAdditions(literals))
            offenders << QStringLiteral("%1:%2: an upsert's addition composed outside its SQL")
                             .arg(QDir(root).relativeFilePath(path))
                             .arg(line);
    }
    offenders.sort();
    return offenders;
}

} // namespace

class TstKindedUpdates : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        app::registerAllSchemas(); // every library's column kinds
    }

    // What the search finds and what it leaves, on pieces of source as they are written.
    void searchFindsPlainAdditionsOnly_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QStringList>("found");
        const QStringList points{QStringLiteral("CardJiFen (Points)")};
        // clang-format off
        QTest::newRow("plain addition") << R"(q("UPDATE HY_Member SET CardJiFen = CardJiFen + :j");)" << points;
        QTest::newRow("null as zero") << R"(q("SET CardJiFen = COALESCE(CardJiFen, 0) + :j");)" << points;
        QTest::newRow("subtraction, lower case") << R"(q("set cardjifen=coalesce(cardjifen,0)-:j");)" << QStringList{"cardjifen (Points)"};
        QTest::newRow("a qualified column") << R"(q("SET a.UseNumber = a.UseNumber - :n");)" << QStringList{"UseNumber (Quantity)"};
        QTest::newRow("an amount") << R"(q("SET CardYuE = CardYuE - :m");)" << QStringList{"CardYuE (Money)"};
        QTest::newRow("split over adjacent literals") << "q(\"SET CardJiFen = \"\n  \"COALESCE(CardJiFen, 0) \"\n \"+ :j\");" << points;
        QTest::newRow("a raw string") << "const char* k = R\"(\nUPDATE HY_Member SET\n  CardJiFen = CardJiFen + 1;\n)\";" << points;
        QTest::newRow("through the rounding") << R"(q(QStringLiteral("CardJiFen = ") + db::kindAdded(K::Points, "CardJiFen", ":j"));)" << QStringList();
        QTest::newRow("a column without a kind") << R"(q("UPDATE Sys_BillNo SET Seq = Seq + 1");)" << QStringList();
        QTest::newRow("another column") << R"(q("SET CardJiFen = JiFenTotal + :j");)" << QStringList();
        QTest::newRow("a comparison") << R"(q("WHERE CardTime >= CardTime + :t");)" << QStringList();
        QTest::newRow("a longer name") << R"(q("SET lCardJiFen = CardJiFen + :j");)" << QStringList();
        QTest::newRow("in a comment") << "// CardJiFen = CardJiFen + :j\n/* CardTime = CardTime - 1 */ q(\"x\");" << QStringList();
        QTest::newRow("an upsert adding in its text") << R"(q("ON CONFLICT (k) DO UPDATE SET number = SY_ItemDaySum.number + excluded.number");)" << QStringList{"number (Quantity)"};
        QTest::newRow("an upsert adding what it brings first") << R"(q("DO UPDATE SET UseNumber = EXCLUDED.UseNumber + t.UseNumber");)" << QStringList{"UseNumber (Quantity)"};
        QTest::newRow("an upsert replacing") << R"(q("DO UPDATE SET UseNumber = excluded.UseNumber");)" << QStringList();
        QTest::newRow("an upsert's addition composed") << "QString more = QStringLiteral(\"excluded.\") + c;\nset << c + \" = \" + stored + \" + \" + more;" << QStringList{"composed at line 2"};
        QTest::newRow("a composed sum in a read") << "totals << a + QStringLiteral(\" + \") + b;" << QStringList();
        QTest::newRow("after a quote character") << "c = '\\\"'; q(\"CardJiFen = 0\"); s = \"CardTime = CardTime + 1\";" << QStringList{"CardTime (Quantity)"};
        // clang-format on
    }
    void searchFindsPlainAdditionsOnly() {
        QFETCH(QString, source);
        QFETCH(QStringList, found);
        QStringList all;
        const std::vector<Literal> literals = stringLiterals(source);
        for (const Literal& literal : literals)
            all << kindedSelfAdditions(literal.text);
        for (const int line : composedUpsertAdditions(literals))
            all << QStringLiteral("composed at line %1").arg(line);
        QCOMPARE(all, found);
    }

    // The program itself: every relative update of a kinded column is rounded in the statement.
    void everyRelativeUpdateOfAKindedColumnIsRounded() {
        const QStringList offenders = offendersUnder(QStringLiteral(VADU_SOURCE_DIR));
        QVERIFY2(offenders.isEmpty(), qPrintable(offenders.join(QLatin1Char('\n'))));
    }
};

QTEST_GUILESS_MAIN(TstKindedUpdates)
#include "tst_kinded_updates.moc"
