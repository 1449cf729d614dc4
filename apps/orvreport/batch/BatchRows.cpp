/*
 * Loads a run's rows from CSV or JSON Lines into TBatchRows. Each row stores its values in slots
 * ordered by a name list that `nameList` keeps unique and rows share. CSV rows get their slots
 * from `layoutColumns`, cached by how many columns a row fills. A JSON row's list is its object's
 * sorted keys. `applyColumnTypes` then turns typed text fields into JSON number literals, and
 * `jsonValue` and `fieldObject` rebuild Qt JSON values from the stored text.
 */
#include "BatchRows.h"

#include "layout/CsvRows.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

namespace orv::batch {

namespace {

std::string readAll(const std::string& path)
{
    std::ifstream file;
    std::istream* in = &std::cin;
    if (path != "-") {
        file.open(path, std::ios::binary);
        if (!file)
            throw TRowSourceError(path + ": cannot read the rows");
        in = &file;
    }
    std::ostringstream text;
    // The whole source is read into memory in one pass, whether it is a file opened in binary mode
    // or standard input.
    text << in->rdbuf();
    return std::move(text).str();
}

bool isJsonLines(const std::string& path, std::string_view text)
{
    if (path.ends_with(".jsonl") || path.ends_with(".ndjson"))
        return true;
    // Leading whitespace and the bytes of a UTF-8 byte order mark are skipped. Empty text counts
    // as CSV, and parseCsvRows then reports that it has no header line.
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
    // A backslash steps over the character it escapes, so an escaped quote does not end the key.
    size_t end = quote + 1;
    while (end < line.size() && line[end] != '"')
        end += line[end] == '\\' ? 2 : 1;
    if (end >= line.size())
        return {};
    // The key is wrapped in an array so that Qt's parser undoes its escapes. For example,
    // `{"b\"x":1}` yields b"x.
    const QByteArray array = "[" + QByteArray(line.data() + quote, qsizetype(end + 1 - quote)) + "]";
    return QJsonDocument::fromJson(array).array().at(0).toString();
}

// The compact JSON text of a value other than a string: whole numbers
// exactly (beyond 2^53 too), others as the shortest text that reads back as
// the same number; JSON has no infinities.
std::string jsonText(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Double: {
        const double number = value.toDouble();
        const qint64 whole = value.toInteger();
        if (!std::isfinite(number))
            return "null";
        if (static_cast<double>(whole) == number)
            return std::to_string(whole);
        char digits[32];
        // Non-whole numbers take the shortest round-trip form, for example 0.1 gives "0.1".
        return std::string(digits, std::to_chars(digits, digits + sizeof digits, number).ptr);
    }
    case QJsonValue::Bool:
        return value.toBool() ? "true" : "false";
    case QJsonValue::Array:
        return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact).toStdString();
    case QJsonValue::Object:
        return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact).toStdString();
    default:
        return "null";
    }
}

TFieldValue fieldValue(const QJsonValue& value)
{
    if (value.isString())
        return {value.toString().toStdString(), false};
    // Strings stay text; every other JSON value becomes literal JSON text.
    return {jsonText(value), true};
}

// The JSON text of a number of the given type ("long" or "double"); none
// when the text is no such number.
std::optional<std::string> number(const std::string& text, const std::string& type)
{
    bool ok = false;
    // Surrounding whitespace is ignored. For example, " 42 " as long gives "42", and "2.50" as
    // double gives "2.5".
    const QString trimmed = QString::fromStdString(text).trimmed();
    if (type == "long") {
        const qint64 value = trimmed.toLongLong(&ok);
        return ok ? std::optional(jsonText(QJsonValue(value))) : std::nullopt;
    }
    const double value = trimmed.toDouble(&ok);
    // Texts that parse as infinity or NaN count as no number.
    return ok && std::isfinite(value) ? std::optional(jsonText(QJsonValue(value))) : std::nullopt;
}

} // namespace

uint32_t TBatchRows::nameList(TFieldNames list)
{
    // The rows of a source mostly share one list: the last is looked at first.
    if (!names.empty() && names.back() == list)
        return uint32_t(names.size() - 1);
    // If the last list does not match, a linear search follows, so a list is never stored twice.
    const auto found = std::find(names.begin(), names.end(), list);
    if (found != names.end())
        return uint32_t(found - names.begin());
    names.push_back(std::move(list));
    return uint32_t(names.size() - 1);
}

TColumnLayout layoutColumns(TBatchRows& rows, size_t count)
{
    TFieldNames names(rows.columns.begin(), rows.columns.begin() + static_cast<std::ptrdiff_t>(count));
    // The names are sorted and deduplicated to match the order a QJsonObject keeps its keys in.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    TColumnLayout layout;
    layout.fields = names.size();
    // For example, columns [id, b, id] give names [b, id] and slotOf [1, 0, 1]. Both id columns
    // write slot 1, the later one last.
    for (size_t column = 0; column < count; ++column)
        layout.slotOf.push_back(
            uint32_t(std::lower_bound(names.begin(), names.end(), rows.columns[column]) - names.begin()));
    layout.names = rows.nameList(std::move(names));
    return layout;
}

