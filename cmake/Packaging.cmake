# The Debian package: "cpack --config build/CPackConfig.cmake" (or
# "cmake --build build --target package") writes tesk-zizo_VERSION_ARCH.deb
# and its debug symbols, tesk-zizo-dbgsym_VERSION_ARCH.ddeb.
# Its library dependencies come from dpkg-shlibdeps; the copyright and the
# changelog are installed by data/CMakeLists.txt.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tesk-zizo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "TESK Zizo")
set(CPACK_PACKAGE_CONTACT "TESK Zizo <support@teskzizo.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Maryland child support guideline worksheets")
set(CPACK_PACKAGE_DESCRIPTION
    "Tesk-Zizo Professional prepares Maryland child support guideline worksheets
for family-law attorneys: the worksheet form with its recommended order, the
sole and shared custody worksheet PDFs, case files with field notes, a
pay-period converter, a calendar, help documents and an update check.

The package also holds teskcalc-cli, which computes a case's worksheet as
JSON or writes its PDF from the command line.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The programs go in stripped; their debug information goes into a companion
# package, tesk-zizo-dbgsym_VERSION_ARCH.ddeb, as
# /usr/lib/debug/.build-id/XX/YYYY.debug, where gdb finds it by the program's
# build ID. CPack strips the files itself when it splits them, so it must get
# them whole.
set(CPACK_STRIP_FILES OFF)
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
# The package's folders are root's and world-readable, whatever the builder's umask.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.teskzizo.com/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Names beyond WinAnsi (Łucja, Nguyễn) are drawn in Liberation Sans: without it
# such a worksheet is refused, so the font comes with the program. An https
# update host needs the certificate authorities; plain http works without.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "ca-certificates")
# The financial statement forms open in the desktop's PDF reader.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "evince | pdf-viewer")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# The debug-symbol package is mended once CPack has written it.
set(CPACK_TESK_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/FixDebugPackage.cmake)

include(CPack)
