# What `cmake --install` puts where, and the Debian package built from the same rules.
# The places relative to the prefix are set at the top of the build (TARVIK_INSTALL_*); the
# program finds its parts through the same relative places (platform/Environment).

# The manual, the man pages, the desktop entry, the MIME package and the icons: generated from
# the program's own key, message and settings tables.
find_package(PkgConfig REQUIRED)
pkg_check_modules(CMARK REQUIRED IMPORTED_TARGET libcmark)
add_executable(tarvik_docgen ${CMAKE_SOURCE_DIR}/docs/generator/DocGenerator.cpp)
target_link_libraries(tarvik_docgen PRIVATE tarvik_frontend_qt PkgConfig::CMARK)
set_target_properties(tarvik_docgen PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/generator)
file(GLOB_RECURSE TARVIK_DOC_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/docs/manual/*
     ${CMAKE_SOURCE_DIR}/docs/man/*)
set(TARVIK_RELEASE_DATE "2027-01-04")
set(TARVIK_MANUAL_BUILD_DIR ${CMAKE_BINARY_DIR}/bin/manual)  # beside the program in the build
set(TARVIK_SHARE_BUILD_DIR ${CMAKE_BINARY_DIR}/share)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/generator/docs.stamp
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${TARVIK_MANUAL_BUILD_DIR} ${TARVIK_SHARE_BUILD_DIR}
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:tarvik_docgen>
          ${CMAKE_SOURCE_DIR}/docs ${TARVIK_MANUAL_BUILD_DIR} ${TARVIK_SHARE_BUILD_DIR} ${TARVIK_RELEASE_DATE}
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/generator/docs.stamp
  DEPENDS tarvik_docgen ${TARVIK_DOC_SOURCES}
  COMMENT "Generating the manual, man pages and desktop data"
  VERBATIM)
add_custom_target(tarvik_docs ALL DEPENDS ${CMAKE_BINARY_DIR}/generator/docs.stamp)
add_dependencies(Tarvik tarvik_docs)

# The programs; the lower-case names are links, so the program still knows itself as Tarvik.
install(TARGETS Tarvik tarvik-tty Rubbex Snibbet Mornel Quandor RUNTIME DESTINATION ${TARVIK_INSTALL_BINDIR})
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/links)
foreach(program Tarvik Rubbex Snibbet Mornel Quandor)
  string(TOLOWER ${program} lower)
  file(CREATE_LINK ${program} ${CMAKE_BINARY_DIR}/links/${lower} SYMBOLIC)
  install(FILES ${CMAKE_BINARY_DIR}/links/${lower} DESTINATION ${TARVIK_INSTALL_BINDIR})
endforeach()

# Our libraries and the self-extractor stub are private to the program: lib/tarvik, not a
# system library folder. They carry no build paths, only $ORIGIN where they need a sibling.
get_property(TARVIK_ARCHIVER_TARGETS GLOBAL PROPERTY TARVIK_ARCHIVER_TARGETS)
set(TARVIK_PRIVATE_LIBRARIES ${TARVIK_ARCHIVER_TARGETS})
list(REMOVE_ITEM TARVIK_PRIVATE_LIBRARIES archiver_sfx)
install(TARGETS Ostrum ${TARVIK_PRIVATE_LIBRARIES}
        LIBRARY DESTINATION ${TARVIK_INSTALL_LIBDIR}
        PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
install(TARGETS archiver_sfx RUNTIME DESTINATION ${TARVIK_INSTALL_LIBDIR})

install(DIRECTORY ${TARVIK_MANUAL_BUILD_DIR}/ DESTINATION ${TARVIK_INSTALL_MANUALDIR})
install(DIRECTORY ${TARVIK_SHARE_BUILD_DIR}/ DESTINATION share)
# Debian wants these two in every package's documentation folder; they serve any install.
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/generator)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${CMAKE_BINARY_DIR}/generator/changelog.gz
        DESTINATION ${TARVIK_INSTALL_DOCDIR})

# The Debian package: CPack's DEB generator over the install rules above.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarvik)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# Debian needs a maintainer with a mail address. There is no project address to name, so the
# person who builds the package gives theirs (DEBFULLNAME and DEBEMAIL, as for dch); without
# them the address is in the reserved .invalid domain, which is plainly no real address.
if(DEFINED ENV{DEBEMAIL})
  set(_maintainer_default "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
else()
  set(_maintainer_default "Tarvik Filer packager <packager@tarvik-filer.invalid>")
endif()
set(TARVIK_PACKAGE_MAINTAINER "${_maintainer_default}" CACHE STRING "Maintainer of the Debian package")
set(CPACK_PACKAGE_CONTACT "${TARVIK_PACKAGE_MAINTAINER}")
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.in ${CMAKE_BINARY_DIR}/generator/changelog @ONLY)
execute_process(COMMAND gzip -9nc ${CMAKE_BINARY_DIR}/generator/changelog
                OUTPUT_FILE ${CMAKE_BINARY_DIR}/generator/changelog.gz)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "keyboard-driven file manager on a character-cell screen")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Tarvik Filer draws its whole interface as a text screen in one window:\n one-key commands, a paged file list, tags, copy, move and delete, a\n directory tree, a text, hex and picture viewer with Japanese encoding\n detection, archives browsed like directories, macros and histories.\n Texts are in Japanese and English.")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/bin)
# The programs extraction starts for formats our libraries leave to them, the opener that
# shows the manual, and the Japanese font the screen is drawn in.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "arj, unace, 7zip, xdg-utils, fonts-ipafont-gothic")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
include(CPack)

# The install test: install into a temporary prefix, move it, start the installed program there.
add_test(NAME InstallIntoPrefix
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/install_test.sh ${CMAKE_BINARY_DIR} $<TARGET_FILE:tarvik_tests>)
set_tests_properties(InstallIntoPrefix PROPERTIES TIMEOUT 300 RESOURCE_LOCK tarvik_install)
# The package test needs the Debian tools; scripts/install-deps.sh installs them.
find_program(LINTIAN lintian)
find_program(DPKG_SHLIBDEPS dpkg-shlibdeps)
if(LINTIAN AND DPKG_SHLIBDEPS)
  add_test(NAME DebianPackage COMMAND bash ${CMAKE_SOURCE_DIR}/packaging/check-package.sh ${CMAKE_BINARY_DIR})
  set_tests_properties(DebianPackage PROPERTIES TIMEOUT 600 RESOURCE_LOCK tarvik_install)
endif()
