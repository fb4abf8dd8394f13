# Install, package, completion and manual page tests. Included from
# tests/CMakeLists.txt.
# Tests whose tools are missing (dpkg-deb, lintian, groff) exit with 77 and
# are reported as skipped.

set(swatcher_install_tests ${CMAKE_CURRENT_LIST_DIR})

add_test(NAME install.prefix
  COMMAND bash ${swatcher_install_tests}/install_check.sh
          ${CMAKE_COMMAND} ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR})
add_test(NAME package.deb
  COMMAND bash ${swatcher_install_tests}/package_check.sh
          ${CMAKE_CPACK_COMMAND} ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR})
add_test(NAME package.lintian
  COMMAND bash ${swatcher_install_tests}/lintian_check.sh
          ${CMAKE_CPACK_COMMAND} ${CMAKE_BINARY_DIR})
add_test(NAME package.dpkg_root
  COMMAND bash ${swatcher_install_tests}/dpkg_root_check.sh
          ${CMAKE_CPACK_COMMAND} ${CMAKE_BINARY_DIR})
add_test(NAME install.completion
  COMMAND bash ${swatcher_install_tests}/completion_check.sh ${CMAKE_SOURCE_DIR})
add_test(NAME install.first_render
  COMMAND bash ${swatcher_install_tests}/first_render.sh ${CMAKE_COMMAND} ${CMAKE_BINARY_DIR})
add_test(NAME man.warnings
  COMMAND bash ${swatcher_install_tests}/man_warnings.sh ${CMAKE_SOURCE_DIR}/docs/swatcher.1)
add_test(NAME man.options
  COMMAND bash ${swatcher_install_tests}/man_options.sh
          $<TARGET_FILE:swatcher> ${CMAKE_SOURCE_DIR}/docs/swatcher.1)

set_tests_properties(install.prefix install.completion PROPERTIES LABELS install)
set_tests_properties(install.first_render PROPERTIES LABELS "install;povray")
set_tests_properties(package.deb package.lintian package.dpkg_root PROPERTIES LABELS package)
set_tests_properties(man.warnings man.options PROPERTIES LABELS man)
set_tests_properties(install.prefix install.first_render package.deb package.lintian
  package.dpkg_root man.warnings PROPERTIES SKIP_RETURN_CODE 77)
# Each of these runs the build's install script, which writes
# install_manifest.txt into the build directory.
set_tests_properties(install.prefix install.first_render package.deb package.lintian
  package.dpkg_root PROPERTIES RESOURCE_LOCK swatcher_install TIMEOUT 120)
