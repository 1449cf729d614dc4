"""Many documents from rows of data: one document a row, made by worker
processes that each hold one engine, on this machine or on a Celery cluster.

    from orvreport import batch
    result = batch.render("invoice.orv", rows, "out", workers=4)
    result = batch.render(my_module.invoice, rows, "out")     # fn(engine, row)
    result = batch.render("invoice.orv", rows, "/shared/out", broker="redis://queue:6379/0")

`render` runs `orvreport batch`, which reads the rows, names the documents,
skips those already made, starts the workers as fresh processes (never a fork
of a process that has started Qt) and writes DIR/failed.jsonl. This module
also holds what those processes run:

- `python3 -m orvreport.batch function-worker`: a local worker for a Python
  function, answering the rows it is sent on standard input;
- `python3 -m orvreport.batch send --broker URL`: hands the rows to Celery as
  tasks of `--chunk` rows and answers for each row as its task completes;
- the Celery app (`celery -A orvreport.batch worker --pool prefork`, or
  `orvreport worker --broker URL`): each worker process starts its own
  `orvreport batch-worker` (or, for functions, its own engine) when the pool
  starts it, and acknowledges a task only after its documents are renamed
  into place, so the tasks of a killed worker run again elsewhere.

A request line is {"job": {...}} once, then {"row": N, "name": NAME, "fields":
{...}}; an answer is {"row", "file", "size", "sha256"} or {"row", "error"}.
"""

import argparse
import hashlib
import importlib
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
from typing import Any, Callable, Dict, Iterable, List, Optional, Union

try:
    from celery import Celery
    from celery.signals import worker_process_init
except ImportError:  # render() on one machine needs no Celery
    Celery = None

__all__ = ["render", "BatchResult", "app", "render_chunk"]

_EXTENSIONS = {"pdf": ".pdf", "png": ".png", "tiff": ".tif"}


def _program() -> str:
    """The orvreport script host: ORVREPORT_PROGRAM, else the one on PATH."""
    program = os.environ.get("ORVREPORT_PROGRAM") or shutil.which("orvreport")
    if not program:
        raise RuntimeError("cannot find the orvreport program: put it on PATH or name it in ORVREPORT_PROGRAM")
    return program


def _rss_kb() -> int:
    with open("/proc/self/statm") as statm:
        return int(statm.read().split()[1]) * os.sysconf("SC_PAGE_SIZE") // 1024


def _described(row: int, path: str) -> Dict[str, Any]:
    digest = hashlib.sha256()
    with open(path, "rb") as file:
        for block in iter(lambda: file.read(1 << 16), b""):
            digest.update(block)
    return {"row": row, "file": os.path.basename(path), "size": os.path.getsize(path), "sha256": digest.hexdigest()}


class _ScriptRenderer:
    """One long-lived `orvreport batch-worker` child: the engine of this
    process, made once and cleared between documents."""

    def __init__(self) -> None:
        self._child: Optional[subprocess.Popen] = None
        self._job: Optional[str] = None

    def _start(self) -> subprocess.Popen:
        if self._child is None or self._child.poll() is not None:
            self._child = subprocess.Popen([_program(), "batch-worker"], stdin=subprocess.PIPE,
                                           stdout=subprocess.PIPE, text=True, bufsize=1)
            self._job = None
        return self._child

    def render(self, job: Dict[str, Any], row: Dict[str, Any]) -> Dict[str, Any]:
        child = self._start()
        line = json.dumps({"job": job})
        try:
            if line != self._job:
                child.stdin.write(line + "\n")
                self._job = line
            child.stdin.write(json.dumps(row) + "\n")
            child.stdin.flush()
            answer = child.stdout.readline()
        except BrokenPipeError:
            answer = ""
        if not answer:
            status = child.wait()
            return {"row": row["row"], "error": f"the worker ended (status {status}) while making this document"}
        return json.loads(answer)


