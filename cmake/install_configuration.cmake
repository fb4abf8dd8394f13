# Runs at install time (install(CODE) in Packaging.cmake), when the prefix is
# known: writes the configuration file etc/swatcher.ini, whose library paths
# name the install's own font directory and POV-Ray's include directory, and
# links the label font there under the name the scenes use, COURBD.TTF.
#
# Set by the caller: SWATCHER_CONFIG_TEMPLATE, SWATCHER_LABEL_FONT,
# SWATCHER_POV_INCLUDE_DIRECTORY, SWATCHER_DATA_SUBDIR (share/swatcher).

# A relative --prefix is taken from the directory cmake --install runs in,
# as the other files are; POV-Ray needs the absolute path.
set(prefix "${CMAKE_INSTALL_PREFIX}")
if(NOT IS_ABSOLUTE "${prefix}")
  execute_process(COMMAND pwd OUTPUT_VARIABLE cwd OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(prefix "${cwd}/${prefix}")
endif()
set(root "$ENV{DESTDIR}${prefix}")
set(SWATCHER_FONT_DIRECTORY "${prefix}/${SWATCHER_DATA_SUBDIR}")

set(config "${root}/etc/swatcher.ini")
message(STATUS "Installing: ${config}")
configure_file("${SWATCHER_CONFIG_TEMPLATE}" "${config}" @ONLY)
file(CHMOD "${config}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

set(font_link "${root}/${SWATCHER_DATA_SUBDIR}/COURBD.TTF")
message(STATUS "Installing: ${font_link} -> ${SWATCHER_LABEL_FONT}")
file(MAKE_DIRECTORY "${root}/${SWATCHER_DATA_SUBDIR}")
file(REMOVE "${font_link}")
file(CREATE_LINK "${SWATCHER_LABEL_FONT}" "${font_link}" SYMBOLIC)

list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${config}" "${font_link}")
