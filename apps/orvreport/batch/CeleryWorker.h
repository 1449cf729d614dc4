#pragma once

#include <ostream>
#include <string>

namespace orv::batch {

// `orvreport worker`: becomes a Celery worker of the package's batch app
// (`python3 -m celery -A orvreport.batch worker --pool prefork`) on the
// broker given, each of its processes holding one engine. Returns only
// when Python cannot be started, with the reason on `err`.
int execCeleryWorker(const std::string& broker, unsigned concurrency, std::ostream& err);

} // namespace orv::batch