class _FunctionRenderer:
    """An engine in this process, for jobs that are Python functions."""

    def __init__(self) -> None:
        self._engine: Any = None
        self._functions: Dict[str, Callable] = {}

    def _function(self, name: str) -> Callable:
        if name not in self._functions:
            module, _, qualname = name.partition(":")
            target: Any = importlib.import_module(module)
            for part in qualname.split("."):
                target = getattr(target, part)
            self._functions[name] = target
        return self._functions[name]

    def render(self, job: Dict[str, Any], row: Dict[str, Any]) -> Dict[str, Any]:
        import orvreport
        if self._engine is None:
            # Workers never show a window.
            os.environ["QT_QPA_PLATFORM"] = "offscreen"
            self._engine = orvreport.Engine()
        engine = self._engine
        try:
            self._function(job["function"])(engine, row["fields"])
            return self._write(engine, job, row)
        except Exception as error:  # the row fails, the worker goes on
            return {"row": row["row"], "error": f"{type(error).__name__}: {error}"}
        finally:
            engine.Clear()

    @staticmethod
    def _write(engine: Any, job: Dict[str, Any], row: Dict[str, Any]) -> Dict[str, Any]:
        # The engine's own exports write through a temporary name.
        form = job.get("format", "pdf")
        path = os.path.join(job["out"], row["name"] + _EXTENSIONS[form])
        if form == "png":
            # Page 1 last: under its final name it says the document is whole.
            for page in range(engine.nTotalPages, 0, -1):
                engine.SaveToPNG(path if page == 1 else os.path.join(job["out"], f"{row['name']}-{page}.png"), page)
        elif form == "tiff":
            engine.SaveToTIFF(path, 1, engine.nTotalPages)
        else:
            engine.SaveToPDF(path)
        return _described(row["row"], path)


def _renderer_for(job: Dict[str, Any]) -> Union[_ScriptRenderer, _FunctionRenderer]:
    return _state["function" if job.get("function") else "script"]


_state: Dict[str, Any] = {}


def _start_engines(**_: Any) -> None:
    """A worker process's engines, made once when it starts."""
    _state["script"] = _ScriptRenderer()
    _state["script"]._start()
    _state["function"] = _FunctionRenderer()


def _render_rows(job: Dict[str, Any], rows: List[Dict[str, Any]]) -> List[Dict[str, Any]]:
    if not _state:
        _start_engines()
    results = []
    for row in rows:
        path = os.path.join(job["out"], row["name"] + _EXTENSIONS[job.get("format", "pdf")])
        # A task run again after its worker was lost finds some documents made.
        if not job.get("force") and os.path.exists(path):
            results.append(_described(row["row"], path))
        else:
            results.append(_renderer_for(job).render(job, row))
    return results


# The Celery app. The broker and result store come from ORVREPORT_BROKER;
# the visibility timeout (seconds before an unacknowledged task is given to
# another worker) from ORVREPORT_VISIBILITY_TIMEOUT, and must be longer than
# the longest chunk takes.
if Celery is not None:
    _broker = os.environ.get("ORVREPORT_BROKER", "redis://127.0.0.1:6379/0")
    _visibility = {"visibility_timeout": int(os.environ.get("ORVREPORT_VISIBILITY_TIMEOUT", "3600"))}
    app = Celery("orvreport.batch", broker=_broker, backend=_broker)
    app.conf.update(
        task_acks_late=True,
        task_reject_on_worker_lost=True,
        worker_prefetch_multiplier=1,
        broker_transport_options=_visibility,
        result_backend_transport_options=_visibility,
        task_serializer="json",
        result_serializer="json",
        accept_content=["json"],
        result_expires=24 * 3600,
        worker_hijack_root_logger=False,
    )
    worker_process_init.connect(_start_engines)

    @app.task(name="orvreport.batch.render_chunk")
    def render_chunk(job: Dict[str, Any], rows: List[Dict[str, Any]]) -> List[Dict[str, Any]]:
        """Makes the documents of a chunk of rows; returns names, sizes and
        SHA-256 digests, never the documents."""
        return _render_rows(job, rows)
else:
    app = None
    render_chunk = None


def _answer(stream: Any, answer: Dict[str, Any]) -> None:
    stream.write(json.dumps(answer) + "\n")
    stream.flush()


def _serve_function_rows() -> None:
    """`function-worker`: rows in on standard input, answers out; what the
    function prints goes to standard error."""
    answers = sys.stdout
    sys.stdout = sys.stderr
    renderer = _FunctionRenderer()
    job: Dict[str, Any] = {}
    for line in sys.stdin:
        request = json.loads(line)
        if "job" in request:
            job = request["job"]
            continue
        answer = renderer.render(job, request)
        answer["rss"] = _rss_kb()
        _answer(answers, answer)


