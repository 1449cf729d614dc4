# `cpack -G DEB` in the build folder makes the engine's Debian packages, one
# for each install component:
#   liborvreport1      library   the shared library; its run-time dependencies from dpkg-shlibdeps
#   liborvreport-dev   dev       headers, the CMake package, the pkg-config file, the link name
#   python3-orvreport  python    the orvreport package for the system's python3
#   orvreport-tools    tools     the script host and the examples
# Each carries a copyright file and a changelog under /usr/share/doc/<package>.
set(CPACK_PACKAGE_NAME orvreport)
set(CPACK_PACKAGE_VENDOR "Orv")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Report engine for Qt hosts: pages, text, pictures, barcodes, charts, PDF")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Orv Report Engine developers <orvreport-devel@example.org>")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)
# Staged through DESTDIR so that the install sees the package's own prefix,
# by which it picks the Python module's folder.
set(CPACK_SET_DESTDIR ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
# Every package lists the libraries its programs load; the engine's own is
# found in the build tree and depended on by name and version instead.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${PROJECT_BINARY_DIR}/src)
set(CPACK_COMPONENTS_ALL library dev tools)
if(ORV_BUILD_PYTHON)
  list(APPEND CPACK_COMPONENTS_ALL python)
endif()

set(same_version "(= ${PROJECT_VERSION})")
set(CPACK_DEBIAN_LIBRARY_PACKAGE_NAME liborvreport${PROJECT_VERSION_MAJOR})
set(CPACK_DEBIAN_LIBRARY_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
# ldconfig runs once for all packages installed together.
file(WRITE ${CMAKE_BINARY_DIR}/debian/triggers "activate-noawait ldconfig\n")
set(CPACK_DEBIAN_LIBRARY_PACKAGE_CONTROL_EXTRA ${CMAKE_BINARY_DIR}/debian/triggers)
# Fonts are looked up through fontconfig; libcups and libcurl are opened when
# a printer is first asked about and when a message is sent, so
# dpkg-shlibdeps does not see them; LibreOffice writes and reads Word
# documents.
set(CPACK_DEBIAN_LIBRARY_PACKAGE_DEPENDS "fontconfig, libcups2, libcurl4")
set(CPACK_DEBIAN_LIBRARY_PACKAGE_RECOMMENDS "fonts-liberation2")
set(CPACK_DEBIAN_LIBRARY_PACKAGE_SUGGESTS "libreoffice-writer-nogui, libreoffice-draw-nogui")
set(CPACK_DEBIAN_LIBRARY_DESCRIPTION "report engine for Qt hosts - shared library
 The Orv Report Engine builds reports page by page in memory (text,
 pictures, barcodes, charts) and shows, prints and exports them (PDF,
 images, word-processor documents). This package holds the library.")

set(CPACK_DEBIAN_DEV_PACKAGE_NAME liborvreport-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
# The public headers include Qt's.
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "${CPACK_DEBIAN_LIBRARY_PACKAGE_NAME} ${same_version}, qt6-base-dev")
set(CPACK_DEBIAN_DEV_DESCRIPTION "report engine for Qt hosts - development files
 Headers, CMake package and pkg-config file for building programs with the
 Orv Report Engine.")

set(CPACK_DEBIAN_TOOLS_PACKAGE_NAME orvreport-tools)
set(CPACK_DEBIAN_TOOLS_PACKAGE_SECTION text)
set(CPACK_DEBIAN_TOOLS_PACKAGE_DEPENDS "${CPACK_DEBIAN_LIBRARY_PACKAGE_NAME} ${same_version}")
set(CPACK_DEBIAN_TOOLS_DESCRIPTION "report engine for Qt hosts - script host
 The orvreport command runs report scripts, shows their reports in a
 window and makes the demo report; with example scripts and programs.")

if(ORV_BUILD_PYTHON)
  set(CPACK_DEBIAN_PYTHON_PACKAGE_NAME python3-orvreport)
  set(CPACK_DEBIAN_PYTHON_PACKAGE_SECTION python)
  # The module is built for one version of the interpreter.
  math(EXPR next_minor "${Python3_VERSION_MINOR} + 1")
  set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS "${CPACK_DEBIAN_LIBRARY_PACKAGE_NAME} ${same_version}, \
python3 (>= ${Python3_VERSION_MAJOR}.${Python3_VERSION_MINOR}~), python3 (<< ${Python3_VERSION_MAJOR}.${next_minor})")
  set(CPACK_DEBIAN_PYTHON_DESCRIPTION "report engine for Qt hosts - Python 3 package
 The orvreport package: the Orv Report Engine from Python, with type
 information for checkers.")
endif()

configure_file(${PROJECT_SOURCE_DIR}/cmake/debian/changelog.in ${CMAKE_BINARY_DIR}/debian/changelog @ONLY)
execute_process(COMMAND gzip -9nc ${CMAKE_BINARY_DIR}/debian/changelog
  OUTPUT_FILE ${CMAKE_BINARY_DIR}/debian/changelog.gz COMMAND_ERROR_IS_FATAL ANY)
foreach(component ${CPACK_COMPONENTS_ALL})
  string(TOUPPER ${component} upper)
  set(package ${CPACK_DEBIAN_${upper}_PACKAGE_NAME})
  install(FILES ${PROJECT_SOURCE_DIR}/cmake/debian/copyright ${CMAKE_BINARY_DIR}/debian/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component} EXCLUDE_FROM_ALL)
endforeach()
include(CPack)
