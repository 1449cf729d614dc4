# The engine as its users receive it, one step per CTest test:
#   install      `cmake --install` of the build into a scratch root (DESTDIR)
#   cmake        examples/cpp built with find_package(OrvReport) against it, and run; a one-file
#                host asking for C++17 built with strict warnings, and run
#   pkgconfig    the one-file host built with `pkg-config --cflags --libs orvreport` and strict
#                warnings, and run
#   deb          `cpack -G DEB`: the library, development, tools and Python packages, each with
#                its copyright file and lintian-clean; unpacked with `dpkg -x`, the example
#                built against them, and run
#   prefix       `cmake --install --prefix` elsewhere than configured: the script host runs
#                from there without LD_LIBRARY_PATH, and the Python module (when built) lands
#                under that prefix and loads the engine installed beside it
# cmake -DSTEP=... -DBUILD_DIR=... -DSOURCE_DIR=... -DWORK_DIR=... -DPREFIX=...
#       -DCXX=... -DSANITIZE=ON|OFF [-DPYTHON=... -DPYTHON_PRELOAD=...] -P PackageTest.cmake

function(run)
  execute_process(COMMAND ${ARGV} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    string(REPLACE ";" " " shown "${ARGV}")
    message(FATAL_ERROR "failed (${status}): ${shown}\n${out}\n${err}")
  endif()
  set(output "${out}" PARENT_SCOPE)
endfunction()

function(expect_contains text wanted what)
  string(FIND "${text}" "${wanted}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${what} lacks \"${wanted}\":\n${text}")
  endif()
endfunction()

# A host built against a sanitized engine must load the sanitizer runtime first.
set(host_flags "")
if(SANITIZE)
  set(host_flags "-fsanitize=address,undefined -fno-omit-frame-pointer")
endif()

# A host that asks for nothing but the engine's own flags: the headers must
# bring C++20 and compile without a warning. It prints what the engine
# refused, its version and its page count.
set(strict_warnings -Wall -Wextra -Wpedantic -Werror)
function(write_strict_host folder)
  file(WRITE "${folder}/host.cpp" [=[
#include <orvreport/orvreport.h>
#include <QApplication>
#include <cstdio>
static_assert(__cplusplus >= 202002L, "the engine's flags bring C++20");
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    orv::TORVREP report;
    report.AddText("t", "Built against the installed engine", 1, 1, 6.5, 0, "Arial", 12, 0, 0xFFFFFF, "", 0, 0, 0);
    const orv::Variant pages(report.get_nTotalPages());
    try {
        report.NewPage(0, 0, 0, 0, -5);
    } catch (const orv::EngineError& e) {
        std::printf("refused %s, version %s, pages %s\n", e.statusText().c_str(), orv::kVersionText,
                    pages.toString().c_str());
        return 0;
    }
    return 1;
}
]=])
endfunction()

