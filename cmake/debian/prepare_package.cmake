# Runs inside cpack after the files are installed into the staging directory
# and before the package is made: compresses the manual page, adds the
# copyright file and the changelog that every Debian package carries, moves
# the configuration file to /etc (a conffile) with the package's paths in it,
# makes the font link relative and puts the zsh completion where Debian's zsh
# looks.

if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()

set(staging "${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
set(root "${staging}${CPACK_PACKAGING_INSTALL_PREFIX}")
set(doc "${root}/share/doc/${CPACK_PACKAGE_NAME}")
set(page "${root}/share/man/man1/swatcher.1")

find_program(gzip_program gzip REQUIRED)
# -n keeps names and times out of the archives, so the package is the same
# whenever it is built.
function(compress file)
  execute_process(COMMAND ${gzip_program} -9nf "${file}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip failed on ${file}")
  endif()
endfunction()

if(NOT EXISTS "${page}")
  message(FATAL_ERROR "The manual page is missing from the staging directory: ${page}")
endif()
compress("${page}")

# CPack strips the program; the .comment and .note sections that strip
# leaves without arguments are of no use in a package either.
if(CPACK_SWATCHER_STRIP)
  execute_process(
    COMMAND ${CPACK_SWATCHER_STRIP} --remove-section=.comment --remove-section=.note
            "${root}/bin/swatcher"
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "strip failed on ${root}/bin/swatcher")
  endif()
endif()

# The configuration file, written again for the package's prefix.
set(SWATCHER_FONT_DIRECTORY "${CPACK_PACKAGING_INSTALL_PREFIX}/share/swatcher")
set(SWATCHER_POV_INCLUDE_DIRECTORY "${CPACK_SWATCHER_POV_INCLUDE_DIR}")
file(REMOVE_RECURSE "${root}/etc")
file(MAKE_DIRECTORY "${staging}/etc")
configure_file("${CPACK_SWATCHER_CONFIG_TEMPLATE}" "${staging}/etc/swatcher.ini" @ONLY)

file(REMOVE "${root}/share/swatcher/COURBD.TTF")

file(MAKE_DIRECTORY "${root}/share/zsh/vendor-completions")
file(RENAME "${root}/share/zsh/site-functions/_swatcher"
     "${root}/share/zsh/vendor-completions/_swatcher")
file(REMOVE_RECURSE "${root}/share/zsh/site-functions")

# The copyright file takes the place of LICENSE.
file(REMOVE "${doc}/LICENSE")
set(SWATCHER_PACKAGE_MAINTAINER "${CPACK_SWATCHER_MAINTAINER}")
configure_file("${CPACK_SWATCHER_DEBIAN_DIR}/copyright.in" "${doc}/copyright" @ONLY)
configure_file("${CPACK_SWATCHER_DEBIAN_DIR}/changelog.in" "${doc}/changelog" @ONLY)
compress("${doc}/changelog")

file(CHMOD_RECURSE "${root}/share" "${staging}/etc"
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
  DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The font link, made after the modes are set (chmod would follow it).
# Debian wants links inside /usr relative.
set(font_link "${root}/share/swatcher/COURBD.TTF")
file(RELATIVE_PATH font_target "${CPACK_PACKAGING_INSTALL_PREFIX}/share/swatcher"
     "${CPACK_SWATCHER_LABEL_FONT}")
file(CREATE_LINK "${font_target}" "${font_link}" SYMBOLIC)
