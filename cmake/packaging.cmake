# Installation and the Debian package.
#
# `cmake --install` lays down the program, its manual page and the drive table
# as delivered; `cpack -G DEB` packs the same files, plus the Debian
# documentation files, for /usr.
include(GNUInstallDirs)

if(TARGET qoxfmt)
  install(TARGETS qoxfmt RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # As Debian links its own programs: relocations resolved at start-up, so
  # that they can be made read-only.
  target_link_options(qoxfmt PRIVATE LINKER:-z,relro LINKER:-z,now)
endif()

# The page carries the version, so it is filled in from PROJECT_VERSION.
configure_file(${PROJECT_SOURCE_DIR}/man/qoxfmt.1 ${PROJECT_BINARY_DIR}/man/qoxfmt.1 @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/man/qoxfmt.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/data/DRIVES.DBF DESTINATION ${CMAKE_INSTALL_DATADIR}/qoxfmt)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME qoxfmt)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "qoxfmt developers")
set(CPACK_PACKAGE_CONTACT "qoxfmt developers <qoxfmt@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "interactive text-mode diskette formatter")
# No double quotes in here: CPack writes the text into its own configuration
# file unescaped.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "qoxfmt formats diskettes from one-key menus on an 80x25 colour text\n"
    "screen: pick a drive letter and one of four sizes (5.25-inch 360K,\n"
    "3.5-inch 720K, 5.25-inch 1.2M, 3.5-inch 1.44M). A full format lays down\n"
    "every track with a progress bar and writes a FAT12 system area; an\n"
    "already formatted diskette may be quick-formatted instead. Fixed disks\n"
    "are refused.\n"
    "\n"
    "It runs on a small stand-in PC whose diskette drives are image files in\n"
    "the current folder, next to a copy of the drive table DRIVES.DBF.")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

# Debian wants compressed manual pages, a copyright file and a changelog in the
# package; the script adds them to CPack's staging tree, so that a plain
# install keeps the page as it is.
set(CPACK_QOX_DEB_FILES_DIR ${CMAKE_CURRENT_LIST_DIR}/deb)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/deb/debian_files.cmake)

include(CPack)
