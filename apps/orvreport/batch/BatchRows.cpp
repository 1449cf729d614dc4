#include "BatchRows.h"

#include "layout/CsvRows.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include <charconv>
#include <cmath>
#include <fstream>
#include <iostream>
#include <iterator>

namespace orv::batch {

namespace {

std::string readAll(const std::string& path)
{
    if (path == "-")
        return {std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw TRowSourceError(path + ": cannot read the rows");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool isJsonLines(const std::string& path, std::string_view text)
{
    if (path.ends_with(".jsonl") || path.ends_with(".ndjson"))
        return true;
    const size_t first = text.find_first_not_of(" \t\r\n\xef\xbb\xbf");
    return first != std::string_view::npos && text[first] == '{';
}

// The first key of a JSON object as written: QJsonObject keeps its keys
// sorted, and the first column names the documents.
QString firstKey(std::string_view line)
{
    const size_t open = line.find('{');
    const size_t quote = line.find_first_not_of(" \t", open + 1);
    if (open == std::string_view::npos || quote == std::string_view::npos || line[quote] != '"')
        return {};
    size_t end = quote + 1;
    while (end < line.size() && line[end] != '"')
        end += line[end] == '\\' ? 2 : 1;
    if (end >= line.size())
        return {};
    const QByteArray array = "[" + QByteArray(line.data() + quote, qsizetype(end + 1 - quote)) + "]";
    return QJsonDocument::fromJson(array).array().at(0).toString();
}

QJsonValue number(const QString& text, const std::string& type)
{
    bool ok = false;
    if (type == "long") {
        const qint64 value = text.trimmed().toLongLong(&ok);
        return ok ? QJsonValue(value) : QJsonValue(QJsonValue::Undefined);
    }
    const double value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? QJsonValue(value) : QJsonValue(QJsonValue::Undefined);
}

} // namespace

TBatchRows parseCsvRows(std::string_view text)
{
    std::vector<std::vector<std::string>> records;
    try {
        records = parseCsv(text);
    } catch (const std::exception& e) {
        throw TRowSourceError(std::string("CSV: ") + e.what());
    }
    if (records.empty())
        throw TRowSourceError("CSV: no header line");
    TBatchRows result;
    for (const std::string& name : records[0])
        result.columns.push_back(QString::fromStdString(name).trimmed());
    for (size_t at = 1; at < records.size(); ++at) {
        TBatchRow row;
        const std::vector<std::string>& fields = records[at];
        if (fields.size() != result.columns.size())
            row.fault = "the row has " + std::to_string(fields.size()) + " fields, the header "
                + std::to_string(result.columns.size());
        for (size_t column = 0; column < std::min(fields.size(), result.columns.size()); ++column)
            row.fields.insert(result.columns[column], QString::fromStdString(fields[column]));
        result.rows.push_back(std::move(row));
    }
    return result;
}

TBatchRows parseJsonLines(std::string_view text)
{
    TBatchRows result;
    while (!text.empty()) {
        const size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        if (line.find_first_not_of(" \t\r") == std::string_view::npos)
            continue;
        QJsonParseError error;
        const QJsonDocument document =
            QJsonDocument::fromJson(QByteArray(line.data(), qsizetype(line.size())), &error);
        TBatchRow row;
        if (!document.isObject())
            row.fault = "not a JSON object: "
                + (error.error ? error.errorString().toStdString() : std::string("another JSON value"));
        row.fields = document.object();
        if (result.columns.empty() && !row.fields.isEmpty()) {
            result.columns.push_back(firstKey(line));
            for (const QString& key : row.fields.keys())
                if (key != result.columns.front())
                    result.columns.push_back(key);
        }
        result.rows.push_back(std::move(row));
    }
    return result;
}

TBatchRows readRowFile(const std::string& path)
{
    const std::string text = readAll(path);
    return isJsonLines(path, text) ? parseJsonLines(text) : parseCsvRows(text);
}

void applyColumnTypes(TBatchRows& rows, const std::map<std::string, std::string>& types)
{
    if (types.empty())
        return;
    for (TBatchRow& row : rows.rows) {
        for (auto field = row.fields.begin(); field != row.fields.end(); ++field) {
            const auto type = types.find(field.key().toLower().toStdString());
            if (type == types.end() || type->second == "text" || !field.value().isString())
                continue;
            const QJsonValue value = number(field.value().toString(), type->second);
            if (value.isUndefined() && row.fault.empty())
                row.fault = "column " + field.key().toStdString() + ": '" + field.value().toString().toStdString()
                    + "' is not a " + (type->second == "long" ? "whole number" : "number");
            else if (!value.isUndefined())
                field.value() = value;
        }
    }
}

} // namespace orv::batch
