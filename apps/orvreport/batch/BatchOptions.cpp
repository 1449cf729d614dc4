#include "BatchOptions.h"

#include <QString>
#include <QStringList>

#include <charconv>
#include <thread>

namespace orv::batch {

namespace {

std::optional<uint64_t> wholeNumber(const std::string& text)
{
    uint64_t value = 0;
    const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || fault != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::string lowerCase(const std::string& text)
{
    return QString::fromStdString(text).toLower().toStdString();
}

// --types amount=double,count=long
std::optional<std::string> readTypes(TBatchOptions& options, const std::string& value)
{
    for (const QString& item : QString::fromStdString(value).split(',', Qt::SkipEmptyParts)) {
        const qsizetype equals = item.indexOf('=');
        const std::string type = item.mid(equals + 1).trimmed().toLower().toStdString();
        if (equals <= 0 || (type != "long" && type != "double" && type != "text"))
            return "--types takes COLUMN=long|double|text[,...], not '" + item.toStdString() + "'";
        options.types[lowerCase(item.left(equals).trimmed().toStdString())] = type;
    }
    return std::nullopt;
}

} // namespace

std::string formatExtension(const std::string& format)
{
    return format == "tiff" ? ".tif" : "." + format;
}

std::optional<std::string> readBatchOptions(TBatchOptions& options,
                                            const std::vector<std::pair<std::string, std::string>>& given,
                                            const std::vector<std::string>& operands)
{
    for (const auto& [name, value] : given) {
        if (name == "--data")
            options.data = value;
        else if (name == "--db")
            options.db = value;
        else if (name == "--query")
            options.query = value;
        else if (name == "--out")
            options.out = value;
        else if (name == "--name")
            options.nameColumn = value;
        else if (name == "--function")
            options.function = value;
        else if (name == "--broker")
            options.broker = value;
        else if (name == "--force")
            options.force = true;
        else if (name == "--format") {
            options.format = lowerCase(value);
            if (options.format != "pdf" && options.format != "png" && options.format != "tiff")
                return "--format takes pdf, png or tiff, not '" + value + "'";
        } else if (name == "--types") {
            if (auto fault = readTypes(options, value))
                return fault;
        } else {
            const std::optional<uint64_t> number = wholeNumber(value);
            if (!number)
                return name + " takes a whole number, not '" + value + "'";
            if (name == "--workers" || name == "--chunk") {
                if (*number == 0 || *number > 1024)
                    return name + " takes a number from 1 to 1024, not '" + value + "'";
                (name == "--workers" ? options.workers : options.chunk) = static_cast<unsigned>(*number);
            } else if (name == "--max-docs") {
                options.maxDocs = *number;
            } else if (name == "--max-memory") {
                options.maxMemoryMb = *number;
            }
        }
    }
    if (operands.size() > 1)
        return "unexpected argument '" + operands[1] + "'";
    if (!operands.empty())
        options.script = operands[0];
    if (options.script.empty() == options.function.empty())
        return "give either SCRIPT or --function MODULE:NAME";
    if (options.data.empty() == options.db.empty())
        return "give either --data ROWS or --db URL with --query SQL";
    if (!options.db.empty() && options.query.empty())
        return "--db needs --query SQL";
    if (options.out.empty())
        return "missing --out DIR";
    if (options.workers == 0)
        options.workers = std::max(1u, std::thread::hardware_concurrency());
    return std::nullopt;
}

} // namespace orv::batch