# Runs the host with the environment entries given after its name.
function(run_strict_host program)
  run(${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ${ARGN} "${program}")
  expect_contains("${output}" "version ${VERSION}" "the host's output")
  expect_contains("${output}" "pages 1" "the host's output")
endfunction()

# The invoice of examples/cpp built against the engine under `root_prefix`
# and run: its PDF is checked by qpdf and pdftotext, its PNG by file, ZXingReader and MuPDF.
function(build_and_run_example root_prefix scratch)
  file(REMOVE_RECURSE "${scratch}")
  run(${CMAKE_COMMAND} -S "${SOURCE_DIR}/examples/cpp" -B "${scratch}/build" -G "${GENERATOR}"
      -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=${CXX} "-DCMAKE_CXX_FLAGS=${host_flags}"
      "-DCMAKE_PREFIX_PATH=${root_prefix}" "-DOrvReport_DIR=" -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF)
  run(${CMAKE_COMMAND} --build "${scratch}/build")
  # The example must have found the engine in this root, not elsewhere.
  file(READ "${scratch}/build/CMakeCache.txt" cache)
  expect_contains("${cache}" "OrvReport_DIR:PATH=${root_prefix}/" "the example's CMake cache")
  file(MAKE_DIRECTORY "${scratch}/out")
  # A console program: no display, no platform chosen, no Qt application of its own.
  run(${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM
      "${scratch}/build/invoice" "${scratch}/out")
  check_invoice("${scratch}/out")
endfunction()

function(check_invoice folder)
  run(qpdf --check "${folder}/invoice.pdf")
  run(pdftotext -layout "${folder}/invoice.pdf" -)
  expect_contains("${output}" "INVOICE 2026-0412" "the invoice's text")
  expect_contains("${output}" "Total due: 275.10 EUR" "the invoice's text")
  expect_contains("${output}" "Page 1 of 1" "the invoice's text")
  # Letter at 96 pixels per inch, decoded whole by MuPDF.
  run(file "${folder}/invoice.png")
  expect_contains("${output}" "PNG image data, 816 x 1056" "file's reading of the PNG")
  run(ZXingReader "${folder}/invoice.png")
  expect_contains("${output}" "\"2026-0412\"" "the barcode read by ZXingReader")
  run(mutool draw -q -r 96 -F pnm -o "${folder}/decoded.pnm" "${folder}/invoice.png")
  file(READ "${folder}/decoded.pnm" header LIMIT 15)
  expect_contains("${header}" "816 1056" "MuPDF's decoding of the PNG")
  file(READ "${folder}/invoice.png" signature LIMIT 8 HEX)
  if(NOT signature STREQUAL "89504e470d0a1a0a")
    message(FATAL_ERROR "invoice.png is not a PNG file")
  endif()
endfunction()

# The Python module found under `root`, imported from there: it must be the
# only one, and it and the engine library it loads must both come from `root`.
function(import_python_module root)
  file(GLOB_RECURSE modules "${root}/*/_orvreport.cpython-*.so")
  list(LENGTH modules count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "${count} Python modules under ${root}: ${modules}")
  endif()
  get_filename_component(package_dir "${modules}" DIRECTORY)
  get_filename_component(module_dir "${package_dir}" DIRECTORY)
  foreach(part __init__.py __init__.pyi py.typed)
    if(NOT EXISTS "${package_dir}/${part}")
      message(FATAL_ERROR "the package ${package_dir} lacks ${part}")
    endif()
  endforeach()
  set(env QT_QPA_PLATFORM=offscreen "PYTHONPATH=${module_dir}")
  if(SANITIZE)
    list(APPEND env "LD_PRELOAD=${PYTHON_PRELOAD}" ASAN_OPTIONS=detect_leaks=0)
  endif()
  run(${CMAKE_COMMAND} -E env ${env} ${PYTHON} -c [=[
import orvreport
r = orvreport.Engine()
r.AddText("t", "From Python", 1, 1, 6.5, 0)
engine = next(line.split()[-1] for line in open("/proc/self/maps") if "liborvreport.so" in line)
print("module", orvreport.__file__)
print("engine", engine)
print("pdf", r.PDFStream()[:5])
]=])
  expect_contains("${output}" "module ${package_dir}/" "the module imported")
  expect_contains("${output}" "engine ${root}/" "the engine library the module loaded")
  expect_contains("${output}" "pdf b'%PDF-'" "the module's PDF")
  set(module_dir "${module_dir}" PARENT_SCOPE)
endfunction()

set(installed "${WORK_DIR}/installed")

if(STEP STREQUAL "install")
  file(REMOVE_RECURSE "${installed}")
  run(${CMAKE_COMMAND} -E env "DESTDIR=${installed}" ${CMAKE_COMMAND} --install "${BUILD_DIR}")
  # The public headers at <orvreport/...>, one folder and none of the
  # engine's own records: the report model stays out of the host's reach.
  file(GLOB top RELATIVE "${installed}${PREFIX}/include/orvreport" "${installed}${PREFIX}/include/orvreport/*")
  foreach(entry ${top})
    if(IS_DIRECTORY "${installed}${PREFIX}/include/orvreport/${entry}")
      message(FATAL_ERROR "include/orvreport/${entry}: the public headers hold no folders")
    endif()
  endforeach()
  foreach(internal Report.h Page.h ReportObject.h Preview.h UiServices.h)
    if(EXISTS "${installed}${PREFIX}/include/orvreport/${internal}")
      message(FATAL_ERROR "include/orvreport/${internal} is the engine's own header")
    endif()
  endforeach()
  file(GLOB_RECURSE headers "${installed}${PREFIX}/include/*.h")
  foreach(header ${headers})
    file(STRINGS "${header}" quoted REGEX "#include \"")
    if(quoted)
      message(FATAL_ERROR "${header} includes by a relative name: ${quoted}")
    endif()
  endforeach()

elseif(STEP STREQUAL "cmake")
  set(root "${installed}${PREFIX}")
  build_and_run_example("${root}" "${WORK_DIR}/cmake-host")
  set(scratch "${WORK_DIR}/cmake-strict-host")
  file(REMOVE_RECURSE "${scratch}")
  write_strict_host("${scratch}")
  # The engine's headers are checked as the host's own, not as system headers.
  file(WRITE "${scratch}/CMakeLists.txt" "cmake_minimum_required(VERSION 3.25)
project(StrictHost LANGUAGES CXX)
set(CMAKE_CXX_STANDARD 17)
find_package(OrvReport REQUIRED)
set_target_properties(OrvReport::orvreport PROPERTIES SYSTEM OFF)
add_executable(host host.cpp)
target_compile_options(host PRIVATE ${strict_warnings})
target_link_libraries(host PRIVATE OrvReport::orvreport)
")
  run(${CMAKE_COMMAND} -S "${scratch}" -B "${scratch}/build" -G "${GENERATOR}" -DCMAKE_CXX_COMPILER=${CXX}
      "-DCMAKE_CXX_FLAGS=${host_flags}" "-DCMAKE_PREFIX_PATH=${root}" -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF)
  run(${CMAKE_COMMAND} --build "${scratch}/build" --verbose)
  expect_contains("${output}" "-I${root}/include" "the host's compile line")
  run_strict_host("${scratch}/build/host")

elseif(STEP STREQUAL "pkgconfig")
  set(scratch "${WORK_DIR}/pkgconfig-host")
  file(REMOVE_RECURSE "${scratch}")
  file(MAKE_DIRECTORY "${scratch}")
  file(GLOB pc_file "${installed}${PREFIX}/lib*/pkgconfig/orvreport.pc" "${installed}${PREFIX}/lib/*/pkgconfig/orvreport.pc")
  if(NOT pc_file)
    message(FATAL_ERROR "no orvreport.pc under ${installed}${PREFIX}")
  endif()
  get_filename_component(pc_dir "${pc_file}" DIRECTORY)
  run(${CMAKE_COMMAND} -E env "PKG_CONFIG_PATH=${pc_dir}" pkg-config --cflags --libs orvreport)
  string(STRIP "${output}" flags)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  expect_contains("${flags}" "-I${pc_dir}/" "the compile flags")
  write_strict_host("${scratch}")
  separate_arguments(host_flag_list UNIX_COMMAND "${host_flags}")
  run(${CXX} ${strict_warnings} -fPIC ${host_flag_list} "${scratch}/host.cpp" -o "${scratch}/host" ${flags})
  get_filename_component(lib_dir "${pc_dir}" DIRECTORY)
  run_strict_host("${scratch}/host" "LD_LIBRARY_PATH=${lib_dir}")

elseif(STEP STREQUAL "deb")
  set(scratch "${WORK_DIR}/deb")
  file(REMOVE_RECURSE "${scratch}")
  run(cpack -G DEB -B "${scratch}/out" --config "${BUILD_DIR}/CPackConfig.cmake")
  set(packages liborvreport1 liborvreport-dev orvreport-tools)
  if(PYTHON)
    list(APPEND packages python3-orvreport)
  endif()
  file(GLOB debs "${scratch}/out/*.deb")
  list(LENGTH debs count)
  list(LENGTH packages wanted_count)
  if(NOT count EQUAL wanted_count)
    message(FATAL_ERROR "cpack wrote ${count} packages, not ${wanted_count}: ${debs}")
  endif()
  # What each package holds, one file or folder it must have.
  set(holds_liborvreport1 "/liborvreport.so.1")
  set(holds_liborvreport-dev "./usr/include/orvreport/orvreport.h;/cmake/OrvReport/OrvReportConfig.cmake;/pkgconfig/orvreport.pc")
  set(holds_orvreport-tools "./usr/bin/orvreport;./usr/share/orvreport/examples/")
  set(holds_python3-orvreport "/dist-packages/orvreport/__init__.py;/dist-packages/orvreport/py.typed")
  foreach(package ${packages})
    file(GLOB deb "${scratch}/out/${package}_${VERSION}_*.deb")
    if(NOT deb)
      message(FATAL_ERROR "no package ${package} among ${debs}")
    endif()
    run(dpkg-deb --field "${deb}" Package Version Depends)
    expect_contains("${output}" "Version: ${VERSION}" "${package}'s fields")
    # Only the development package may need other development packages.
    if(NOT package STREQUAL "liborvreport-dev" AND output MATCHES "-dev[ ,(\n]")
      message(FATAL_ERROR "${package} depends on a development package:\n${output}")
    endif()
    if(package STREQUAL "liborvreport1")
      expect_contains("${output}" "libqt6widgets6" "the library's dependencies")
      expect_contains("${output}" "libcups2" "the library's dependencies")
    endif()
    run(dpkg-deb --contents "${deb}")
    foreach(wanted ${holds_${package}} "./usr/share/doc/${package}/copyright")
      expect_contains("${output}" "${wanted}" "${package}'s contents")
    endforeach()
    run(dpkg -x "${deb}" "${scratch}/root")
  endforeach()
  # Lintian finds no errors (warnings and notes are left to the maintainers).
  execute_process(COMMAND lintian --no-tag-display-limit ${debs} OUTPUT_VARIABLE report ERROR_VARIABLE report)
  if(report MATCHES "(^|\n)E: ")
    message(FATAL_ERROR "lintian reports errors:\n${report}")
  endif()
  build_and_run_example("${scratch}/root/usr" "${scratch}/host")
  # The script host runs from the unpacked package too, finding the engine by its run path.
  file(WRITE "${scratch}/script.orv" "AddText \"t\", \"From the package\", 1, 1, 6.5, 0\nSaveToPDF \"${scratch}/script.pdf\"\n")
  run(env -u LD_LIBRARY_PATH QT_QPA_PLATFORM=offscreen "${scratch}/root/usr/bin/orvreport" run "${scratch}/script.orv")
  run(pdftotext "${scratch}/script.pdf" -)
  expect_contains("${output}" "From the package" "the script host's PDF")
  if(PYTHON)
    # The package's module sits where the system's python3 looks for modules.
    import_python_module("${scratch}/root")
    string(REPLACE "${scratch}/root" "" packaged_dir "${module_dir}")
    run(${PYTHON} -c "import sys\nprint(*sys.path, sep='\\n')")
    string(REPLACE "\n" ";" search_path "${output}")
    list(FIND search_path "${packaged_dir}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "the package installs the module in ${packaged_dir}, which ${PYTHON} does not search:\n${output}")
    endif()
  endif()

elseif(STEP STREQUAL "prefix")
  set(prefix "${WORK_DIR}/prefix")
  file(REMOVE_RECURSE "${prefix}")
  run(${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${prefix}")
  run(env -u LD_LIBRARY_PATH "${prefix}/bin/orvreport" --version)
  expect_contains("${output}" "orvreport ${VERSION}." "the installed script host's version")
  if(PYTHON)
    import_python_module("${prefix}")
  endif()

else()
  message(FATAL_ERROR "unknown STEP ${STEP}")
endif()