def _send(broker: str, chunk: int) -> None:
    """`send`: every row from standard input goes to the cluster in tasks of
    `chunk` rows; each row's answer is written as its task completes."""
    if app is None:
        raise SystemExit("orvreport batch: --broker needs Celery (python3-celery)")
    app.conf.broker_url = broker
    app.conf.result_backend = broker
    job: Dict[str, Any] = {}
    rows = []
    for line in sys.stdin:
        request = json.loads(line)
        if "job" in request:
            job = request["job"]
        else:
            rows.append(request)
    chunks = [rows[at:at + chunk] for at in range(0, len(rows), chunk)]
    pending = {render_chunk.apply_async((job, part)): part for part in chunks}
    while pending:
        for result in [result for result in pending if result.ready()]:
            part = pending.pop(result)
            try:
                for answer in result.get():
                    _answer(sys.stdout, answer)
            except Exception as error:
                for row in part:
                    _answer(sys.stdout, {"row": row["row"], "error": f"the task failed: {error}"})
            result.forget()
        time.sleep(0.1)


class BatchResult:
    """What a run did: its exit status (0 all made, 1 some rows failed), the
    summary line, and the failed rows as DIR/failed.jsonl lists them."""

    def __init__(self, status: int, summary: str, failed: List[Dict[str, Any]]) -> None:
        self.status = status
        self.summary = summary
        self.failed = failed

    def __repr__(self) -> str:
        return f"<BatchResult status={self.status} {self.summary!r}>"


def _function_name(function: Callable) -> str:
    module = getattr(function, "__module__", None)
    if not module or module == "__main__" or "<" in function.__qualname__:
        raise ValueError("the function must be importable by other processes: define it at the top level of a "
                         "module, not in __main__ or inside another function")
    return f"{module}:{function.__qualname__}"


def render(script_or_function: Union[str, "os.PathLike[str]", Callable], rows: Iterable[Dict[str, Any]],
           out_dir: Union[str, "os.PathLike[str]"], workers: Optional[int] = None, broker: Optional[str] = None, *,
           name: Optional[str] = None, format: str = "pdf", types: Optional[Dict[str, str]] = None,
           force: bool = False, max_docs: Optional[int] = None, max_memory: Optional[int] = None, chunk: int = 50,
           progress: bool = False) -> BatchResult:
    """Makes one document a row in out_dir, as `orvreport batch` does: a
    script runs with the row's fields as its variables; a function is called
    as function(engine, row) on a cleared engine and must be importable (it
    runs in other processes). Documents are named by the `name` column (the
    first key by default), made safe and distinct; those already there are
    skipped unless force. workers: processes on this machine (default one a
    core); broker: a redis:// URL to run on Celery workers instead."""
    command = [_program(), "batch"]
    if callable(script_or_function):
        command += ["--function", _function_name(script_or_function)]
    else:
        command.append(os.fspath(script_or_function))
    options = {"--out": os.fspath(out_dir), "--name": name, "--format": format, "--workers": workers,
               "--broker": broker, "--max-docs": max_docs, "--max-memory": max_memory,
               "--chunk": chunk if broker else None,
               "--types": ",".join(f"{column}={kind}" for column, kind in (types or {}).items()) or None}
    for option, value in options.items():
        if value is not None:
            command += [option, str(value)]
    if force:
        command.append("--force")
    # The workers import the function as this process would: with its path.
    env = dict(os.environ, PYTHONPATH=os.pathsep.join(path for path in sys.path if path))
    env.setdefault("ORVREPORT_PYTHON", sys.executable)
    with tempfile.NamedTemporaryFile("w", suffix=".jsonl", encoding="utf-8") as data:
        for row in rows:
            data.write(json.dumps(row) + "\n")
        data.flush()
        done = subprocess.run(command + ["--data", data.name], env=env, stdout=subprocess.PIPE,
                              stderr=None if progress else subprocess.PIPE, text=True)
    if done.returncode not in (0, 1):
        raise RuntimeError(f"orvreport batch: {(done.stderr or '').strip()}")
    failed_list = os.path.join(os.fspath(out_dir), "failed.jsonl")
    failed = []
    if done.returncode == 1 and os.path.exists(failed_list):
        with open(failed_list, encoding="utf-8") as listed:
            failed = [json.loads(line) for line in listed]
    return BatchResult(done.returncode, done.stdout.strip(), failed)


def main(arguments: Optional[List[str]] = None) -> None:
    parser = argparse.ArgumentParser(prog="python3 -m orvreport.batch")
    modes = parser.add_subparsers(dest="mode", required=True)
    modes.add_parser("function-worker", help="serve rows with a Python function (started by orvreport batch)")
    send = modes.add_parser("send", help="send rows to Celery (started by orvreport batch --broker)")
    send.add_argument("--broker", required=True)
    send.add_argument("--chunk", type=int, default=50)
    given = parser.parse_args(arguments)
    if given.mode == "send":
        _send(given.broker, given.chunk)
    else:
        _serve_function_rows()


if __name__ == "__main__":
    main()
