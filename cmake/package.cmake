# `cpack` in a build folder makes the Debian package kalvanor_<version>_<arch>.deb of what
# cmake/install.cmake installs; scripts/package.sh builds and checks it.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kalvanor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CONTACT "kalvanor team <kalvanor@example.org>")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the programs link against, as dpkg-shlibdeps finds them in the binaries.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "classroom simulation of one day of electricity supply
KALVANOR makes the students the load dispatchers of a utility with nine power
plants. Hour by hour they plan each plant's output, or hand one plant to
automatic regulation, so that the next hour's output meets the demand of the
day's load curve. They look at the load curve and the plants' output as
charts, print the load curve on a dot-matrix printer and save the day.

The package holds programs with German screens: simulator, the day
itself, in the terminal or in a window of its own; printer_setup, which sets
up the printer; evaluation, which compares the day files of a class; and
classroom, the class's server, to which the pupils' browsers hand in their
days while the teacher's page ranks them live.")
include(CPack)
