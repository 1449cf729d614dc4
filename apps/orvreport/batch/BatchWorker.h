#pragma once

#include "ScriptCode.h"
#include "platform/ScriptedUiServices.h"

#include <orvreport/ReportEngine.h>

#include <QJsonObject>
#include <QString>

#include <cstdint>
#include <istream>
#include <map>
#include <ostream>
#include <string>

namespace orv::batch {

// A batch worker process (`orvreport batch-worker`): one engine, made once,
// making one document a request. It reads JSON lines on its input: first
// {"job": {"script", "scriptName", "out", "format"}}, then
// {"row": N, "name": NAME, "fields": {...}} for each document, and answers
// each row with one JSON line: {"row", "file", "size", "sha256", "rss"}, or
// {"row", "error"} with the engine's or the script's message. Between
// documents the report is cleared, and freed memory is handed back to the
// system once the worker has grown, so that its size stays flat over any
// number of documents.
class TBatchWorker {
public:
    TBatchWorker();

    // Serves requests until the input ends.
    void serve(std::istream& in, std::ostream& out);

    // One request line's answer; empty for a job line.
    QJsonObject answer(const QJsonObject& request);

private:
    QJsonObject render(const QJsonObject& row);
    const script::Program& program(const std::vector<std::string>& names);
    // Writes the report as the job's format under `name`; gives the main
    // file's name.
    QString writeDocument(const QString& name);
    // Trims the heap when the worker has grown since it was last trimmed;
    // gives the worker's resident size in bytes.
    int64_t handBackMemory();

    TScriptedUiServices m_ui;
    TReportEngine m_engine;
    std::string m_scriptName;
    std::string m_script;
    QString m_out;
    std::string m_format = "pdf";
    // The script compiled for each set of column names seen.
    std::map<std::vector<std::string>, script::Program> m_programs;
    int64_t m_trimmedSize = 0; // resident bytes after the last trim
};

} // namespace orv::batch