TFieldValue textValue(std::string text)
{
    // Only text with non-ASCII bytes takes the round trip through QString, which replaces invalid
    // UTF-8. ASCII text is kept unconverted.
    if (std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
        text = QString::fromStdString(text).toStdString();
    return {std::move(text), false};
}

QJsonValue jsonValue(const TFieldValue& value)
{
    if (!value.literal)
        return QString::fromStdString(value.text);
    // A literal is parsed as the single element of an array, because fromJson reads a whole
    // document.
    return QJsonDocument::fromJson("[" + QByteArray::fromStdString(value.text) + "]").array().at(0);
}

QJsonObject fieldObject(const TFieldNames& names, const TBatchRow& row)
{
    QJsonObject object;
    for (size_t slot = 0; slot < row.values.size(); ++slot)
        object.insert(names[slot], jsonValue(row.values[slot]));
    return object;
}

TBatchRows parseCsvRows(std::string_view text)
{
    std::vector<std::vector<std::string>> records;
    try {
        records = parseCsv(text);
    } catch (const std::exception& e) {
        // Parser failures become TRowSourceError, which fails the whole source.
        throw TRowSourceError(std::string("CSV: ") + e.what());
    }
    if (records.empty())
        throw TRowSourceError("CSV: no header line");
    TBatchRows result;
    for (const std::string& name : records[0])
        result.columns.push_back(QString::fromStdString(name).trimmed());
    // By the number of columns a row fills: all of them but in faulty rows.
    std::map<size_t, TColumnLayout> layouts;
    // Row numbers follow record order after the header, so row 1 is the second record.
    result.rows.reserve(records.size() - 1);
    for (size_t at = 1; at < records.size(); ++at) {
        std::vector<std::string>& fields = records[at];
        TBatchRow& row = result.rows.emplace_back();
        if (fields.size() != result.columns.size())
            row.fault = "the row has " + std::to_string(fields.size()) + " fields, the header "
                + std::to_string(result.columns.size());
        // A row with too few fields gets only the columns it has, and extra fields are dropped.
        // For example, with a 5-column header a 3-field row uses a 3-column layout and carries a
        // fault.
        const size_t count = std::min(fields.size(), result.columns.size());
        auto layout = layouts.find(count);
        if (layout == layouts.end())
            layout = layouts.emplace(count, layoutColumns(result, count)).first;
        row.names = layout->second.names;
        row.values.resize(layout->second.fields);
        for (size_t column = 0; column < count; ++column)
            row.values[layout->second.slotOf[column]] = textValue(std::move(fields[column]));
    }
    return result;
}

TBatchRows parseJsonLines(std::string_view text)
{
    TBatchRows result;
    while (!text.empty()) {
        const size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = text.substr(0, end);
        // Removing at most the remaining size handles a last line without a newline.
        text.remove_prefix(std::min(end + 1, text.size()));
        // Blank lines are skipped and take no row number.
        if (line.find_first_not_of(" \t\r") == std::string_view::npos)
            continue;
        QJsonParseError error;
        const QJsonDocument document =
            QJsonDocument::fromJson(QByteArray(line.data(), qsizetype(line.size())), &error);
        TBatchRow row;
        // A line that is not an object still becomes a row, with a fault and an empty name list.
        if (!document.isObject())
            row.fault = "not a JSON object: "
                + (error.error ? error.errorString().toStdString() : std::string("another JSON value"));
        const QJsonObject object = document.object();
        const QStringList keys = object.keys();
        // Iteration follows the same sorted order as `keys`, so the values line up with the name
        // list.
        for (auto field = object.begin(); field != object.end(); ++field)
            row.values.push_back(fieldValue(field.value()));
        row.names = result.nameList(TFieldNames(keys.begin(), keys.end()));
        // Columns come from the first non-empty object only: its first key as written, then the
        // rest in sorted order.
        if (result.columns.empty() && !keys.isEmpty()) {
            result.columns.push_back(firstKey(line));
            for (const QString& key : keys)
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
    // The type of each field of each name list, none where it stays text.
    std::vector<std::vector<const std::string*>> typed;
    for (const TFieldNames& list : rows.names) {
        std::vector<const std::string*>& fieldTypes = typed.emplace_back();
        for (const QString& name : list) {
            // Names are lowercased before lookup, so the keys of `types` must be lowercase. A type
            // of "text" leaves the field as it is.
            const auto type = types.find(name.toLower().toStdString());
            fieldTypes.push_back(type == types.end() || type->second == "text" ? nullptr : &type->second);
        }
    }
    for (TBatchRow& row : rows.rows) {
        for (size_t slot = 0; slot < row.values.size(); ++slot) {
            const std::string* type = typed[row.names][slot];
            TFieldValue& value = row.values[slot];
            // Values that are already literal, such as JSON numbers, are left unchanged.
            if (!type || value.literal)
                continue;
            std::optional<std::string> converted = number(value.text, *type);
            if (converted)
                value = {std::move(*converted), true};
            else if (row.fault.empty())
                row.fault = "column " + rows.names[row.names][slot].toStdString() + ": '" + value.text
                    + "' is not a " + (*type == "long" ? "whole number" : "number");
        }
    }
}

} // namespace orv::batch
