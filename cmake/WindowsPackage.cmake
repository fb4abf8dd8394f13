# The Windows program's resources and its release zip.
#
#   cpack --config build-windows/CPackConfig.cmake -G ZIP -B build-windows/package
#       builds swatcher-<version>-win64.zip
#
# The zip holds one folder, swatcher-<version>-win64, with swatcher.exe and
# beside it the sample configuration file swatcher.ini (the program reads
# the file of that name beside itself), the README, and the examples: the
# library and the template. swatcher.exe carries a
# version resource made from SWATCHER_VERSION and an application manifest
# (long paths, Windows 10 and 11); a Release build is stripped.

set(SWATCHER_DESCRIPTION "SWATCHER: overview scenes of POV-Ray texture libraries")
# The four numbers of a Windows file version; a letter in the version goes
# only into the version texts.
set(SWATCHER_RC_VERSION "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},0,0")
set(SWATCHER_FILE_VERSION "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.0.0")
set(SWATCHER_MANIFEST_FILE ${SWATCHER_GENERATED_INCLUDE_DIR}/swatcher.manifest)
configure_file(cmake/windows/swatcher.manifest.in ${SWATCHER_MANIFEST_FILE} @ONLY)
configure_file(cmake/windows/swatcher.rc.in ${SWATCHER_GENERATED_INCLUDE_DIR}/swatcher.rc @ONLY)
target_sources(swatcher PRIVATE ${SWATCHER_GENERATED_INCLUDE_DIR}/swatcher.rc)
set_property(SOURCE ${SWATCHER_GENERATED_INCLUDE_DIR}/swatcher.rc APPEND PROPERTY
  OBJECT_DEPENDS ${SWATCHER_MANIFEST_FILE})
if(MSVC)
  # The manifest is a resource of its own; the linker must not add another.
  target_link_options(swatcher PRIVATE /MANIFEST:NO)
else()
  target_link_options(swatcher PRIVATE $<$<CONFIG:Release,MinSizeRel>:-s>)
endif()

install(TARGETS swatcher RUNTIME DESTINATION .)
install(FILES cmake/windows/swatcher.ini README.md DESTINATION .)
if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE)
  install(FILES LICENSE DESTINATION .)
endif()
# The demo script is for POSIX shells.
install(DIRECTORY examples/ DESTINATION examples PATTERN demo.sh EXCLUDE)

set(CPACK_PACKAGE_NAME swatcher)
set(CPACK_PACKAGE_VERSION ${SWATCHER_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "overview scenes of POV-Ray texture libraries")
set(CPACK_PACKAGE_FILE_NAME swatcher-${SWATCHER_VERSION}-win64)
set(CPACK_GENERATOR ZIP)
set(CPACK_STRIP_FILES ON)
include(CPack)
