/*
 * Runs inside a batch worker process: serve reads one JSON request a line, and answer either
 * stores a job line's script, output folder and format or hands a row to render. render turns the
 * row's fields into script variables, runs the script (compiled once per set of column names),
 * fails the row when a picture cannot be read, writes the document and reads it back for its size
 * and SHA-256. Whatever render gives or throws, answer then clears the engine and the UI's shown
 * state and adds the resident size, trimming the heap only after growth. Rows use the script,
 * folder and format of the last job line.
 */
#include "BatchWorker.h"

#include "BatchOptions.h"
#include "ScriptInterpreter.h"
#include "ScriptParser.h"
#include "codecs/Crypto.h"
#include "document/ObjectStyles.h"
#include "document/Report.h"
#include "platform/ProcessInfo.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <malloc.h>

#include <array>
#include <cmath>
#include <sstream>

namespace orv::batch {

namespace {

// A field as the script sees it: text stays text, a JSON number is a Long
// when it is whole and fits, else a Double.
Variant fieldValue(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        return value.toBool();
    case QJsonValue::Double: {
        const double number = value.toDouble();
        // Whole numbers up to 2147483647 in magnitude become int32, so 3.0 gives 3, while 2.5 and
        // 3e9 stay doubles.
        if (std::trunc(number) == number && std::abs(number) <= 2147483647.0)
            return static_cast<int32_t>(number);
        return number;
    }
    case QJsonValue::String:
        return value.toString().toStdString();
    case QJsonValue::Null:
        return Variant::null();
    // Arrays and objects reach the script as their compact JSON text, so [1, 2] arrives as the
    // string [1,2].
    default: {
        const QJsonDocument nested = value.isArray() ? QJsonDocument(value.toArray()) : QJsonDocument(value.toObject());
        return nested.toJson(QJsonDocument::Compact).toStdString();
    }
    }
}

std::string firstLine(const std::string& text)
{
    // When the text has no newline, find gives npos and the whole text is kept.
    return text.substr(0, text.find('\n'));
}

QJsonObject failure(const QJsonValue& row, const std::string& message)
{
    return {{"row", row}, {"error", QString::fromStdString(message)}};
}

// A picture the report names but cannot read draws as nothing; in a run of
// many documents that is a wrong document, so its row fails instead.
std::optional<std::string> unreadablePicture(TReportEngine& engine)
{
    const TReport& report = engine.report();
    // Pages are counted from 1, and every Picture object on every page is checked; the first one
    // that cannot be read names its page.
    for (int32_t page = 1; page <= report.pageCount(); ++page)
        for (const TReportObject& object : report.page(page).Objects)
            if (object.ObjType == static_cast<char>(orv::ObjType::Picture)
                && engine.GetImageInfo(int32_t(1), object.Text).toInt32() < 0)
                return "page " + std::to_string(page) + ": cannot read the picture " + object.Text;
    return std::nullopt;
}

} // namespace

TBatchWorker::TBatchWorker() : m_engine(TReportEngine::Options{&m_ui, nullptr, false}) {}

void TBatchWorker::serve(std::istream& in, std::ostream& out)
{
    std::string line;
    // A line that is not a JSON object parses to an empty object, which answer turns into a
    // failure with a null row.
    while (std::getline(in, line)) {
        const QJsonObject request = QJsonDocument::fromJson(QByteArray::fromStdString(line)).object();
        const QJsonObject reply = answer(request);
        // Job lines answer with an empty object and so print nothing; each reply is flushed so the
        // run sees it at once.
        if (!reply.isEmpty())
            out << QJsonDocument(reply).toJson(QJsonDocument::Compact).toStdString() << '\n' << std::flush;
    }
}

QJsonObject TBatchWorker::answer(const QJsonObject& request)
{
    // A job line drops the compiled programs, because they were parsed from the previous script.
    if (request.contains("job")) {
        const QJsonObject job = request["job"].toObject();
        m_script = job["script"].toString().toStdString();
        m_scriptName = job["scriptName"].toString().toStdString();
        m_out = job["out"].toString();
        m_format = job["format"].toString("pdf").toStdString();
        m_programs.clear();
        return {};
    }
    if (!request.contains("row"))
        return failure(QJsonValue(), "not a request: " + QJsonDocument(request).toJson(QJsonDocument::Compact).toStdString());
    QJsonObject reply;
    // An exception from the engine or interpreter becomes this row's error, so one bad document
    // does not end the worker.
    try {
        reply = render(request);
    } catch (const std::exception& e) {
        reply = failure(request["row"], e.what());
    }
    // Clearing after every reply, failed or not, keeps one document's objects out of the next.
    m_engine.Clear();
    m_ui.clearShown();
    // handBackMemory gives bytes and the reply carries KB: 52428800 bytes go out as 51200.
    reply["rss"] = double(handBackMemory() / 1024);
    return reply;
}

