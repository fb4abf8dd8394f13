# Runs inside cpack after the files are installed into the staging directory
# and before the package is made: compresses the manual page and adds the
# copyright file and the changelog that every Debian package carries.

if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()

set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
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

file(MAKE_DIRECTORY "${doc}")
configure_file("${CPACK_SWATCHER_DEBIAN_DIR}/copyright" "${doc}/copyright" COPYONLY)
configure_file("${CPACK_SWATCHER_DEBIAN_DIR}/changelog.in" "${doc}/changelog" @ONLY)
compress("${doc}/changelog")

file(CHMOD_RECURSE "${root}/share"
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
  DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
