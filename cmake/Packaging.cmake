# Installation and the Debian package.
#
#   cmake --install build --prefix /usr/local   installs the program, its
#       manual page, the configuration file etc/swatcher.ini with the label
#       font link share/swatcher/COURBD.TTF, the shell completions, and the
#       documentation with the examples in share/doc/swatcher
#   cpack --config build/CPackConfig.cmake -G DEB
#       builds swatcher_<version>_<arch>.deb from the same files
#
# The package adds what Debian expects of every package (the manual page
# compressed, the copyright file and a changelog) and puts the configuration
# file in /etc as a conffile; debian/prepare_package.cmake does that in the
# staging directory.

include(GNUInstallDirs)

# Directories that the install creates, in the package too.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE
  GROUP_READ GROUP_EXECUTE
  WORLD_READ WORLD_EXECUTE)

install(TARGETS swatcher RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/docs/swatcher.1
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# --- POSIX install: configuration, label font, completions, documentation ---

if(NOT WIN32)
  set(SWATCHER_LABEL_FONT /usr/share/fonts/truetype/liberation/LiberationMono-Bold.ttf
    CACHE FILEPATH "Bold monospace TrueType font that the installed COURBD.TTF links to")
  set(SWATCHER_POV_INCLUDE_DIR /usr/share/povray-3.7/include
    CACHE PATH "POV-Ray's include directory, named in the installed configuration file")
  set(SWATCHER_DATA_SUBDIR ${CMAKE_INSTALL_DATAROOTDIR}/swatcher)

  # etc/swatcher.ini and the font link name the prefix, which is only known
  # when the install runs (cmake --install --prefix).
  install(CODE "
    set(SWATCHER_CONFIG_TEMPLATE \"${CMAKE_CURRENT_SOURCE_DIR}/cmake/swatcher.ini.in\")
    set(SWATCHER_LABEL_FONT \"${SWATCHER_LABEL_FONT}\")
    set(SWATCHER_POV_INCLUDE_DIRECTORY \"${SWATCHER_POV_INCLUDE_DIR}\")
    set(SWATCHER_DATA_SUBDIR \"${SWATCHER_DATA_SUBDIR}\")
    include(\"${CMAKE_CURRENT_SOURCE_DIR}/cmake/install_configuration.cmake\")
  ")

  set(swatcher_completions ${CMAKE_CURRENT_SOURCE_DIR}/completions)
  install(FILES ${swatcher_completions}/swatcher.bash
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/bash-completion/completions RENAME swatcher)
  # zsh looks in site-functions below /usr/local; the package moves the file
  # to Debian's vendor-completions.
  install(FILES ${swatcher_completions}/_swatcher
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/zsh/site-functions)
  install(FILES ${swatcher_completions}/swatcher.fish
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/fish/vendor_completions.d)

  install(FILES README.md CONTRIBUTING.md LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
  install(DIRECTORY examples/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
endif()

# --- Debian package ---

# The package carries the version the program prints (SWATCHER_VERSION of
# CMakeLists.txt), so that dpkg and swatcher --version agree.
set(SWATCHER_PACKAGE_VERSION ${SWATCHER_VERSION})

# The Maintainer field and the package's Upstream-Contact; give your own
# with -DSWATCHER_PACKAGE_MAINTAINER="Name <address>" when you publish a build.
set(SWATCHER_PACKAGE_MAINTAINER
  "SWATCHER contributors <maintainers@users.noreply.c-seed-53527c97.example>"
  CACHE STRING "Maintainer field of the Debian package")

set(CPACK_PACKAGE_NAME swatcher)
set(CPACK_PACKAGE_VERSION ${SWATCHER_PACKAGE_VERSION})
set(CPACK_PACKAGE_CONTACT ${SWATCHER_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "overview scenes of POV-Ray texture libraries")
set(CPACK_PACKAGE_DESCRIPTION
"SWATCHER finds every texture constant (or, on request, every colour,
pigment, finish, normal or material constant) declared in a set of POV-Ray
files, lists the names, can store them in list files, and writes a POV-Ray
scene file with an INI file. Rendered as an animation, the scene shows
every texture as a labelled sample: 1, 12, 35 or 108 per image, or inside
a scene template of your own. A catalogue web page can show every sample
as its own searchable thumbnail. SWATCHER never starts POV-Ray itself.")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${SWATCHER_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# POV-Ray renders the scenes, its include files are what they include, and
# the installed COURBD.TTF links to Liberation Mono Bold.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "povray, povray-includes, fonts-liberation")
# dpkg keeps local changes of the configuration file.
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/debian/conffiles "/etc/swatcher.ini\n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_BINARY_DIR}/debian/conffiles)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# dpkg-shlibdeps (package dpkg-dev) gives the exact library versions; without
# it the package names the libraries a GCC 12 build on Debian 12 needs. A
# program linked wholly statically needs none.
find_program(SWATCHER_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(SWATCHER_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
elseif(NOT SWATCHER_STATIC_PROGRAM)
  if(SWATCHER_STATIC_CXX_RUNTIME)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6 (>= 2.34)")
  else()
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6 (>= 2.34), libgcc-s1 (>= 3.0), libstdc++6 (>= 11)")
  endif()
endif()

set(CPACK_SWATCHER_STRIP ${CMAKE_STRIP})
set(CPACK_SWATCHER_MAINTAINER ${SWATCHER_PACKAGE_MAINTAINER})
set(CPACK_SWATCHER_CONFIG_TEMPLATE ${CMAKE_CURRENT_SOURCE_DIR}/cmake/swatcher.ini.in)
set(CPACK_SWATCHER_LABEL_FONT ${SWATCHER_LABEL_FONT})
set(CPACK_SWATCHER_POV_INCLUDE_DIR ${SWATCHER_POV_INCLUDE_DIR})
set(CPACK_SWATCHER_DEBIAN_DIR ${CMAKE_CURRENT_SOURCE_DIR}/cmake/debian)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/cmake/debian/prepare_package.cmake)

include(CPack)
