# Installation and the Debian package.
#
#   cmake --install build --prefix /usr/local   installs bin/swatcher and
#                                               share/man/man1/swatcher.1
#   cpack --config build/CPackConfig.cmake -G DEB
#                                               builds swatcher_<version>_<arch>.deb
#
# The package adds what Debian expects of every package: the manual page
# compressed, a copyright file and a changelog in share/doc/swatcher. Those
# are made in the staging directory by debian/prepare_package.cmake, so a
# plain install stays the two files above.

include(GNUInstallDirs)

# Directories that the install creates, in the package too.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE
  GROUP_READ GROUP_EXECUTE
  WORLD_READ WORLD_EXECUTE)

install(TARGETS swatcher RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/docs/swatcher.1
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The package carries the version the program prints (SWATCHER_VERSION of
# CMakeLists.txt), so that dpkg and swatcher --version agree.
set(SWATCHER_PACKAGE_VERSION ${SWATCHER_VERSION})

set(SWATCHER_PACKAGE_MAINTAINER
  "SWATCHER maintainers <maintainers@users.noreply.c-seed-53527c97.example>"
  CACHE STRING "Maintainer field of the Debian package")

set(CPACK_PACKAGE_NAME swatcher)
set(CPACK_PACKAGE_VERSION ${SWATCHER_PACKAGE_VERSION})
set(CPACK_PACKAGE_CONTACT ${SWATCHER_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "overview scenes of POV-Ray texture libraries")
set(CPACK_PACKAGE_DESCRIPTION
"SWATCHER finds every texture constant (or, on request, every colour
constant) declared in a set of POV-Ray files, lists the names, can store
them in list files, and writes a POV-Ray scene file with an INI file.
Rendered as an animation, the scene shows every texture as a labelled
sample: 1, 12, 35 or 108 per image, or inside a scene template of your own.
SWATCHER never starts POV-Ray itself.")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${SWATCHER_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS povray)
# dpkg-shlibdeps (package dpkg-dev) gives the exact library versions; without
# it the package names the libraries a GCC 12 build on Debian 12 needs.
find_program(SWATCHER_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(SWATCHER_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6 (>= 2.34), libgcc-s1 (>= 3.0), libstdc++6 (>= 11)")
endif()

set(CPACK_SWATCHER_STRIP ${CMAKE_STRIP})
set(CPACK_SWATCHER_DEBIAN_DIR ${CMAKE_CURRENT_SOURCE_DIR}/cmake/debian)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/cmake/debian/prepare_package.cmake)

include(CPack)
