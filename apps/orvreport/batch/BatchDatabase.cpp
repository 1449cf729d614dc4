#include "BatchDatabase.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUrl>

namespace orv::batch {

namespace {

const QString kConnection = QStringLiteral("orvreport-batch");

// Opens the database the URL names as the connection kConnection.
void open(const std::string& url)
{
    const QString text = QString::fromStdString(url);
    QSqlDatabase database;
    if (text.startsWith("sqlite:")) {
        const QString path = text.mid(7);
        if (!QFileInfo(path).isFile())
            throw TRowSourceError(url + ": no such database file");
        database = QSqlDatabase::addDatabase("QSQLITE", kConnection);
        database.setDatabaseName(path);
        database.setConnectOptions("QSQLITE_OPEN_READONLY");
    } else if (text.startsWith("postgresql://") || text.startsWith("postgres://")) {
        const QUrl address(text);
        if (!address.isValid() || address.host().isEmpty() || address.path().size() < 2)
            throw TRowSourceError(url + ": not a postgresql://USER@HOST:PORT/DATABASE address");
        database = QSqlDatabase::addDatabase("QPSQL", kConnection);
        database.setHostName(address.host());
        database.setPort(address.port(5432));
        database.setUserName(address.userName());
        database.setPassword(address.password());
        database.setDatabaseName(address.path().mid(1));
    } else {
        throw TRowSourceError(url + ": a database is sqlite:PATH or postgresql://USER@HOST:PORT/DATABASE");
    }
    if (!database.isValid())
        throw TRowSourceError(url + ": Qt has no driver for this database");
    if (!database.open())
        throw TRowSourceError(url + ": " + database.lastError().text().toStdString());
}

TBatchRows runQuery(const std::string& query)
{
    QSqlQuery rows(QSqlDatabase::database(kConnection, false));
    rows.setForwardOnly(true);
    if (!rows.exec(QString::fromStdString(query)))
        throw TRowSourceError("the query failed: " + rows.lastError().text().toStdString());
    TBatchRows result;
    const QSqlRecord record = rows.record();
    for (int column = 0; column < record.count(); ++column)
        result.columns.push_back(record.fieldName(column));
    const TColumnLayout layout = layoutColumns(result, result.columns.size());
    while (rows.next()) {
        TBatchRow& row = result.rows.emplace_back();
        row.names = layout.names;
        row.values.resize(layout.fields);
        for (int column = 0; column < record.count(); ++column) {
            const QVariant value = rows.value(column);
            row.values[layout.slotOf[size_t(column)]].text =
                value.isNull() ? std::string() : value.toString().toStdString();
        }
    }
    if (rows.lastError().isValid())
        throw TRowSourceError("the query failed: " + rows.lastError().text().toStdString());
    return result;
}

} // namespace

TBatchRows readDatabaseRows(const std::string& url, const std::string& query)
{
    struct Connection {
        ~Connection() { QSqlDatabase::removeDatabase(kConnection); }
    } connection;
    open(url);
    TBatchRows rows = runQuery(query);
    QSqlDatabase::database(kConnection, false).close();
    return rows;
}

} // namespace orv::batch
