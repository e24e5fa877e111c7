#include "framework/dataset/QueryHead.h"

#include "db/DbError.h"
#include "db/Sql.h"

namespace vadu::framework {

QueryHead readQueryHead(const QString& sql, const QVariantMap& params, std::function<void()> wake) {
    QueryHead head;
    if (RowStream::canReadAside()) {
        auto stream = std::make_unique<RowStream>(sql, params, std::move(wake));
        switch (stream->waitForHead()) {
        case RowStream::Head::QueryFailed:
            throw db::DbError(stream->error());
        case RowStream::Head::ConnectFailed:
            // No second connection to be had (a server at its limit): read as below.
            break;
        case RowStream::Head::Rows:
            head.record = stream->record();
            // The first screenful only, however many rows the reader has got meanwhile:
            // opening takes the same time on a small table and on a large one.
            stream->take(head.rows, false, RowStream::kFirstChunk);
            if (stream->atEnd() && !stream->error().isEmpty())
                throw db::DbError(stream->error());
            if (!stream->atEnd())
                head.stream = std::move(stream);
            break;
        }
    }
    if (!head.record.isEmpty())
        return head;
    // Every row on the shared connection.
    db::Sql q(sql);
    q.bind(params).exec();
    head.record = q.query().record();
    std::vector<QVariant> row(size_t(head.record.count()));
    while (q.next()) {
        for (int i = 0; i < head.record.count(); ++i)
            row[size_t(i)] = q.value(i);
        head.rows.emplace_back(row);
    }
    return head;
}

} // namespace vadu::framework
