"""The orvreport package's build step: CMake builds the extension module,
its type stub and the engine library, which go into the package beside
__init__.py (the module finds the library through its $ORIGIN run path).

Works offline with the distribution's setuptools and wheel:
    pip install --no-build-isolation .
    python3 -m build --no-isolation
ORV_CMAKE_BUILD_DIR names a CMake build folder of this source to build in;
one that is configured already is built as it is configured.
"""
import os
import re
import shutil
import subprocess
import sys
from pathlib import Path

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

SOURCE = Path(__file__).resolve().parent


def project_version():
    text = (SOURCE / "CMakeLists.txt").read_text()
    return re.search(r"project\(OrvReport VERSION ([0-9.]+)", text).group(1)


class CMakeBuild(build_ext):
    def build_extension(self, ext):
        build = Path(os.environ.get("ORV_CMAKE_BUILD_DIR") or Path(self.build_temp, "cmake")).resolve()
        if not (build / "CMakeCache.txt").exists():
            subprocess.run(["cmake", "-S", str(SOURCE), "-B", str(build), "-DCMAKE_BUILD_TYPE=Release",
                            "-DORV_BUILD_TESTS=OFF", "-DORV_BUILD_BENCH=OFF", "-DORV_BUILD_PYTHON=ON",
                            f"-DPython3_EXECUTABLE={sys.executable}"], check=True)
        jobs = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL", "2")
        subprocess.run(["cmake", "--build", str(build), "--target", "orvreport_python", "-j", jobs], check=True)
        package = Path(self.get_ext_fullpath(ext.name)).resolve().parent
        package.mkdir(parents=True, exist_ok=True)
        built = build / "python" / "orvreport"
        for module in built.glob("_orvreport*.so"):
            shutil.copyfile(module, Path(self.get_ext_fullpath(ext.name)))
        shutil.copyfile(built / "__init__.pyi", package / "__init__.pyi")
        # The library under its soname, the name the module asks for.
        shutil.copyfile(build / "src" / "liborvreport.so.1", package / "liborvreport.so.1")


setup(
    version=project_version(),
    ext_modules=[Extension("orvreport._orvreport", sources=[])],
    cmdclass={"build_ext": CMakeBuild},
)
