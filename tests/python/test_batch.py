"""Batch runs: a Celery cluster that loses a worker, and render() from Python."""

import os
import signal
import socket
import subprocess
import sys
import time
from pathlib import Path

import pytest

from conftest import pdf_text, qpdf_check

PROGRAM = str(Path(os.environ["ORV_BUILD_DIR"]) / "apps" / "orvreport" / "orvreport")


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


@pytest.fixture
def broker(tmp_path):
    """A redis-server of the test's own on a free loopback port."""
    port = free_port()
    server = subprocess.Popen(["redis-server", "--port", str(port), "--bind", "127.0.0.1", "--save", "",
                               "--appendonly", "no", "--dir", str(tmp_path)], stdout=subprocess.DEVNULL)
    try:
        while subprocess.run(["redis-cli", "-p", str(port), "ping"], capture_output=True).stdout != b"PONG\n":
            assert server.poll() is None, "redis-server ended"
            time.sleep(0.05)
        yield f"redis://127.0.0.1:{port}/0"
    finally:
        server.kill()
        server.wait()


def test_a_worker_killed_mid_run_loses_no_document_and_doubles_none(tmp_path, broker):
    script = tmp_path / "row.orv"
    script.write_text('AddText "t", "Document " & n, 1, 1, 6, 0\n')
    rows = tmp_path / "rows.csv"
    rows.write_text("id,n\n" + "".join(f"R{n:03d},{n}\n" for n in range(1, 501)))
    out = tmp_path / "out"
    # A task whose worker is lost goes to another after 15 seconds.
    env = dict(os.environ, ORVREPORT_VISIBILITY_TIMEOUT="15", ORVREPORT_PYTHON=sys.executable)
    workers = [subprocess.Popen([PROGRAM, "worker", "--broker", broker, "--concurrency", "1"], env=env,
                                start_new_session=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
               for _ in range(2)]
    try:
        run = subprocess.Popen([PROGRAM, "batch", str(script), "--data", str(rows), "--out", str(out), "--broker",
                                broker], env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                               text=True)
        while run.poll() is None and len(list(out.glob("*.pdf"))) < 167:
            time.sleep(0.05)
        # The whole worker goes, as with a machine that fails: the Celery
        # process, its pool process and that one's engine.
        os.killpg(workers[0].pid, signal.SIGKILL)
        workers[0].wait()
        stdout, stderr = run.communicate(timeout=900)
        assert run.returncode == 0, stderr
        assert "500 written, 0 skipped, 0 failed of 500 rows" in stdout
        assert sorted(path.name for path in out.iterdir()) == [f"R{n:03d}.pdf" for n in range(1, 501)]
        for n in range(1, 501):
            qpdf_check(out / f"R{n:03d}.pdf")
            assert f"Document {n}\n" in pdf_text(out / f"R{n:03d}.pdf")
    finally:
        for worker in workers:
            if worker.poll() is None:
                os.killpg(worker.pid, signal.SIGKILL)
            worker.wait()


def test_render_calls_an_importable_function_in_fresh_worker_processes(tmp_path, monkeypatch):
    from orvreport import batch
    import batch_jobs

    monkeypatch.setenv("ORVREPORT_PROGRAM", PROGRAM)
    rows = [{"id": f"L{n}", "text": f"Label {n}"} for n in range(1, 6)] + [{"id": "empty", "text": ""}]
    result = batch.render(batch_jobs.label, rows, tmp_path / "out", workers=2)
    assert result.status == 1
    assert [(row["row"], row["error"]) for row in result.failed] == [(6, "ValueError: a label needs text")]
    for n in range(1, 6):
        assert f"Label {n}" in pdf_text(tmp_path / "out" / f"L{n}.pdf")
    with pytest.raises(ValueError, match="importable"):
        batch.render(lambda engine, row: None, rows, tmp_path / "out")
