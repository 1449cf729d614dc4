"""The package as a user installs it: pip into a fresh virtual environment,
then imported, checked by mypy and read by help(), with no PYTHONPATH."""
import os
import shutil
import subprocess
import sys
import textwrap
from pathlib import Path

import pytest

SOURCE = Path(os.environ.get("ORV_SOURCE_DIR", Path(__file__).resolve().parents[2]))


@pytest.fixture(scope="module")
def venv(tmp_path_factory):
    scratch = tmp_path_factory.mktemp("package")
    source = scratch / "source"
    # A clean copy of the source: no build folders, nothing generated.
    shutil.copytree(SOURCE, source, ignore=shutil.ignore_patterns("build", "build-*", ".git", "*.egg-info",
                                                                   "__pycache__", "tests"))
    subprocess.run([sys.executable, "-m", "venv", "--system-site-packages", str(scratch / "venv")], check=True)
    python = scratch / "venv" / "bin" / "python"
    env = {k: v for k, v in os.environ.items() if k != "PYTHONPATH"}
    # The module this build made, rather than a second build of the engine.
    env["ORV_CMAKE_BUILD_DIR"] = os.environ["ORV_BUILD_DIR"]
    result = subprocess.run([str(python), "-m", "pip", "install", "--no-build-isolation", "--no-index", str(source)],
                            capture_output=True, text=True, env=env, cwd=scratch)
    assert result.returncode == 0, result.stdout + result.stderr
    return python, env, scratch


def run(venv, *args, **kwargs):
    python, env, scratch = venv
    return subprocess.run([str(python), *args], capture_output=True, text=True, env=env, cwd=scratch, **kwargs)


def test_the_installed_package_imports_from_the_environment(venv):
    result = run(venv, "-c", "import orvreport; print(orvreport.__version__, orvreport.__file__)")
    assert result.returncode == 0, result.stderr
    version, location = result.stdout.split()
    assert version.count(".") == 2
    assert "/venv/lib/" in location and "site-packages/orvreport/__init__.py" in location


def test_mypy_checks_programs_against_the_installed_stub(venv):
    scratch = venv[2]
    (scratch / "good.py").write_text(textwrap.dedent("""
        from pathlib import Path
        import orvreport
        r = orvreport.Engine()
        r.NewPageByPaperSize(orvreport.Paper.A4, orvreport.Orientation.PORTRAIT)
        r.AddText("t", "Hello", 1.0, 1.0, 6.5, 0, nAlignment=orvreport.Align.RIGHT)
        r.AddBarCode("qr", "text", orvreport.BarCode.QR, 1.0, 2.0, 1.0, 1.0, 0, 0)
        pdf: bytes = r.pdf_bytes()
        r.save_pdf(Path("out.pdf"))
        pages: list[bytes] = r.page_images(150)
        width: float = r.PageWidth
    """))
    (scratch / "wrong.py").write_text(textwrap.dedent("""
        import orvreport
        r = orvreport.Engine()
        r.AddText("t", "Hello", "one inch", 1.0, 6.5, 0)
    """))
    mypy = ["-m", "mypy", "--no-incremental", "--cache-dir=/dev/null", "--strict"]
    good = run(venv, *mypy, "good.py")
    assert good.returncode == 0, good.stdout + good.stderr
    wrong = run(venv, *mypy, "wrong.py")
    assert wrong.returncode == 1
    assert 'Argument 3 to "AddText" of "Engine" has incompatible type "str"; expected "float"' in wrong.stdout


def test_help_shows_each_operations_parameters_and_meaning(venv):
    result = run(venv, "-c", "import orvreport; help(orvreport.Engine.AddText)")
    assert result.returncode == 0, result.stderr
    assert "AddText(self, cName: Any, cText: Any, nHPos: float, nVPos: float" in result.stdout
    assert "nAlphaLevel: int = 255" in result.stdout
    assert "base line of its first line" in result.stdout
