# Fault tests that the end-to-end harness cannot express: a file-size limit,
# signals while writing, inputs generated at test time, link loops and
# permission bits. Each script prints one "ok:" line per part; exit status
# 77 means skipped (permission cases when run as root).
foreach(fault_test file_size_limit interrupt big_inputs links permissions closed_streams
                   replacing)
  add_test(NAME faults.${fault_test}
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/${fault_test}.sh $<TARGET_FILE:swatcher>)
  set_tests_properties(faults.${fault_test} PROPERTIES LABELS faults SKIP_RETURN_CODE 77 TIMEOUT 300)
endforeach()