int64_t TBatchWorker::handBackMemory()
{
    // malloc_trim walks the heap and hands back every free page, which the
    // next document takes again: after each of a run of small documents it
    // cost a quarter of the worker's time. So the heap is trimmed when the
    // worker holds markedly more than after its last trim.
    constexpr int64_t kGrowthBeforeTrim = 8 << 20;
    const int64_t size = residentBytes().value_or(0);
    // The first call always trims, since m_trimmedSize starts at 0; after a trim at 100 MiB,
    // nothing is trimmed again until the worker passes 108 MiB.
    if (m_trimmedSize > 0 && size <= m_trimmedSize + kGrowthBeforeTrim)
        return size;
    malloc_trim(0);
    // If the size cannot be read after trimming, the size measured before the trim is kept.
    m_trimmedSize = residentBytes().value_or(size);
    return m_trimmedSize;
}

const script::Program& TBatchWorker::program(const std::vector<std::string>& names)
{
    // Programs are keyed by the column names in order, so rows with the same columns share one
    // parse.
    auto found = m_programs.find(names);
    if (found == m_programs.end())
        found = m_programs.emplace(names, TScriptParser::parse(m_script, names)).first;
    return found->second;
}

QJsonObject TBatchWorker::render(const QJsonObject& request)
{
    const QJsonObject fields = request["fields"].toObject();
    std::vector<std::string> names;
    std::vector<Variant> values;
    // names and values grow together in the object's key order, so the script gets the i-th value
    // under the i-th name.
    for (auto field = fields.begin(); field != fields.end(); ++field) {
        if (!TScriptParser::isVariableName(field.key().toStdString()))
            return failure(request["row"], "column '" + field.key().toStdString()
                                               + "' is not a name a script variable can have");
        names.push_back(field.key().toStdString());
        values.push_back(fieldValue(field.value()));
    }
    const script::Program* compiled = nullptr;
    try {
        compiled = &program(names);
    } catch (const TScriptSyntaxError& e) {
        return failure(request["row"], m_scriptName + ":" + std::to_string(e.line()) + ": " + e.what());
    }
    std::ostringstream printed;
    std::ostringstream failures;
    // What the script prints goes into printed and is left out of the reply; of the gathered
    // failures, only the first line becomes the row's error.
    TScriptInterpreter interpreter(m_engine, m_ui, printed);
    interpreter.reportFailuresTo(failures, m_scriptName, m_script);
    if (!interpreter.run(*compiled, values))
        return failure(request["row"], firstLine(failures.str()));
    if (const std::optional<std::string> missing = unreadablePicture(m_engine))
        return failure(request["row"], *missing);

    const QString file = writeDocument(request["name"].toString());
    QFile written(QDir(m_out).filePath(file));
    // Opening the file under the output folder shows that it was written.
    if (!written.open(QIODevice::ReadOnly))
        return failure(request["row"], file.toStdString() + ": not written");
    // OpenSSL's digest: Qt's own SHA-256 took a fifth of a worker's time.
    TSha256 digest;
    std::array<char, 65536> block;
    qint64 size = 0;
    qint64 read = 0;
    // The file is hashed in 64 KiB blocks while size totals the bytes read; read gives 0 at the
    // end of the file and a negative count on an error.
    for (; (read = written.read(block.data(), qint64(block.size()))) > 0; size += read)
        digest.update(std::string_view(block.data(), size_t(read)));
    if (read < 0)
        return failure(request["row"], file.toStdString() + ": cannot be read back: "
                                           + written.errorString().toStdString());
    const std::string sum = digest.finish();
    // The digest's bytes are sent as hex text.
    return {{"row", request["row"]}, {"file", file}, {"size", double(size)},
            {"sha256", QString::fromLatin1(QByteArray::fromRawData(sum.data(), qsizetype(sum.size())).toHex())}};
}

QString TBatchWorker::writeDocument(const QString& name)
{
    const QDir folder(m_out);
    const QString file = name + QString::fromStdString(formatExtension(m_format));
    if (m_format == "png") {
        // Page 1 goes last: its file under its final name says the whole
        // document is there.
        for (int32_t page = m_engine.get_nTotalPages(); page >= 1; --page) {
            // With three pages this writes name-3.png, then name-2.png, and the main file last.
            const QString pageFile = page == 1 ? file : name + '-' + QString::number(page) + ".png";
            m_engine.SaveToPNG(Variant(folder.filePath(pageFile)), page);
        }
    } else if (m_format == "tiff") {
        // TIFF puts pages 1 to the last one into one file.
        m_engine.SaveToTIFF(Variant(folder.filePath(file)), 1, m_engine.get_nTotalPages());
    } else {
        Variant path(folder.filePath(file));
        m_engine.SaveToPDF(path);
    }
    return file;
}

} // namespace orv::batch
